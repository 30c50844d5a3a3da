/*
 * Lays child items from left to right and starts a new line where the next one would pass the
 * right edge. The same routine, arrange(), measures for heightForWidth() and places for
 * setGeometry(), so the height reported and the lines laid follow one set of rules. Items that
 * report themselves empty take neither room nor gap. The list owns its items until takeAt() hands
 * one out, and adding or taking an item invalidates the layout's cached sizes.
 */
#include "ui/WrapRow.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int kFallbackSpacing = 6;

} // namespace

WrapRow::WrapRow(QWidget *parent)
    : QLayout(parent)
{ }

WrapRow::~WrapRow()
{
    // Deleting a layout item that wraps a widget leaves the widget to its own parent.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

int WrapRow::itemSpacing() const
{
    if (spacing() >= 0)
        return spacing();
    if (const QWidget *owner = parentWidget()) {
        const int styled = owner->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, owner);
        // A style that spaces controls pair by pair answers -1 here.
        if (styled >= 0)
            return styled;
    }
    return kFallbackSpacing;
}

void WrapRow::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem *WrapRow::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    invalidate();
    return item;
}

int WrapRow::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize WrapRow::sizeHint() const
{
    int width = 0;
    int height = 0;
    int shown = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        width += hint.width() + (shown++ > 0 ? itemSpacing() : 0);
        height = std::max(height, hint.height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

QSize WrapRow::minimumSize() const
{
    QSize widest;
    for (const QLayoutItem *item : m_items)
        if (!item->isEmpty())
            widest = widest.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return widest + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void WrapRow::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int WrapRow::arrange(const QRect &rect, bool place) const
{
    const QRect inside = rect.marginsRemoved(contentsMargins());
    const int gap = itemSpacing();
    QList<QLayoutItem *> shown;
    for (QLayoutItem *item : m_items)
        if (!item->isEmpty())
            shown.append(item);

    int top = inside.top();
    qsizetype first = 0;
    while (first < shown.size()) {
        // The items of this line: as many as fit at their preferred widths
        // (always one, squeezed to the line when it is wider still).
        qsizetype end = first;
        int used = 0;
        int height = 0;
        while (end < shown.size()) {
            const int width = shown[end]->sizeHint().width();
            // With 200 pixels inside, a gap of 6 and hints of 90, 80 and 70, the needs are 90, 176
            // and 252, so the third item opens the next line.
            const int need = used + (end > first ? gap : 0) + width;
            if (end > first && need > inside.width())
                break;
            used = need;
            height = std::max(height, shown[end]->sizeHint().height());
            ++end;
        }
        if (place) {
            int x = inside.left();
            for (qsizetype i = first; i < end; ++i) {
                QLayoutItem *item = shown[i];
                // The room left on the line limits the preferred width, but the item's minimum
                // wins over it, even past the edge.
                const int width
                    = std::max(item->minimumSize().width(), std::min(item->sizeHint().width(), inside.right() + 1 - x));
                if (m_lastRight && i == shown.size() - 1)
                    x = std::max(x, inside.right() + 1 - width);
                item->setGeometry(QRect(x, top, width, height));
                x += width + gap;
            }
        }
        top += height + (end < shown.size() ? gap : 0);
        first = end;
    }
    // The height of rect plays no part in the sum, so heightForWidth() can pass zero.
    const QMargins m = contentsMargins();
    return top - inside.top() + m.top() + m.bottom();
}
