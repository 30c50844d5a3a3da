#pragma once
// How a live list draws its rows: black cells whose text colour tells the
// class of the row's transaction (aqua a warning, error codes included, red
// an alarm, lime anything else), the grid's current row on blue. The class is
// read back from the row's transaction column, whose second and third
// characters are the code. The text stands 2 pixels right of and below the
// cell's top-left corner.
//
// The current row keeps its class colour on blue where that reads well;
// where it does not (red on blue), the row turns round: the class colour
// becomes the background and the text black or white, whichever stands out
// more, so that a selected alarm is as readable as any other row.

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

    // The contrast a text colour needs against its background to read well
    // (the ratio of the relative luminances, 1 to 21).
    static constexpr double ReadableContrast = 4.5;

    struct Colours
    {
        QColor background;
        QColor text;
    };

    // The text colour of a row by the text of its transaction column.
    static QColor TextColour(const QString &transactionColumn);
    // Background and text of a row, current or not.
    static Colours RowColours(const QString &transactionColumn, bool current);
    static double Contrast(const QColor &a, const QColor &b);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
