#pragma once
// What a grid's column title needs to show whole: its text in the header's
// font with the style's header margin on both sides.

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>

inline QString SectionTitle(const QHeaderView *header, int section)
{
    return header->model()->headerData(section, header->orientation()).toString();
}

inline int SectionTitleNeed(const QHeaderView *header, int section)
{
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    return QFontMetrics(header->font()).horizontalAdvance(SectionTitle(header, section)) + 2 * margin;
}
