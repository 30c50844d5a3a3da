#pragma once
// The "Data List": the plain picker of the name lists (departments, job
// titles) that the card user and software user forms and the attendance
// filters choose a name from. A grid of "Name" and "Description" and OK /
// Cancel, without a search edit or Add New. The caller binds it to a list
// with the name its own edit shows: the department list opens on the nearest
// name at or after that text, the job title list on that exact name (else on
// its first row). On OK the caller copies the picked T_NAME into its edit.

#include "ui/TfrmSelData.h"

class TSltTagDescForm : public TfrmSelData
{
    Q_OBJECT
public:
    enum class List { Departments, JobTitles };

    explicit TSltTagDescForm(QWidget *owner = nullptr);

    // Caption ("Department List" or "Job Title List", translated), table and
    // start row from the caller's current name.
    void bindTo(List list, const QString &currentName);

    // The whole call: shows the list on currentName and gives the picked
    // name on OK, else nothing.
    static std::optional<QString> Pick(List list, const QString &currentName, QWidget *owner = nullptr);
};
