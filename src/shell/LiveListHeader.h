#pragma once
// The header row of a live list: silver cells with black text and a raised
// edge (white along the top and left, grey along the right and bottom).

#include <QColor>
#include <QHeaderView>

class LiveListHeader : public QHeaderView
{
    Q_OBJECT
public:
    static constexpr QColor Face { 192, 192, 192 };
    static constexpr QColor Light { 255, 255, 255 };
    static constexpr QColor Shadow { 128, 128, 128 };
    static constexpr QColor Text { 0, 0, 0 };

    explicit LiveListHeader(QWidget *parent = nullptr);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
};
