#pragma once

// Fills the form and opener registries with the forms of every subsystem, as
// the running program has them (main(), and the tests that open every form
// the commands reach).
void RegisterEveryForm();
