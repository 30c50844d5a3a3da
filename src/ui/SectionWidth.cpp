#include "ui/SectionWidth.h"

#include <QHeaderView>

#include <algorithm>

void SetSectionWidth(QHeaderView *header, int section, int leastWidth)
{
    header->resizeSection(section, std::max(leastWidth, header->sectionSizeHint(section)));
}
