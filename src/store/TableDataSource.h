#pragma once
// A table or a select result as the rows of a report: the report walks it
// from the first row to the end in the table's current index order (its
// range and filter hold) and reads fields as text. A listing report form
// hands the work query's table to its report through this.
//
//     DbfQuery q;
//     q.select(sysData, "Kx7DOOR.DBF", where, {"T_NAME"});
//     TableDataSource rows(q);
//     report->setDataSet(&rows);
//
// The report walks the table's own cursor, so nothing else should move the
// table while the report is laid out.

#include "report/ReportDataSource.h"

class DbfQuery;
class DbfTable;

class TableDataSource : public ReportDataSource
{
public:
    // The table stays the caller's; it may be opened and closed meanwhile (a
    // closed table has no rows). Its calculated fields count as fields.
    explicit TableDataSource(DbfTable &table);
    explicit TableDataSource(DbfQuery &query);

    void first() override;
    void next() override;
    bool eof() const override;
    QStringList fieldNames() const override;
    QString value(const QString &fieldName) const override;
    QString fieldKey(const QString &fieldName) const override;
    // The row's number in the file.
    qint64 bookmark() const override;
    bool moveTo(qint64 bookmark) override;

private:
    DbfTable &m_table;
};
