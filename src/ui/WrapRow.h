#pragma once
// A row of controls that goes on in a new line where its window is narrower
// than the row: a bar of buttons, or of selection boxes, never makes its
// window wider than the screen, and every control stays in reach. Where the
// row fits, it looks as a plain row (the last item at the right end when
// asked); where it does not, each item that no longer fits starts a line of
// its own, and the row is as tall as its lines. The narrowest it goes is its
// widest item, so an item that must stay whole (a group of buttons) is put
// in as one widget or layout.

#include <QLayout>
#include <QList>

class WrapRow : public QLayout
{
public:
    explicit WrapRow(QWidget *parent = nullptr);
    ~WrapRow() override;

    // The last item keeps to the right end of its line, as after a stretch.
    void setLastAtRightEnd(bool right) { m_lastRight = right; }
    // The space between two items of a line (the style's when not set).
    int itemSpacing() const;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Places the items in rect (only measures when place is false); gives the height used.
    int arrange(const QRect &rect, bool place) const;

    QList<QLayoutItem *> m_items;
    bool m_lastRight = false;
};
