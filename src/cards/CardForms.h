#pragma once
// Makes the forms of the card user subsystem known to the shared dialogs and
// menus that open them without including them: the card user form for the
// card user table, the tool bar button "sbCardDB", the launcher menus
// ("TfrmCardUser") and, for one card number, the card tab's offer to add a
// card that is not in the table; the card user list as the PickCardUser hook
// and as "TFindSelectCardForm"; the card user setting menu
// ("CardUserSetting1") and the card import form ("TfrmCardImport"). main() calls it once at start-up, before any
// form is shown; test fixtures call it too. Calling it again changes nothing.

void RegisterCardForms();
