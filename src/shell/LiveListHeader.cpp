/*
 * Draws a horizontal list header as flat cells with a light and a shadow edge, the caption at the
 * top left. The constructor turns off clicking and highlighting, and paintSection() does all the
 * drawing itself, without the style.
 */
#include "shell/LiveListHeader.h"

#include <QPainter>

LiveListHeader::LiveListHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(false);
    setHighlightSections(false);
}

void LiveListHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    painter->save();
    painter->setClipRect(rect);
    painter->fillRect(rect, Face);
    painter->setPen(Text);
    painter->setFont(font());
    painter->drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
        model() ? model()->headerData(logicalIndex, orientation()).toString() : QString());
    // The edges come after the text so that it cannot cover them, and the shadow lines come last,
    // so they own the top-right and bottom-left corner pixels.
    painter->setPen(QPen(Light, 1, Qt::SolidLine));
    painter->drawLine(rect.topLeft(), rect.topRight());
    painter->drawLine(rect.topLeft(), rect.bottomLeft());
    painter->setPen(QPen(Shadow, 1, Qt::SolidLine));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->restore();
}
