#pragma once
// A line or a shape on a report: rules under column titles, frames.
// A horizontal line runs through the middle of the item's height, a vertical
// one through the middle of its width.

#include "report/ReportPrintable.h"

class ReportShape : public ReportPrintable
{
    Q_OBJECT
public:
    using Shape = ReportDrawOp::ShapeType;

    explicit ReportShape(ReportBand *band, const QString &name = QString(), Shape shape = ReportDrawOp::HorLine);

    Shape shape() const { return m_shape; }
    void setShape(Shape shape) { m_shape = shape; }
    double penWidth() const { return m_penWidth; }
    void setPenWidth(double mm) { m_penWidth = mm; }
    QColor penColor() const { return m_penColor; }
    void setPenColor(const QColor &color) { m_penColor = color; }
    // An invalid colour leaves rectangles and ellipses unfilled.
    void setBrushColor(const QColor &color) { m_brushColor = color; }

    void print(const QPointF &origin, QList<ReportDrawOp> &ops) override;

private:
    Shape m_shape;
    double m_penWidth = 0.25;
    QColor m_penColor = Qt::black;
    QColor m_brushColor;
};
