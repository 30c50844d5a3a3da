#pragma once
// A report data set held in memory: rows of texts under named fields. Used by
// reports that print a list computed in memory rather than a table.

#include "report/ReportDataSource.h"

#include <QList>

class MemoryDataSource : public ReportDataSource
{
public:
    explicit MemoryDataSource(const QStringList &fieldNames);

    // Values in the order of the field names; missing values are empty.
    void addRow(const QStringList &values);
    void clear();

    void first() override { m_row = 0; }
    void next() override;
    bool eof() const override { return m_row >= m_rows.size(); }
    QStringList fieldNames() const override { return m_fieldNames; }
    QString value(const QString &fieldName) const override;
    int recordCount() const override { return int(m_rows.size()); }

private:
    QStringList m_fieldNames;
    QList<QStringList> m_rows;
    qsizetype m_row = 0;
};
