/*
 * Paints the cells of a live list in colours derived from the row's transaction text. paint()
 * fetches that text from the transaction column, RowColours() turns it into a background and text
 * pair, and TextColour() supplies the class colour through the code tables. Contrast() decides
 * whether that colour can stay on the current row's blue.
 */
#include "shell/LiveListDelegate.h"

#include "shell/LiveIntake.h"
#include "shell/LiveLines.h"
#include "shell/LiveTransactionModel.h"
#include "store/CodeTables.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

double luminance(const QColor &c)
{
    const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

} // namespace

double LiveListDelegate::Contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    // The added 0.05 keeps the divisor above zero for black; black against white gives 1.05 / 0.05
    // = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

LiveListDelegate::Colours LiveListDelegate::RowColours(const QString &transactionColumn, bool current)
{
    const QColor text = TextColour(transactionColumn);
    if (!current)
        return { Background, text };
    // Lime on blue reaches about 6.3 and aqua about 6.9, so both stay. Red reaches about 2.1 and
    // is turned round: black on red gives about 5.3 against 4.0 for white, so black is chosen.
    if (Contrast(text, CurrentRow) >= ReadableContrast)
        return { CurrentRow, text };
    const QColor black(0, 0, 0), white(255, 255, 255);
    return { text, Contrast(black, text) >= Contrast(white, text) ? black : white };
}

QColor LiveListDelegate::TextColour(const QString &transactionColumn)
{
    const QString code = CodeOfTransactionColumn(transactionColumn);
    switch (code.isEmpty() ? quint8(ClassNormal) : LiveCodeClass(code)) {
    case ClassWarning:
        return WarningText;
    case ClassAlarm:
        return AlarmText;
    default:
        return NormalText;
    }
}

void LiveListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The class comes from the row's transaction cell whichever column is being painted, so the
    // cells of a row share their colours.
    const QString transaction = index.siblingAtColumn(LiveTransactionModel::TransactionColumn).data().toString();
    const Colours colours = RowColours(transaction, option.state.testFlag(QStyle::State_Selected));
    painter->save();
    painter->fillRect(option.rect, colours.background);
    painter->setPen(colours.text);
    painter->setFont(option.font);
    painter->setClipRect(option.rect);
    painter->drawText(
        option.rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, index.data().toString());
    painter->restore();
}
