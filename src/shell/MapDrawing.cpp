/*
 * Makes the widgets shared by the floor plan forms and gives door labels their place and colours.
 * The makers return widgets owned by their parent, so callers keep plain pointers. Point labels
 * start hidden, and placing a door label does not show it; that is left to the caller.
 */
#include "shell/MapDrawing.h"

#include "dbase/DbfTable.h"
#include "kit/TableNavigator.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QScrollArea>

// The resources of a static library are registered by hand.
static void initShellResources()
{
    // Kept in a function outside any namespace, because the macro does not work inside one.
    Q_INIT_RESOURCE(shell);
}

namespace {

// Where a label sits under its point: centred on the point's box, below it.
constexpr int kLabelCentre = 12;
constexpr int kLabelDrop = 24;
const QColor kLabelText { 255, 255, 0 };
const QColor kLabelBack { 0, 0, 255 };

} // namespace

ScrolledMap MakeScrolledMap(QWidget *owner)
{
    ScrolledMap map;
    map.scrollBox = new QScrollArea(owner);
    map.scrollBox->setObjectName(QStringLiteral("ScrollBox1"));
    // Made without a parent; setWidget below hands it to the scroll area, which then owns it.
    map.panel = new QWidget;
    map.panel->setObjectName(QStringLiteral("MapPanel"));
    map.image = new QLabel(map.panel);
    map.image->setObjectName(QStringLiteral("MapImage"));
    map.image->move(0, 0);
    map.panel->resize(1, 1);
    map.scrollBox->setWidget(map.panel);
    return map;
}

QWidget *MakeMapNavigator(
    QWidget *parent, const QString &name, std::function<void(void (DbfTable::*)())> move, bool leftAligned)
{
    auto *navigator = new QWidget(parent);
    navigator->setObjectName(name);
    QHBoxLayout *moves = AddMoveButtons(navigator, false, move);
    if (leftAligned)
        moves->addStretch(1);
    return navigator;
}

QImage DoorStrip()
{
    // Must come before the image is read, or the resource path may not be found.
    initShellResources();
    return QImage(QStringLiteral(":/bitmaps/Door.bmp"), "BMP");
}

QLabel *MakeMapPointLabel(QWidget *panel, const QString &name, QObject *filter)
{
    auto *label = new QLabel(panel);
    label->setObjectName(name);
    label->hide();
    label->installEventFilter(filter);
    return label;
}

void PlaceDoorLabel(QLabel *label, int x, int y, bool selected, const QColor &selectedBack)
{
    // Sized first, since the centring uses the width: a label 60 wide for a point at x = 100 goes
    // to 100 + 12 - 30 = 82.
    label->adjustSize();
    label->move(x + kLabelCentre - qRound(label->width() / 2.0), y + kLabelDrop);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kLabelText);
    palette.setColor(QPalette::Window, selected ? selectedBack : kLabelBack);
    label->setPalette(palette);
}
