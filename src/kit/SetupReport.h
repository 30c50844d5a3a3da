#pragma once
// The report step of a setup form for one table: the report option dialog
// over the table's file, its name and description fields (the table's first
// two fields), From and To preset to the current row. Used by the dialogs
// that show one row of a setup table without the whole form.

#include <QString>

class QWidget;
class StationTable;

struct SetupReportOptions
{
    QString caption; // the dialog's caption: caption + " - " + "Report" (translated)
    QString nameTitle = QStringLiteral("Tag Name");
    QString descTitle = QStringLiteral("Description");
    bool listBy = false; // the dialog offers "List By" (Tag 1)
};

// False, with "No record found!", when the table has no current row. The
// table's row is left where it was.
bool RunSetupReport(StationTable &table, const SetupReportOptions &options, QWidget *owner);
