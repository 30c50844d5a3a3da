/*
 * Paints a label's caption itself instead of leaving it to QLabel: background, frame, the two
 * relief copies, then the text. Linking a table or naming a field reloads the caption through
 * DataChange, while the appearance setters just ask for a repaint. The table is kept as a plain
 * pointer, so it must stay alive until it is unlinked.
 */
#include "ui/TDBLabel3D.h"

#include "dbase/DbfTable.h"

#include <QPainter>

TDBLabel3D::TDBLabel3D(QWidget *parent)
    : TDBLabel3D(QString(), parent)
{ }

TDBLabel3D::TDBLabel3D(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    // Otherwise QLabel could take a caption with tags for rich text when it measures it, while
    // paintEvent draws the characters as they stand.
    setTextFormat(Qt::PlainText);
    // So that layouts give a wrapped caption the height it needs.
    setWordWrap(true);
}

void TDBLabel3D::setTextStyle(TTextStyle style)
{
    if (style == m_textStyle)
        return;
    m_textStyle = style;
    update();
}

void TDBLabel3D::setTransparent(bool transparent)
{
    m_transparent = transparent;
    update();
}

void TDBLabel3D::setShowAccelChar(bool show)
{
    m_showAccelChar = show;
    update();
}

void TDBLabel3D::setDataSource(DbfTable *table)
{
    m_dataSource = table;
    DataChange();
}

void TDBLabel3D::setDataField(const QString &name)
{
    m_dataField = name;
    DataChange();
}

void TDBLabel3D::DataChange()
{
    // A label without a table keeps the caption it was given, and unlinking leaves the last one
    // standing.
    if (!m_dataSource)
        return;
    QString caption;
    DbfTable &t = *m_dataSource;
    // The field is read only after all these tests pass. If one fails, the empty caption replaces
    // the previous row's text.
    if (!m_dataField.isEmpty() && t.isOpen() && t.hasField(m_dataField) && t.hasRecord())
        caption = t.fieldByName(m_dataField).asString();
    setText(caption);
}

int TDBLabel3D::textFlags() const
{
    return int(alignment()) | Qt::TextWordWrap | Qt::TextExpandTabs | (m_showAccelChar ? Qt::TextShowMnemonic : 0);
}

QSize TDBLabel3D::sizeHint() const
{
    // For an empty text the size is built from one blank's width, the font height, the contents
    // margins and margin() on both sides, so the line keeps its height in a layout.
    if (!text().isEmpty())
        return QLabel::sizeHint();
    const QMargins m = contentsMargins();
    return QSize(fontMetrics().horizontalAdvance(u' '), fontMetrics().height())
        + QSize(m.left() + m.right(), m.top() + m.bottom()) + QSize(2 * margin(), 2 * margin());
}

QSize TDBLabel3D::minimumSizeHint() const
{
    return text().isEmpty() ? sizeHint() : QLabel::minimumSizeHint();
}

void TDBLabel3D::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette &pal = palette();
    if (!m_transparent)
        painter.fillRect(rect(), pal.color(backgroundRole()));
    drawFrame(&painter);

    // The same margins that sizeHint adds are taken off here.
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const int flags = textFlags();
    const QString caption = text();
    auto drawAt = [&](int dx, int dy, const QColor &colour) {
        painter.setPen(colour);
        painter.drawText(area.translated(dx, dy), flags, caption);
    };
    // The dark copy goes below and right of a raised text, the light one
    // above and left, as light falling from the top left would show them.
    const QColor highlight = pal.color(QPalette::Light);
    const QColor shadow = pal.color(QPalette::Dark);
    if (m_textStyle == tsRaised) {
        drawAt(1, 1, shadow);
        drawAt(-1, -1, highlight);
    } else if (m_textStyle == tsLowered) {
        drawAt(1, 1, highlight);
        drawAt(-1, -1, shadow);
    }
    // Drawn last, over the relief copies, of which a one-pixel edge stays visible.
    drawAt(0, 0, isEnabled() ? pal.color(foregroundRole()) : pal.color(QPalette::Disabled, QPalette::WindowText));
}
