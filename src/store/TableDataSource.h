#pragma once
// The rows of a table (or of a select's result, DbfQuery::table()) as a
// report prints them: a listing report form hands the work query's table to
// its report through this. The report walks the table's own cursor, so the
// table should not be moved by others while the report is laid out.

#include "report/ReportDataSource.h"

class DbfTable;

class TableDataSource : public ReportDataSource
{
public:
    // The table is not owned; it may be opened and closed meanwhile.
    explicit TableDataSource(DbfTable &table);

    void first() override;
    void next() override;
    // A closed table has no rows.
    bool eof() const override;
    QStringList fieldNames() const override;
    QString value(const QString &fieldName) const override;

private:
    DbfTable &m_table;
};
