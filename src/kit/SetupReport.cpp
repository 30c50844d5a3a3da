/*
 * Fills the report option dialog from the table's current row and runs it modally. The name and
 * description fields are found by position, not by name, so their order in the table matters. A
 * table error while the dialog is being filled is shown and ends in false, before the dialog
 * appears. True means only that the dialog was run; its outcome is not passed on.
 */
#include "kit/SetupReport.h"

#include "dbase/DbfError.h"
#include "store/MessageService.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/Translate.h"
#include "ui/TfrmSelRepOpt.h"

#include <QLineEdit>

bool RunSetupReport(StationTable &t, const SetupReportOptions &options, QWidget *owner)
{
    if (!t.active() || !t.hasRecord()) {
        ShowError(QStringLiteral("No record found!"), owner);
        return false;
    }
    TfrmSelRepOpt dialog(PortalisDB().qryWork, owner);
    dialog.setWindowTitle(options.caption + QStringLiteral(" - ") + Translate(QStringLiteral("Report")));
    try {
        const QString nameField = t.fieldDef(0).name;
        const QString descField = t.fieldDef(1).name;
        // Both ends get the same value: on a row named A1 the range starts as A1 to A1.
        dialog.ledFrName()->setText(t.fieldByName(nameField).asString());
        dialog.ledToName()->setText(t.fieldByName(nameField).asString());
        dialog.ledFrDesc()->setText(t.fieldByName(descField).asString());
        dialog.ledToDesc()->setText(t.fieldByName(descField).asString());
        dialog.DatabaseName = t.fileFolder();
        dialog.ReportTableName = t.fileName();
        dialog.NameFieldName = nameField;
        dialog.DescFieldName = descField;
    } catch (const DbfError &error) {
        ShowError(error.message(), owner);
        return false;
    }
    dialog.NameColumnTitle = options.nameTitle;
    dialog.DescColumnTitle = options.descTitle;
    if (options.listBy)
        dialog.setProperty("tag", 1);
    dialog.exec();
    return true;
}
