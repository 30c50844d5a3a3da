#pragma once
// The "Card Selection" group of the attendance report forms: "From" and "To"
// card buttons captioned "0000000000" and "9999999999" (tags 0 and 1) and a
// "Don't Care" box named CardNoSelectAll, ticked at start. While the box is
// ticked the buttons are off; clicking it turns them on or off. Each button
// opens the card user finder: From sets both, To sets its own and puts the
// two in order.

class QCheckBox;
class QGroupBox;
class QPushButton;
class QWidget;

struct CardSelectionGroup
{
    QGroupBox *group;
    QPushButton *from;
    QPushButton *to;
    QCheckBox *all;
};

// The group, owned by owner, with its buttons named fromName and toName.
CardSelectionGroup MakeCardSelectionGroup(QWidget *owner, const char *fromName, const char *toName);
