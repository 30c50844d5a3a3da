/*
 * Stores a caption that prints as it stands, whatever the row.
 */
#include "report/ReportLabel.h"

ReportLabel::ReportLabel(ReportBand *band, const QString &name, const QString &caption)
    : ReportTextItem(band, name)
    , m_caption(caption)
{ }
