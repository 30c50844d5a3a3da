#pragma once
// The columns of the station's grids have the widths their forms were drawn
// with; a title that needs more in the header's font (a larger font, a longer
// translation) gets what it needs with the style's margins, so that no
// column title is cut.

class QHeaderView;

// Section section of header: leastWidth, or what its title needs when that is more.
void SetSectionWidth(QHeaderView *header, int section, int leastWidth);
