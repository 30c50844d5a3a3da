/*
 * Keeps a running row count and sum, and turns one of them into text on demand. Both build up
 * through accumulate() until reset() clears them, either by a direct call or at the end of
 * print().
 */
#include "report/ReportAggregate.h"

#include "report/ReportDataSource.h"

ReportAggregate::ReportAggregate(ReportBand *band, const QString &name, Function function, const QString &dataField)
    : ReportTextItem(band, name)
    , m_function(function)
    , m_dataField(dataField)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void ReportAggregate::accumulate(const ReportRecord &record)
{
    ++m_count;
    if (m_function == Sum) {
        bool ok = false;
        // Parsed in C notation: " 12.5 " adds 12.5, while "12,5" or an empty text adds nothing.
        const double v = record.value(m_dataField).trimmed().toDouble(&ok);
        if (ok)
            m_sum += v;
    }
}

void ReportAggregate::reset()
{
    m_count = 0;
    m_sum = 0;
}

QString ReportAggregate::text() const
{
    if (m_function == Count)
        return QString::number(m_count);
    return QString::number(m_sum, 'f', m_decimals);
}

void ReportAggregate::print(const QPointF &origin, QList<ReportDrawOp> &ops)
{
    // Must come before the reset, or the total would print as zero.
    ReportTextItem::print(origin, ops);
    if (m_resetAfterPrint)
        reset();
}
