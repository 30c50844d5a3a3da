#pragma once
// The door and access setup forms, made known to the shared dialogs and the
// opener registry. main() and the test fixtures call RegisterAccessForms().

void RegisterAccessForms();
