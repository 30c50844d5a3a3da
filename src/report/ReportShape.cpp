/*
 * Turns a shape item into one draw operation, its band-relative box moved by the band's origin and
 * its pen and brush copied along.
 */
#include "report/ReportShape.h"

ReportShape::ReportShape(ReportBand *band, const QString &name, Shape shape)
    : ReportPrintable(band, name)
    , m_shape(shape)
{ }

void ReportShape::print(const QPointF &origin, QList<ReportDrawOp> &ops)
{
    ReportDrawOp op;
    op.kind = ReportDrawOp::Shape;
    op.rect = geometry().translated(origin);
    op.shape = m_shape;
    op.penWidth = m_penWidth;
    op.color = m_penColor;
    op.brushColor = m_brushColor;
    ops.append(op);
}
