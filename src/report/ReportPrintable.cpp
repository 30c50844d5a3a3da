#include "report/ReportPrintable.h"

#include "report/Report.h"
#include "report/ReportBand.h"

ReportPrintable::ReportPrintable(ReportBand *band, const QString &name)
    : QObject(band)
{
    setObjectName(name);
}

ReportBand *ReportPrintable::band() const
{
    return static_cast<ReportBand *>(parent());
}

Report *ReportPrintable::report() const
{
    return band() ? band()->report() : nullptr;
}

ReportTextItem::ReportTextItem(ReportBand *band, const QString &name)
    : ReportPrintable(band, name)
{ }

QFont ReportTextItem::font() const
{
    if (m_font)
        return *m_font;
    return report() ? report()->font() : QFont();
}

void ReportTextItem::print(const QPointF &origin, QList<ReportDrawOp> &ops)
{
    QString value = text();
    runPrintHandler(value);
    ops.append(textOp(origin, value));
}

ReportDrawOp ReportTextItem::textOp(const QPointF &origin, const QString &value) const
{
    ReportDrawOp op;
    op.kind = ReportDrawOp::Text;
    op.rect = geometry().translated(origin);
    op.text = value;
    op.font = font();
    op.color = m_fontColor;
    op.alignment = int(m_alignment);
    return op;
}

void ReportTextItem::runPrintHandler(QString &value)
{
    if (m_onPrint)
        m_onPrint(this, value);
}
