/*
 * Holds a picture and prints it as one image operation placed relative to the band's origin;
 * without a picture it prints nothing.
 */
#include "report/ReportImage.h"

ReportImage::ReportImage(ReportBand *band, const QString &name)
    : ReportPrintable(band, name)
{ }

bool ReportImage::loadPicture(const QString &path)
{
    // Loaded aside first, so a failed load cannot disturb the present picture.
    QImage loaded;
    if (!loaded.load(path))
        return false;
    m_picture = loaded;
    return true;
}

void ReportImage::print(const QPointF &origin, QList<ReportDrawOp> &ops)
{
    if (m_picture.isNull())
        return;
    ReportDrawOp op;
    op.kind = ReportDrawOp::Image;
    op.rect = geometry().translated(origin);
    op.image = m_picture;
    op.stretch = m_stretch;
    ops.append(op);
}
