#pragma once
// How a live list draws its rows: black cells whose text colour tells the
// class of the row's transaction (aqua a warning, error codes included, red
// an alarm, lime anything else), the grid's current row on blue. The class is
// read back from the row's transaction column, whose second and third
// characters are the code. The text stands 2 pixels right of and below the
// cell's top-left corner.

#include <QColor>
#include <QStyledItemDelegate>

class LiveListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr QColor Background { 0, 0, 0 };
    static constexpr QColor CurrentRow { 0, 0, 255 };
    static constexpr QColor NormalText { 0, 255, 0 };
    static constexpr QColor WarningText { 0, 255, 255 };
    static constexpr QColor AlarmText { 255, 0, 0 };

    using QStyledItemDelegate::QStyledItemDelegate;

    // The text colour of a row by the text of its transaction column.
    static QColor TextColour(const QString &transactionColumn);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
