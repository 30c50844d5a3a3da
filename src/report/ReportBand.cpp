#include "report/ReportBand.h"

#include "report/Report.h"
#include "report/ReportPrintable.h"

ReportBand::ReportBand(Report *report, BandType type, double height, const QString &name)
    : QObject(report)
    , m_type(type)
    , m_height(height)
{
    setObjectName(name);
}

Report *ReportBand::report() const
{
    return static_cast<Report *>(parent());
}

QList<ReportPrintable *> ReportBand::items() const
{
    return findChildren<ReportPrintable *>(QString(), Qt::FindDirectChildrenOnly);
}

void ReportBand::print(const QPointF &origin, QList<ReportDrawOp> &ops)
{
    for (ReportPrintable *item : items())
        if (item->isVisible())
            item->print(origin, ops);
}

ReportGroup::ReportGroup(Report *report, const QString &expression, double height, const QString &name)
    : ReportBand(report, GroupHeader, height, name)
    , m_expression(expression)
{ }

ReportSubDetail::ReportSubDetail(Report *report, ReportDataSource *dataSet, const QString &masterField,
    const QString &linkField, double height, const QString &name)
    : ReportBand(report, SubDetail, height, name)
    , m_dataSet(dataSet)
    , m_masterField(masterField)
    , m_linkField(linkField)
{ }
