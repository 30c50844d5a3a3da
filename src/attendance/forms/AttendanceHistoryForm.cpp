/*
 * Runs the shared life of a history viewer: it opens a view of its own on the history file, shows
 * it in the grid, can replace the history by an empty one and lets go of both handles at the end.
 * The derived form supplies the table's name and functions and has to set m_grid before reloadGrid
 * or clearHistory is used.
 */
#include "attendance/forms/AttendanceHistoryForm.h"

#include "dbase/DbfError.h"
#include "store/MessageService.h"
#include "store/RefusedWrite.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "ui/ApplyLanguage.h"
#include "ui/TableGrid.h"

#include <utility>

AttendanceHistoryForm::AttendanceHistoryForm(QWidget *owner, History history)
    : QDialog(owner)
    , m_db(Station::current()->portalisDB())
    , m_view(history.viewName)
    , m_history(std::move(history))
{ }

AttendanceHistoryForm::~AttendanceHistoryForm()
{
    FormClose();
}

void AttendanceHistoryForm::openView()
{
    // Read before the table is set up again, so the order in use outlasts a reopening.
    const QString index = m_view.indexName().isEmpty() ? QStringLiteral("I_DATE") : m_view.indexName();
    m_view.close();
    m_view.setDatabasePath(m_db.SysDataPath());
    m_view.setTableName(m_history.file);
    m_view.setIndexName(index);
    m_view.open();
}

void AttendanceHistoryForm::reloadGrid()
{
    m_grid->setTable(&m_view);
    m_grid->reload();
    m_grid->followTable();
    rowChanged();
}

bool AttendanceHistoryForm::clearHistory()
{
    if (AskYesNo(ProductName(), { QStringLiteral("Confirm to clear History Table?"), QString() }, 0, this) != mrYes)
        return false;
    // The grid lets go of the view before it closes, and both handles are closed before the file
    // is made anew.
    m_grid->setTable(nullptr);
    m_view.close();
    (m_db.*m_history.close)();
    try {
        m_history.create(m_db);
    } catch (const DbfError &error) {
        // Another station has the history open: its rows stay, shown again.
        TellTableError(error, QStringLiteral("nothing was cleared."), this);
    }
    // Tried after a refused create as well, so the history is open again for the rest of the
    // program.
    try {
        (m_db.*m_history.open)();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    return true;
}

void AttendanceHistoryForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ApplyLanguage(this);
}

void AttendanceHistoryForm::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void AttendanceHistoryForm::FormClose()
{
    if (m_closed)
        return;
    // Both done() and the destructor come here; the flag keeps the second call from closing a
    // history that was opened again meanwhile.
    m_closed = true;
    if (m_grid)
        m_grid->setTable(nullptr);
    m_view.close();
    (m_db.*m_history.close)();
}
