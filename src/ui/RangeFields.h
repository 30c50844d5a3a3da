#pragma once
// From/To range fields: when the trimmed text of A is greater (byte order of
// the code page, see RangeTextsReversed in store/TextUtils.h) than that of B,
// the two texts change places, so that From is never above To.

class QLineEdit;
class QPushButton;

void OrderBitBtnTexts(QPushButton *A, QPushButton *B);
void OrderEditTexts(QLineEdit *A, QLineEdit *B);
// Labelled edits are plain line edits here.
inline void OrderLabeledEditTexts(QLineEdit *A, QLineEdit *B)
{
    OrderEditTexts(A, B);
}
