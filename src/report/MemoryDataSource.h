#pragma once
// A report data set held in memory: rows of texts under named fields. Used by
// reports that print a list computed in memory rather than a table.

#include "report/ReportDataSource.h"

#include <QList>

class MemoryDataSource : public IndexedDataSource
{
public:
    explicit MemoryDataSource(const QStringList &fieldNames);

    // Values in the order of the field names; missing values are empty.
    void addRow(const QStringList &values);
    void clear();

    QString value(const QString &fieldName) const override;

protected:
    qsizetype rowCount() const override { return m_rows.size(); }

private:
    QList<QStringList> m_rows;
};
