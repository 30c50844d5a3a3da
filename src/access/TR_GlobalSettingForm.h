#pragma once
// "Global Door Setting Report": the global door options of the one system
// settings row (Kx7PARAM). The three detection flags and the facility code
// stand in columns; below them the guard tour setting, the ten auto-PIN
// groups with their time zones and, beside them, the ten fingerprint speed
// users. Flags print as On or Off. Previewed straight from the form, without
// the report options dialog.

#include "report/ListingReport.h"
#include "store/TableDataSource.h"

class DbfTable;

class TR_GlobalSettingForm : public ListingReport
{
    Q_OBJECT
public:
    // Prints the rows of paramTable (the one settings row), which stays the caller's.
    explicit TR_GlobalSettingForm(DbfTable &paramTable, QObject *owner = nullptr);

private:
    TableDataSource m_rows;
};
