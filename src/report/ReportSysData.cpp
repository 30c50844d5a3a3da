/*
 * Builds the text of a system value from the report's state at the moment of printing, then emits
 * it as a text operation. The page count is not known at that point, so print only marks the
 * operation for it.
 */
#include "report/ReportSysData.h"

#include "report/Report.h"

ReportSysData::ReportSysData(ReportBand *band, const QString &name, Data data, const QString &prefix)
    : ReportTextItem(band, name)
    , m_data(data)
    , m_prefix(prefix)
{
    // Run for its side effect: it sets fit-to-box to match the kind, which the initialiser above
    // does not.
    setData(data);
}

void ReportSysData::setData(Data data)
{
    m_data = data;
    setFitToBox(data == ReportTitle);
}

QString ReportSysData::text() const
{
    const Report *r = report();
    if (!r)
        return m_prefix;
    switch (m_data) {
    case Date:
        return m_prefix + r->printTime().toString(QStringLiteral("dd/MM/yyyy"));
    case Time:
        return m_prefix + r->printTime().toString(QStringLiteral("hh:mm:ss"));
    case DateTime:
        return m_prefix + r->printTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case PageNumber:
    case PageNumberOfCount:
        return m_prefix + QString::number(r->pageNumber());
    case PageCount:
        return m_prefix;
    case DetailNo:
        return m_prefix + QString::number(r->detailNumber());
    case ReportTitle:
        return m_prefix + r->ReportTitle();
    }
    return m_prefix;
}

void ReportSysData::print(const QPointF &origin, QList<ReportDrawOp> &ops)
{
    QString value = text();
    runPrintHandler(value);
    ReportDrawOp op = textOp(origin, value);
    // The mark must be set before the append, which copies the operation; hence the base print's
    // steps are repeated here.
    if (m_data == PageCount)
        op.pageCountText = ReportDrawOp::PageCountOnly;
    else if (m_data == PageNumberOfCount)
        op.pageCountText = ReportDrawOp::PageNumberOfCount;
    ops.append(op);
}
