#include "shell/LiveListDelegate.h"

#include "shell/LiveIntake.h"
#include "shell/LiveLines.h"
#include "shell/LiveTransactionModel.h"
#include "store/CodeTables.h"

#include <QPainter>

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
    const QString transaction = index.siblingAtColumn(LiveTransactionModel::TransactionColumn).data().toString();
    const bool current = option.state.testFlag(QStyle::State_Selected);
    painter->save();
    painter->fillRect(option.rect, current ? CurrentRow : Background);
    painter->setPen(TextColour(transaction));
    painter->setFont(option.font);
    painter->setClipRect(option.rect);
    painter->drawText(
        option.rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, index.data().toString());
    painter->restore();
}
