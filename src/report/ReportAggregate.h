#pragma once
// A total over the rows printed so far: the number of rows or the sum of a
// numeric field. In a group footer it is reset after each print, so each group
// shows its own total; in the summary band it is the total of the report.

#include "report/ReportPrintable.h"

class ReportRecord;

class ReportAggregate : public ReportTextItem
{
    Q_OBJECT
public:
    enum Function { Count, Sum };

    explicit ReportAggregate(ReportBand *band, const QString &name = QString(), Function function = Count,
        const QString &dataField = QString());

    Function function() const { return m_function; }
    QString dataField() const { return m_dataField; }
    void setDataField(const QString &fieldName) { m_dataField = fieldName; }
    // Decimals of a printed sum.
    int decimals() const { return m_decimals; }
    void setDecimals(int decimals) { m_decimals = decimals; }
    bool resetAfterPrint() const { return m_resetAfterPrint; }
    void setResetAfterPrint(bool reset) { m_resetAfterPrint = reset; }

    // The report adds every row it prints; a field that is not a number adds
    // nothing to a sum.
    void accumulate(const ReportRecord &record);
    void reset();

    QString text() const override;
    void print(const QPointF &origin, QList<ReportDrawOp> &ops) override;

private:
    Function m_function;
    QString m_dataField;
    int m_decimals = 0;
    bool m_resetAfterPrint = false;
    qint64 m_count = 0;
    double m_sum = 0;
};
