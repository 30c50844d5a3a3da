#include "shell/MapPoints.h"

#include "shell/MapDrawing.h"

#include <QLabel>

namespace {

constexpr int kPointSize = 16;
// The selected point's label stands on red.
const QColor kSelectedBack { 255, 0, 0 };

} // namespace

MapPoints::MapPoints(QWidget *panel, QObject *filter)
    : m_doorBitmap(DoorStrip())
{
    for (int i = 0; i < mappoints::SlotCount; ++i) {
        m_points[size_t(i)] = MakeMapPointLabel(panel, QStringLiteral("PointImage%1").arg(i + 1), filter);
        m_points[size_t(i)]->resize(kPointSize, kPointSize);
        m_labels[size_t(i)] = MakeMapPointLabel(panel, QStringLiteral("PointLabel%1").arg(i + 1), filter);
        m_labels[size_t(i)]->setProperty("tag", 99);
    }
}

QLabel *MapPoints::point(int slot) const
{
    return slot >= 1 && slot <= mappoints::SlotCount ? m_points[size_t(slot - 1)] : nullptr;
}

QLabel *MapPoints::label(int slot) const
{
    return slot >= 1 && slot <= mappoints::SlotCount ? m_labels[size_t(slot - 1)] : nullptr;
}

int MapPoints::slotOf(const QObject *widget) const
{
    return SlotOfWidget(m_points, m_labels, widget);
}

void MapPoints::hideAll()
{
    for (int i = 0; i < mappoints::SlotCount; ++i) {
        m_points[size_t(i)]->hide();
        m_labels[size_t(i)]->hide();
    }
}

void MapPoints::setName(int slot, const QString &name)
{
    QLabel *p = point(slot);
    if (!p || name.trimmed().isEmpty())
        return;
    // The bitmap's first frame.
    p->resize(kPointSize, kPointSize);
    p->setPixmap(QPixmap::fromImage(m_doorBitmap.copy(0, 0, kPointSize, kPointSize)));
    label(slot)->setText(u' ' + name + u' ');
}

void MapPoints::place(int slot, int x, int y, bool selected)
{
    QLabel *p = point(slot);
    QLabel *l = label(slot);
    if (!p)
        return;
    // Moved where it is, never hidden first: a hidden widget loses the mouse,
    // and the press that is placing it starts a drag that needs the moves
    // and the release.
    p->move(x, y);
    PlaceDoorLabel(l, x, y, selected, kSelectedBack);
    p->show();
    p->raise();
    l->show();
    l->raise();
}
