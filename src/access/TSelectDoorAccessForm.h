#pragma once
// "Door Accessibility List" with the doors: a picker of door access levels
// that shows, for the level under the cursor, the time zone of every door of
// the door table. It lists the data module's access level table and follows
// its current row: the caller positions the table on its level before
// showing it and, on OK, reads the level of the table's current row. "Time
// &Zone" shows the selected door's time zone in the time zone list (its
// answer is not used). No search, no Add New. The card batch add uses it.

#include "ui/PromptDialog.h"

class QTableWidget;
class TableGrid;

class TSelectDoorAccessForm : public PromptDialog
{
    Q_OBJECT
public:
    explicit TSelectDoorAccessForm(QWidget *owner = nullptr);
    ~TSelectDoorAccessForm() override;

    TableGrid *AccessDBGrid() const { return m_AccessDBGrid; }
    QTableWidget *AccessLevelSettingGrid() const { return m_AccessLevelSettingGrid; }

public slots:
    // The door grid for the current level.
    void FillDoorGrid();
    void bbnTimeZoneClick();

protected:
    void FormShow() override;

private:
    TableGrid *m_AccessDBGrid;
    QTableWidget *m_AccessLevelSettingGrid;
};
