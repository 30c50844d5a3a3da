/*
 * Swaps the texts of two buttons or two line edits that stand in reversed order; if either pointer
 * is null, nothing changes.
 */
#include "ui/RangeFields.h"

#include "store/TextUtils.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

template<typename Widget> void orderTexts(Widget *a, Widget *b)
{
    if (!a || !b || !RangeTextsReversed(a->text(), b->text()))
        return;
    const QString first = a->text();
    a->setText(b->text());
    b->setText(first);
}

} // namespace

void OrderBitBtnTexts(QPushButton *A, QPushButton *B)
{
    orderTexts(A, B);
}

void OrderEditTexts(QLineEdit *A, QLineEdit *B)
{
    orderTexts(A, B);
}
