#pragma once
// A picture on a report, such as the company logo (LogoImage).

#include "report/ReportPrintable.h"

#include <QImage>

class ReportImage : public ReportPrintable
{
    Q_OBJECT
public:
    explicit ReportImage(ReportBand *band, const QString &name = QString());

    QImage picture() const { return m_picture; }
    void setPicture(const QImage &picture) { m_picture = picture; }
    // Loads a picture file (BMP, PNG, JPEG...); false leaves the picture as it was.
    bool loadPicture(const QString &path);

    // Stretched: scaled to fit the item's rectangle, keeping its proportions.
    // Otherwise printed at its own size (from its resolution), cut at the edges.
    bool stretch() const { return m_stretch; }
    void setStretch(bool stretch) { m_stretch = stretch; }

    void print(const QPointF &origin, QList<ReportDrawOp> &ops) override;

private:
    QImage m_picture;
    bool m_stretch = true;
};
