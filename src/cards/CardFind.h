#pragma once
// Find on the forms that browse the card users (the card user form, the card
// PIN form): the "Find Card User" dialog, then an exact search by card
// number (padded to ten digits), staff code or name; a failed search says
// "No record found!" and stands on the nearest key (when one was typed).
// The table's index is put back.

class DbfTable;
class QString;
class QWidget;
class SetupForm;

// False when the operator cancelled the dialog (the table has not moved).
bool FindCardUser(DbfTable &table, const QString &baseCaption, QWidget *owner);

// The Find button of those forms: "No record found!" on an empty table,
// otherwise FindCardUser on the form's table and the grid brought to the
// found row. True when the table stands on a record the form should show.
bool FindCardUserOnForm(SetupForm &form);
