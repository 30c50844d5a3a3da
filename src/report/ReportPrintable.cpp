#include "report/ReportPrintable.h"

#include "report/Report.h"
#include "report/ReportBand.h"

#include <QFontMetricsF>
#include <QImage>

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

double ReportTextItem::textWidth(const QFont &font, const QString &text)
{
    constexpr double kScreenDpi = 96;
    static const QImage probe = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(kScreenDpi / 25.4 * 1000));
        image.setDotsPerMeterY(qRound(kScreenDpi / 25.4 * 1000));
        return image;
    }();
    return QFontMetricsF(font, &probe).horizontalAdvance(text) / kScreenDpi * 25.4;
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
    if (m_fitToBox) {
        while (textWidth(op.font, value) > op.rect.width() && op.font.pointSizeF() - 0.5 >= m_minFitPoints)
            op.font.setPointSizeF(op.font.pointSizeF() - 0.5);
        if (textWidth(op.font, value) > op.rect.width())
            op.alignment |= Qt::TextWordWrap;
    }
    return op;
}

void ReportTextItem::runPrintHandler(QString &value)
{
    if (m_onPrint)
        m_onPrint(this, value);
}
