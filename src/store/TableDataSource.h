#pragma once
// A table or a select result as the rows of a report: the report walks it
// from the first row to the end in the table's current index order (its
// range and filter hold) and reads fields as text.
//
//     DbfQuery q;
//     q.select(sysData, "Kx7DOOR.DBF", where, {"T_NAME"});
//     TableDataSource rows(q);
//     report->setDataSet(&rows);

#include "report/ReportDataSource.h"

class DbfQuery;
class DbfTable;

class TableDataSource : public ReportDataSource
{
public:
    // The table stays the caller's and must stay open while the report runs.
    // Its calculated fields count as fields when they are set before this.
    explicit TableDataSource(DbfTable &table);
    explicit TableDataSource(DbfQuery &query);

    void first() override;
    void next() override;
    bool eof() const override;
    QStringList fieldNames() const override { return m_fieldNames; }
    QString value(const QString &fieldName) const override;

private:
    DbfTable &m_table;
    QStringList m_fieldNames;
};
