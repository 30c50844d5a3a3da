/*
 * Draws one map at a time from an in-memory copy of the map table and keeps its door icons and
 * labels in step with the choice, the clicks and the alarm flags. LoadMapCache fills the copy,
 * FillMapChoice lists its IDs, and a change of map ends in ShowFloorPlan, which hides the old
 * icons, loads the picture and places the used slots again. Load the cache before filling the
 * choice, and create the icons before drawing, or the map shows without doors. Slots count from 1
 * in the methods and from 0 in the arrays; slot 0 means none.
 */
#include "shell/FloorPlanView.h"

#include "shell/MapDrawing.h"

#include "comm/commsys/TCommSys.h"
#include "dbase/DbfError.h"
#include "platform/IniFile.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/Translate.h"
#include "ui/OpenerRegistry.h"
#include "ui/TAnimated.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The page's top panel: a label whose text (the size of the map area) stands
// at its right, with the map controls laid out on its left. A label sizes
// itself by its text alone; this one is as tall as its controls and would be
// as wide as the controls and the text side by side. Its smallest width is
// the controls' alone: the text follows the map area's size, so it must not
// keep the window from being narrower than it once was. Where the panel is
// narrower than both, the text is cut short with an ellipsis right of the
// controls, never drawn under them.
class ControlPanelLabel : public QLabel
{
public:
    using QLabel::QLabel;

    QSize sizeHint() const override { return around(layout() ? layout()->sizeHint() : QSize(), textWidth()); }
    QSize minimumSizeHint() const override { return around(layout() ? layout()->minimumSize() : QSize(), 0); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        drawFrame(&painter);
        QRect free = contentsRect().adjusted(kTextMargin, 0, -kTextMargin, 0);
        if (layout()) {
            // right() is the last pixel inside the rectangle, hence the + 1: controls ending at
            // pixel 399 let the text start at 404. childrenRect() leaves hidden controls out, so
            // their room goes to the text.
            const int controlsEnd = childrenRect().isEmpty() ? free.left() : childrenRect().right() + 1 + kTextMargin;
            free.setLeft(std::max(free.left(), controlsEnd));
        }
        if (free.width() <= 0)
            return;
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, free.width());
        style()->drawItemText(&painter, free, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
    }

private:
    static constexpr int kTextMargin = 4;

    int textWidth() const { return fontMetrics().horizontalAdvance(text()) + 2 * kTextMargin; }

    // Controls 500 wide in a 1-pixel frame with a text of 60 give a width of 562, or 502 for the
    // minimum, where text is 0. The base class must be named in the call: a plain sizeHint() would
    // come back here without end.
    QSize around(const QSize &controls, int text) const
    {
        const QSize own = QLabel::sizeHint();
        return { controls.width() + 2 * frameWidth() + text,
            std::max(controls.height() + 2 * frameWidth(), own.height()) };
    }
};

const QString kMapIdIndex = QStringLiteral("I_MAPID");
constexpr int kMapIdLength = 12;
constexpr int kDescriptionLength = 30;
// A coordinate that is not a number.
constexpr int kDefaultCoordinate = 10;
// The selected door's label stands on black.
const QColor kSelectedBack { 0, 0, 0 };

// Takes digits alone, with blanks around them: " 37 " gives 37, while "-5", "12.5" and an empty
// field give 10. The limit of nine digits keeps toInt() from overflowing, as 999999999 still fits
// an int.
int numberOr10(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 9 || !std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c.isDigit(); }))
        return kDefaultCoordinate;
    return t.toInt();
}

// "DEV%02d" with 3 gives "DEV03". The pattern must hold exactly one int conversion, since asprintf
// cannot check it at run time.
QString slotField(const char *pattern, int n)
{
    return QString::asprintf(pattern, n);
}

} // namespace

// The page is the parent, so it deletes this object. The station is held by reference and must
// outlive it. A hook may be left empty: it is tested before its call, and an empty condition
// counts as false.
FloorPlanView::FloorPlanView(Station &station, QWidget *page, Hooks hooks)
    : QObject(page)
    , m_station(station)
    , m_hooks(std::move(hooks))
{
    buildPage(page);
}

FloorPlanView::~FloorPlanView() = default;

void FloorPlanView::buildPage(QWidget *page)
{
    m_topPanel = new ControlPanelLabel(page);
    m_topPanel->setObjectName(QStringLiteral("MapTopPanel"));
    m_topPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_topPanel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_topPanel->setProperty("tag", 99);
    auto *top = new QHBoxLayout(m_topPanel);
    top->setContentsMargins(4, 2, 4, 2);

    m_mapId = new QComboBox(m_topPanel);
    m_mapId->setObjectName(QStringLiteral("MapID"));
    m_mapId->setMinimumWidth(120);
    m_mapId->setProperty("tag", 99);
    // textActivated comes from the operator's choice and not from setCurrentIndex(), so code that
    // calls setMapIdText() has to redraw the map itself.
    connect(m_mapId, &QComboBox::textActivated, this, [this] { MapIDChange(); });
    top->addWidget(m_mapId);

    m_navigator = MakeMapNavigator(m_topPanel, QStringLiteral("DBNavigator1"), [this](void (DbfTable::*move)()) {
        StationTable &maps = m_station.portalisDB().MapTable;
        if (!maps.isOpen())
            return;
        // The table may stand on another row than the map shown, so the key is looked up first.
        // The index stays on I_MAPID afterwards, and the move follows its order. With no map
        // shown, the move starts wherever the table stands. An error leaves the displayed map as
        // it was.
        try {
            // The move starts from the map shown.
            const QString shown = m_mapId->currentText();
            if (!shown.trimmed().isEmpty()) {
                if (maps.indexName().compare(kMapIdIndex, Qt::CaseInsensitive) != 0)
                    maps.setIndexName(kMapIdIndex);
                maps.findKey(shown);
            }
            (maps.*move)();
        } catch (const DbfError &error) {
            ShowError(QString::fromUtf8(error.what()), m_navigator);
            return;
        }
        DBNavigator1Click();
    });
    top->addWidget(m_navigator);

    m_description = new QLineEdit(m_topPanel);
    m_description->setObjectName(QStringLiteral("DBEdit1"));
    m_description->setReadOnly(true);
    m_description->setMaxLength(40);
    m_description->setMinimumWidth(240);
    m_description->setProperty("tag", 99);
    top->addWidget(m_description);

    // The caption is also the state: textOn() compares it, so starting with "Text On" means that
    // labels are shown.
    m_textMsg = new QPushButton(Translate(QStringLiteral("Text On")), m_topPanel);
    m_textMsg->setObjectName(QStringLiteral("TextMsg"));
    m_textMsg->setProperty("tag", 99);
    connect(m_textMsg, &QPushButton::clicked, this, [this] { TextMsgClick(); });
    top->addWidget(m_textMsg);
    top->addStretch(1);

    m_mapPanel = new QWidget(page);
    m_mapPanel->setObjectName(QStringLiteral("MapPanel"));
    // Zero margins here and the top-left alignment of the picture put its first pixel at the
    // panel's own corner. The icons are placed in the panel outside this layout, so a slot's x and
    // y fit both.
    auto *grid = new QGridLayout(m_mapPanel);
    grid->setContentsMargins(0, 0, 0, 0);
    m_noMap = new QLabel(QStringLiteral("No Map Installed"), m_mapPanel);
    m_noMap->setObjectName(QStringLiteral("NoMapInstalled"));
    m_noMap->setAlignment(Qt::AlignCenter);
    grid->addWidget(m_noMap, 0, 0);
    m_mapImage = new QLabel(m_mapPanel);
    m_mapImage->setObjectName(QStringLiteral("MapImage"));
    m_mapImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_mapImage->setContentsMargins(0, 0, 0, 0);
    // Without this a large picture would press its own size on the window; now the label takes the
    // room it gets and the picture is cut at its edge.
    m_mapImage->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    grid->addWidget(m_mapImage, 0, 0);
    m_mapImage->hide();

    if (QLayout *layout = page->layout()) {
        layout->addWidget(m_topPanel);
        layout->addWidget(m_mapPanel);
        if (auto *box = qobject_cast<QBoxLayout *>(layout))
            box->setStretchFactor(m_mapPanel, 1);
    }
}

// Slot 0, the value for no selection, gives nullptr, so m_selectedIcon can be passed in untested.
TAnimated *FloorPlanView::DoorIcon(int slot) const
{
    return slot >= 1 && slot <= SlotCount ? m_icons[size_t(slot - 1)] : nullptr;
}

QLabel *FloorPlanView::DoorLabel(int slot) const
{
    return slot >= 1 && slot <= SlotCount ? m_labels[size_t(slot - 1)] : nullptr;
}

// ---- The map cache.

void FloorPlanView::LoadMapCache()
{
    // Emptied before the table is tested, so a closed table leaves no old maps behind. If a read
    // fails midway, the maps read up to then stay.
    m_cache.fill(MapEntry {});
    StationTable &maps = m_station.portalisDB().MapTable;
    if (!maps.isOpen())
        return;
    try {
        maps.first();
        // The loop header moves the table on even after a continue, but i advances for a kept row
        // alone, so the cache has no gaps. It stops at 100 kept maps, which leaves the last of the
        // 101 entries empty as the end mark.
        for (int i = 0; !maps.eof() && i < MapCount; maps.next()) {
            const QString id = maps.fieldByName(QStringLiteral("MAPID")).asString().left(kMapIdLength);
            // A row without an ID (another tool may leave one) names no map;
            // taking a place it would end the choice before the maps behind
            // it, the alarmed door's among them.
            if (id.trimmed().isEmpty())
                continue;
            MapEntry &entry = m_cache[size_t(i++)];
            entry.id = id;
            entry.description = maps.fieldByName(QStringLiteral("T_DESC")).asString().left(kDescriptionLength);
            for (int n = 1; n <= SlotCount; ++n) {
                MapSlot &slot = entry.doors[size_t(n - 1)];
                slot.t = numberOr10(maps.fieldByName(slotField("T%02d", n)).asString());
                slot.device = maps.fieldByName(slotField("DEV%02d", n)).asString();
                slot.x = numberOr10(maps.fieldByName(slotField("X%02d", n)).asString());
                slot.y = numberOr10(maps.fieldByName(slotField("Y%02d", n)).asString());
            }
        }
        // The navigator and the description start on the first map, as the choice does.
        maps.first();
    } catch (const DbfError &error) {
        ShowError(QString::fromUtf8(error.what()), m_mapPanel);
    }
}

// Names are compared without outer blanks but with their case. The ID goes back just as cached,
// padding included, because setMapIdText() looks for the exact text.
QString FloorPlanView::FindMapOfDevice(const QString &deviceName) const
{
    const QString wanted = deviceName.trimmed();
    for (int i = 0; i < MapCount; ++i) {
        const MapEntry &entry = m_cache[size_t(i)];
        if (entry.id.trimmed().isEmpty())
            continue;
        for (const MapSlot &slot : entry.doors)
            if (slot.device.trimmed() == wanted)
                return entry.id;
    }
    return {};
}

// Position 100 is valid, as the array has one entry more than MapCount. The result is a copy, so a
// later reload of the cache does not change it.
MapEntry FloorPlanView::GetCachedMap(int position) const
{
    return position >= 0 && position <= MapCount ? m_cache[size_t(position)] : MapEntry {};
}

bool FloorPlanView::IsPlainMapId(const QString &mapId)
{
    if (mapId.isEmpty() || mapId.size() > kMapIdLength)
        return false;
    // The ranges are plain ASCII, so a dot, slash, colon or blank is refused. An ID with a
    // trailing blank, such as "LOBBY ", therefore gets no file name and is drawn without a
    // picture.
    return std::all_of(mapId.cbegin(), mapId.cend(), [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-'
            || c == u'_';
    });
}

QString FloorPlanView::GetMapFileName(const QString &mapId) const
{
    if (!IsPlainMapId(mapId))
        return {};
    return m_station.filePath(QStringLiteral("FLOORPLAN/") + mapId + QStringLiteral(".CDM"));
}

// Duplicate IDs give the first position. The loop includes the end entry, so an empty ID finds an
// empty map even when 100 are cached; MapIDChange() then clears the page instead of returning
// early.
int FloorPlanView::findPosition(const QString &mapId) const
{
    for (int i = 0; i <= MapCount; ++i)
        if (m_cache[size_t(i)].id == mapId)
            return i;
    return -1;
}

// ---- The page.

void FloorPlanView::CreateDoorIcons()
{
    // A repeated call drops the selection but keeps the icons that exist, so pointers handed out
    // by DoorIcon() stay good.
    m_selectedIcon = 0;
    m_mapLoading = false;
    const QImage strip = DoorStrip();
    for (int i = 0; i < SlotCount; ++i) {
        if (m_icons[size_t(i)])
            continue;
        auto *icon = new TAnimated(m_mapPanel);
        icon->setObjectName(QStringLiteral("DoorIcon%1").arg(i + 1));
        icon->hide();
        icon->SetPlay(false);
        icon->SetInterval(0);
        icon->resize(IconSize, IconSize);
        icon->SetFrameCount(2);
        icon->SetBitMap(strip);
        icon->SetFrame(0);
        // Presses on the icon reach DoorIconMouseDown() by way of eventFilter().
        icon->installEventFilter(this);
        m_icons[size_t(i)] = icon;

        m_labels[size_t(i)] = MakeMapPointLabel(m_mapPanel, QStringLiteral("DoorLabel%1").arg(i + 1), this);
        m_labels[size_t(i)]->setProperty("tag", 99);
    }
}

void FloorPlanView::setMapIdText(const QString &text)
{
    // A text not in the list gives index -1, which empties the choice; ShowFloorPlan() then shows
    // the "No Map Installed" label.
    m_mapId->setCurrentIndex(m_mapId->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void FloorPlanView::FillMapChoice()
{
    // Clearing and refilling the box changes its text several times; while this is set,
    // MapIDChange() ignores calls.
    m_mapLoading = true;
    m_mapId->clear();
    QString first;
    for (int i = 0; i <= MapCount; ++i) {
        const QString &id = m_cache[size_t(i)].id;
        if (id.trimmed().isEmpty())
            break;
        m_mapId->addItem(id);
        if (i == 0)
            first = id;
    }
    setMapIdText(first);
    m_currentMap = m_cache[0];
    m_mapLoading = false;
    // The description comes from the table's current row, not from the cache. LoadMapCache()
    // leaves the table on its first row, so the two belong together in that order.
    showDescription();
    ShowFloorPlan();
}

void FloorPlanView::MapIDChange()
{
    if (m_mapLoading)
        return;
    const int position = findPosition(m_mapId->currentText());
    if (position < 0)
        return;
    try {
        // Read from the table, as the cached description is cut to 30 characters. If the read
        // fails, the error is shown and the map still changes.
        m_description->setText(mapDescription(m_cache[size_t(position)].id));
    } catch (const DbfError &error) {
        ShowError(QString::fromUtf8(error.what()), m_mapPanel);
    }
    m_currentMap = m_cache[size_t(position)];
    ShowFloorPlan();
}

void FloorPlanView::DBNavigator1Click()
{
    StationTable &maps = m_station.portalisDB().MapTable;
    // The table already stands on the new row. If its ID is not in the cache, as with a row beyond
    // the first 100 maps, the choice empties and no map is drawn.
    if (maps.isOpen() && maps.hasRecord())
        setMapIdText(maps.fieldByName(QStringLiteral("MAPID")).asString());
    showDescription();
    ShowFloorPlan();
}

QString FloorPlanView::mapDescription(const QString &mapId)
{
    StationTable &maps = m_station.portalisDB().MapTable;
    if (!maps.isOpen())
        return {};
    // The index and the row's ID are kept before the lookup moves the table, so that a form at
    // work on the same table finds it where it was.
    const QString index = maps.indexName();
    const bool stood = maps.hasRecord();
    const QString stoodOn = stood ? maps.fieldByName(QStringLiteral("MAPID")).asString() : QString();
    if (index.compare(kMapIdIndex, Qt::CaseInsensitive) != 0)
        maps.setIndexName(kMapIdIndex);
    const QString text = maps.findKey(mapId) ? maps.fieldByName(QStringLiteral("T_DESC")).asString() : QString();
    // The way back is a search by map ID, so it has to come before the former index is restored.
    if (stood)
        maps.findKey(stoodOn);
    if (index.compare(kMapIdIndex, Qt::CaseInsensitive) != 0)
        maps.setIndexName(index);
    return text;
}

void FloorPlanView::showDescription()
{
    StationTable &maps = m_station.portalisDB().MapTable;
    m_description->setText(
        maps.isOpen() && maps.hasRecord() ? maps.fieldByName(QStringLiteral("T_DESC")).asString() : QString());
}

// Stops the blinking as well as hiding: the same icons serve the next map, where a slot may hold a
// door that is not in alarm. The null tests let this run before CreateDoorIcons().
void FloorPlanView::hideIcons()
{
    for (int i = 0; i < SlotCount; ++i) {
        if (TAnimated *icon = m_icons[size_t(i)]) {
            icon->hide();
            icon->SetInterval(0);
            icon->SetFrame(0);
            icon->SetPlay(false);
        }
        if (QLabel *label = m_labels[size_t(i)])
            label->hide();
    }
}

void FloorPlanView::ShowFloorPlan()
{
    // Icons of a map no longer chosen, or no longer in the table, never stay.
    hideIcons();
    const QString chosen = m_mapId->currentText();
    if (chosen.trimmed().isEmpty()) {
        m_mapImage->clear();
        m_mapImage->hide();
        m_noMap->show();
        return;
    }
    m_mapImage->setPixmap(QPixmap(1, 1));
    m_mapImage->show();
    m_noMap->hide();

    const int position = findPosition(chosen);
    if (position >= 0) {
        m_currentMap = m_cache[size_t(position)];
        const QString file = GetMapFileName(chosen);
        // The picture is a bitmap whatever its extension says.
        QImage picture;
        if (!file.isEmpty() && QFileInfo(file).isFile())
            picture.load(file, "BMP");
        if (!picture.isNull()) {
            m_mapImage->setPixmap(QPixmap::fromImage(picture));
            for (int slot = 1; slot <= SlotCount; ++slot) {
                const MapSlot &s = m_currentMap.doors[size_t(slot - 1)];
                if (s.device.isEmpty())
                    continue;
                // The label gets its text before it is placed. PlaceDoorIcon() sets frame 0 but
                // leaves the interval and play flag alone, so a blink started here goes on.
                SetDeviceLabel(slot, s.device);
                PlaceDoorIcon(slot, s.x, s.y);
            }
            // Picture and icons share one parent; lowering the picture keeps it from covering
            // them.
            m_mapImage->lower();
        } else {
            m_mapImage->hide();
        }
    }

    StationTable &maps = m_station.portalisDB().MapTable;
    if (!maps.isOpen() || maps.recordCount() == 0)
        m_mapImage->hide();
    // isHidden() tells whether the picture itself was hidden. isVisible() would also be false
    // while another page is in front, and would bring this label up over a good picture.
    m_noMap->setVisible(m_mapImage->isHidden());
}

void FloorPlanView::SetDeviceLabel(int slot, const QString &name)
{
    TAnimated *icon = DoorIcon(slot);
    // A blank name must stop here, or it would match the first door entry without a name in the
    // search below.
    const QString wanted = name.trimmed();
    if (!icon || wanted.isEmpty())
        return;
    DoorLabel(slot)->setText(u' ' + name + u' ');
    icon->setToolTip(name);
    // Without the alarm setting the label and tool tip are still set, but the icon stands still
    // even for a door in alarm.
    if (!m_hooks.floorPlanOnAlarm || !m_hooks.floorPlanOnAlarm())
        return;
    const TCommSys &comm = m_station.comm();
    for (int bus = 0; bus < TCommSys::BusSlots; ++bus)
        for (int unit = 0; unit < TCommSys::UnitSlots; ++unit)
            for (int door = 0; door < TCommSys::DoorSlots; ++door) {
                const TDoorNameEntry entry = comm.DoorName(bus, unit, door);
                if (entry.Name.trimmed() != wanted)
                    continue;
                if (entry.AlarmFlag) {
                    icon->SetInterval(m_blinkMs);
                    icon->SetPlay(true);
                }
                // The first door of that name decides, whether in alarm or not; the search does
                // not go on to a namesake.
                return;
            }
}

// Also redraws a slot after the selection changes, since the label's look depends on
// m_selectedIcon at the time of the call. With the text off the label stays hidden, which also
// makes DoorIconDblClick() ignore the icon.
void FloorPlanView::PlaceDoorIcon(int slot, int x, int y)
{
    TAnimated *icon = DoorIcon(slot);
    QLabel *label = DoorLabel(slot);
    if (!icon)
        return;
    icon->hide();
    label->hide();
    icon->move(x, y);

    PlaceDoorLabel(label, x, y, slot == m_selectedIcon, kSelectedBack);

    icon->SetFrame(0);
    icon->show();
    icon->raise();
    if (textOn()) {
        label->show();
        label->raise();
    }
}

bool FloorPlanView::textOn() const
{
    return m_textMsg->text() == Translate(QStringLiteral("Text On"));
}

int FloorPlanView::FindDoorIconIndex(const QObject *widget) const
{
    return SlotOfWidget(m_icons, m_labels, widget);
}

void FloorPlanView::DoorIconMouseDown(QObject *widget)
{
    const int slot = FindDoorIconIndex(widget);
    if (slot == 0)
        return;
    const int previous = m_selectedIcon;
    // Set before either slot is redrawn. With 3 selected and 7 clicked, 7 is stored first, so
    // placing 3 again gives it the plain label and placing 7 the black one.
    m_selectedIcon = slot;
    if (previous != slot && previous >= 1 && previous <= SlotCount) {
        const MapSlot &p = m_currentMap.doors[size_t(previous - 1)];
        PlaceDoorIcon(previous, p.x, p.y);
    }
    const MapSlot &s = m_currentMap.doors[size_t(slot - 1)];
    PlaceDoorIcon(slot, s.x, s.y);
}

void FloorPlanView::DoorIconDblClick()
{
    QLabel *label = DoorLabel(m_selectedIcon);
    // Covers both no selection and labels switched off. Past this test the slot is 1 to 20, so the
    // index below is in range.
    if (!label || label->isHidden())
        return;
    // A copy, because the current map may change while the box or form below is open.
    const QString name = m_currentMap.doors[size_t(m_selectedIcon - 1)].device;
    bool exists = false;
    try {
        exists = m_station.portalisDB().DoorNameExists(name);
    } catch (const DbfError &) {
        // A failed lookup counts as an unknown door and gets the same message.
        exists = false;
    }
    if (!exists) {
        ShowError(QStringLiteral("No record found!"), m_mapPanel);
        return;
    }
    if (!m_hooks.doorOperationsEnabled || !m_hooks.doorOperationsEnabled())
        return;
    OpenRegisteredFor(QStringLiteral("TfrmDoorOp"), m_mapPanel->window(), name);
    // The form may have changed door names, so they are loaded again before the list is shown and
    // before icons next look up their alarm flags by name.
    m_station.comm().LoadDoorNames();
    if (m_hooks.showDoorList)
        m_hooks.showDoorList();
}

void FloorPlanView::TextMsgClick()
{
    if (!m_hooks.pageShown || !m_hooks.pageShown())
        return;
    const bool on = !textOn();
    // The caption has to change before ShowFloorPlan(), which reads it through textOn() to decide
    // on the labels. The new state is saved at once.
    m_textMsg->setText(Translate(QLatin1String(on ? "Text On" : "Text Off")));
    IniFile &settings = m_station.settings();
    settings.writeBool(QStringLiteral("Main"), QStringLiteral("TextOn"), on);
    settings.save();
    ShowFloorPlan();
}

bool FloorPlanView::ShowDoorMap(const QString &doorName)
{
    const QString map = FindMapOfDevice(doorName);
    if (map.trimmed().isEmpty())
        return false;
    // Setting the choice draws nothing by itself, so MapIDChange() is called directly. For a door
    // on no map the page keeps the map it has.
    setMapIdText(map);
    MapIDChange();
    return true;
}

bool FloorPlanView::eventFilter(QObject *watched, QEvent *event)
{
    // Qt sends a double click in place of the second press, so the slot is selected here too
    // before the door opens. Any mouse button counts, and returning true keeps the event from the
    // icon or label.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        if (FindDoorIconIndex(watched) != 0) {
            DoorIconMouseDown(watched);
            if (event->type() == QEvent::MouseButtonDblClick)
                DoorIconDblClick();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
