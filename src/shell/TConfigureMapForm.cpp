#include "shell/TConfigureMapForm.h"

#include "dbase/DbfError.h"
#include "shell/MapDrawing.h"
#include "shell/TGetFloorPlanForm.h"
#include "shell/TGetTagTextForm.h"
#include "shell/TSaveMapDataForm.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/Translate.h"
#include "ui/OpenerRegistry.h"
#include "ui/RadioGroup.h"
#include "ui/TableGrid.h"
#include "ui/TableGridModel.h"
#include "ui/TfrmFindRec.h"
#include "ui/TfrmSelRepOpt.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

// The resources of a static library are registered by hand.
static void initShellResources()
{
    Q_INIT_RESOURCE(shell);
}

namespace {

const QString kDoorStrip = QStringLiteral(":/bitmaps/Door.bmp");
const QString kMapIdIndex = QStringLiteral("I_MAPID");
const QString kDescIndex = QStringLiteral("I_DESC");
const QString kDoorPicker = QStringLiteral("TfrmSltDrData");
constexpr int kIdLength = 12;
constexpr int kDescriptionLength = 40;
constexpr int kPointSize = 16;
// The selected point's label stands on red.
const QColor kSelectedBack { 255, 0, 0 };

} // namespace

TConfigureMapForm::TConfigureMapForm(Station &station, QWidget *owner)
    : PromptDialog(owner, MaximizableFrame)
    , m_station(station)
{
    initShellResources();
    setObjectName(QStringLiteral("ConfigureMapForm"));
    setWindowTitle(QStringLiteral("Floor Plan Setting"));
    BaseCaption = windowTitle();
    buildForm();

    // The door bitmap, then the 20 points and their labels, hidden.
    m_doorBitmap = QImage(kDoorStrip, "BMP");
    for (int i = 0; i < mappoints::SlotCount; ++i) {
        auto *point = new QLabel(m_mapPanel);
        point->setObjectName(QStringLiteral("PointImage%1").arg(i + 1));
        point->resize(kPointSize, kPointSize);
        point->hide();
        point->installEventFilter(this);
        m_points[size_t(i)] = point;

        auto *label = new QLabel(m_mapPanel);
        label->setObjectName(QStringLiteral("PointLabel%1").arg(i + 1));
        label->setProperty("tag", 99);
        label->hide();
        label->installEventFilter(this);
        m_labels[size_t(i)] = label;
    }
    ShowMap();
}

TConfigureMapForm::~TConfigureMapForm()
{
    m_dbgMap->setTable(nullptr);
}

QPushButton *TConfigureMapForm::makeButton(QWidget *parent, const char *name, const char *text)
{
    auto *button = new QPushButton(QLatin1String(text), parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

void TConfigureMapForm::buildForm()
{
    m_pnlTopBar = new QFrame(this);
    m_pnlTopBar->setObjectName(QStringLiteral("pnlTopBar"));
    m_pnlTopBar->setFrameShape(QFrame::Panel);
    m_pnlTopBar->setFrameShadow(QFrame::Raised);
    auto *bar = new QHBoxLayout(m_pnlTopBar);
    m_bbnClose = makeButton(m_pnlTopBar, "bbnClose", "&Close");
    m_bbnClose->setDefault(true);
    m_bbnAdd = makeButton(m_pnlTopBar, "bbnAdd", "&Add");
    m_bbnDel = makeButton(m_pnlTopBar, "bbnDel", "&Delete");
    m_bbnMod = makeButton(m_pnlTopBar, "bbnMod", "&Modify");
    m_bbnRep = makeButton(m_pnlTopBar, "bbnRep", "&Report");
    m_bbnFind = makeButton(m_pnlTopBar, "bbnFind", "&Find");
    for (QPushButton *button : { m_bbnClose, m_bbnAdd, m_bbnDel, m_bbnMod, m_bbnRep, m_bbnFind })
        bar->addWidget(button);
    bar->addStretch(1);
    connect(m_bbnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_bbnAdd, &QPushButton::clicked, this, &TConfigureMapForm::bbnAddClick);
    connect(m_bbnDel, &QPushButton::clicked, this, &TConfigureMapForm::bbnDelClick);
    connect(m_bbnMod, &QPushButton::clicked, this, &TConfigureMapForm::bbnModClick);
    connect(m_bbnRep, &QPushButton::clicked, this, &TConfigureMapForm::bbnRepClick);
    connect(m_bbnFind, &QPushButton::clicked, this, &TConfigureMapForm::bbnFindClick);

    m_dbgMap = new TableGrid(this);
    m_dbgMap->setObjectName(QStringLiteral("dbgMap"));
    m_dbgMap->gridModel()->setColumns({ { QStringLiteral("MAPID"), QStringLiteral("Tag Name") },
        { QStringLiteral("T_DESC"), QStringLiteral("Description") } });
    m_dbgMap->horizontalHeader()->setStretchLastSection(true);
    m_dbgMap->installEventFilter(this);
    connect(m_dbgMap, &TableGrid::rowMoved, this, &TConfigureMapForm::dscMapDataChange);
    connect(m_dbgMap, &QTableView::doubleClicked, this, &TConfigureMapForm::dbgMapDblClick);

    m_dbnMap = MakeMapNavigator(
        this, QStringLiteral("dbnMap"),
        [this](void (DbfTable::*move)()) {
            if (!maps().isOpen())
                return;
            try {
                // The move starts from the map shown.
                backToHeldMap();
                (maps().*move)();
            } catch (const DbfError &error) {
                ShowError(error.message(), this);
            }
            m_dbgMap->followTable();
            dscMapDataChange();
        },
        true);

    m_getMapButton = makeButton(this, "GetMapButton", "&Load Floor Plan");
    m_saveButton = makeButton(this, "SaveButton", "Save Floor &Plan");
    m_deleteDeviceButton = makeButton(this, "DeleteDeviceButton", "R&emove Door");
    m_addDoorButton = makeButton(this, "AddDoorButton", "I&nsert Door");
    connect(m_getMapButton, &QPushButton::clicked, this, &TConfigureMapForm::GetMapButtonClick);
    connect(m_saveButton, &QPushButton::clicked, this, &TConfigureMapForm::SaveButtonClick);
    connect(m_deleteDeviceButton, &QPushButton::clicked, this, &TConfigureMapForm::DeleteDeviceButtonClick);
    connect(m_addDoorButton, &QPushButton::clicked, this, &TConfigureMapForm::AddDoorButtonClick);

    m_xyPanel = new QLabel(QStringLiteral("(x,y)=(0,0)"), this);
    m_xyPanel->setObjectName(QStringLiteral("XYPanel"));
    m_xyPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_xyPanel->setProperty("tag", 99);

    m_scrollBox = new QScrollArea(this);
    m_scrollBox->setObjectName(QStringLiteral("ScrollBox1"));
    m_mapPanel = new QWidget;
    m_mapPanel->setObjectName(QStringLiteral("MapPanel"));
    m_mapImage = new QLabel(m_mapPanel);
    m_mapImage->setObjectName(QStringLiteral("MapImage"));
    m_mapImage->move(0, 0);
    m_mapImage->setMouseTracking(true);
    m_mapImage->installEventFilter(this);
    m_mapPanel->resize(1, 1);
    m_scrollBox->setWidget(m_mapPanel);

    auto *side = new QVBoxLayout;
    side->addWidget(m_dbgMap, 1);
    side->addWidget(m_dbnMap);
    for (QPushButton *button : { m_getMapButton, m_saveButton, m_deleteDeviceButton, m_addDoorButton })
        side->addWidget(button);
    side->addWidget(m_xyPanel);

    auto *body = new QHBoxLayout;
    body->addLayout(side, 1);
    body->addWidget(m_scrollBox, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pnlTopBar);
    layout->addLayout(body, 1);
    resize(1060, 560);
}

QLabel *TConfigureMapForm::PointImage(int slot) const
{
    return slot >= 1 && slot <= mappoints::SlotCount ? m_points[size_t(slot - 1)] : nullptr;
}

QLabel *TConfigureMapForm::PointLabel(int slot) const
{
    return slot >= 1 && slot <= mappoints::SlotCount ? m_labels[size_t(slot - 1)] : nullptr;
}

StationTable &TConfigureMapForm::maps() const
{
    return m_station.portalisDB().MapTable;
}

bool TConfigureMapForm::tableEmpty() const
{
    const StationTable &t = maps();
    return !t.isOpen() || !t.hasRecord();
}

QString TConfigureMapForm::currentMapId() const
{
    return tableEmpty() ? QString() : maps().fieldByName(QStringLiteral("MAPID")).asString();
}

bool TConfigureMapForm::backToHeldMap()
{
    StationTable &t = maps();
    if (!m_holding || !t.isOpen())
        return false;
    if (t.indexName().compare(kMapIdIndex, Qt::CaseInsensitive) != 0)
        t.setIndex(kMapIdIndex);
    return t.findKey(m_heldMapId);
}

bool TConfigureMapForm::findHeldMap()
{
    try {
        if (backToHeldMap())
            return true;
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return false;
    }
    ShowMessageBox(ProductName(), { QStringLiteral("No record found!"), recordLine(m_heldMapId) }, 1, this);
    return false;
}

QString TConfigureMapForm::GetMapFileName(const QString &mapId) const
{
    if (!mappoints::isPlainMapId(mapId))
        return {};
    return m_station.filePath(QStringLiteral("FLOORPLAN/") + mapId + QStringLiteral(".CDM"));
}

QString TConfigureMapForm::recordLine(const QString &mapId)
{
    return Translate(QStringLiteral("Record :")) + u'(' + mapId + u')';
}

TSaveMapDataForm &TConfigureMapForm::writer()
{
    if (TSaveMapDataForm *runWide = TSaveMapDataForm::of(m_station))
        return *runWide;
    if (!m_ownWriter)
        m_ownWriter = new TSaveMapDataForm(this);
    return *m_ownWriter;
}

// ---------------------------------------------------------------- showing

void TConfigureMapForm::FormShow()
{
    BaseCaption = Translate(QStringLiteral("Floor Plan Setting"));
    setWindowTitle(BaseCaption);
    StationTable &t = maps();
    try {
        if (!t.isOpen())
            m_station.portalisDB().OpenMapTable();
        m_dbgMap->setTable(&t);
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    toFirstRow();
    PromptDialog::FormShow();
    FormActivate();
}

void TConfigureMapForm::FormActivate()
{
    const QChar right = ItemRight(2, 3, 1);
    m_bbnAdd->setEnabled(HasAccessRight(u'A', right));
    m_bbnMod->setEnabled(HasAccessRight(u'M', right));
    m_bbnDel->setEnabled(HasAccessRight(u'D', right));
    m_bbnRep->setEnabled(HasAccessRight(u'P', right));
    const bool picture = m_bbnAdd->isEnabled() || m_bbnMod->isEnabled();
    m_getMapButton->setEnabled(picture);
    m_saveButton->setEnabled(picture);
    m_deleteDeviceButton->setEnabled(picture);
    // Doors are chosen in the door picker; without it none can be inserted.
    m_addDoorButton->setEnabled(picture && OpenerRegistered(kDoorPicker));
}

void TConfigureMapForm::reloadGrid()
{
    try {
        m_dbgMap->reload();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
}

void TConfigureMapForm::toFirstRow()
{
    StationTable &t = maps();
    if (t.isOpen()) {
        try {
            if (t.indexName().compare(kMapIdIndex, Qt::CaseInsensitive) != 0)
                t.setIndex(kMapIdIndex);
            m_dbgMap->reload();
            t.first();
        } catch (const DbfError &error) {
            ShowError(error.message(), this);
        }
    }
    m_dbgMap->followTable();
    dscMapDataChange();
}

void TConfigureMapForm::dscMapDataChange()
{
    // The form moved the table: the row it stands on is the map chosen.
    m_holding = !tableEmpty();
    m_heldMapId = currentMapId();
    try {
        m_record = mappoints::ReadMapRecord(maps());
    } catch (const DbfError &error) {
        m_record = MapRecord {};
        ShowError(error.message(), this);
    }
    ShowMap();
}

void TConfigureMapForm::setPicture(const QImage &picture)
{
    m_picture = picture;
    if (m_picture.isNull()) {
        m_mapImage->setPixmap(QPixmap(1, 1));
        m_mapImage->resize(1, 1);
        m_mapPanel->resize(1, 1);
    } else {
        m_mapImage->setPixmap(QPixmap::fromImage(m_picture));
        m_mapImage->resize(m_picture.size());
        // The scroll ranges follow the picture.
        m_mapPanel->resize(m_picture.size());
    }
}

void TConfigureMapForm::hidePoints()
{
    for (int i = 0; i < mappoints::SlotCount; ++i) {
        m_points[size_t(i)]->hide();
        m_labels[size_t(i)]->hide();
    }
}

void TConfigureMapForm::ShowMap()
{
    // The point writer is at work, or the points are not made yet.
    if (m_saving || !m_points[0])
        return;
    setPicture(QImage());
    m_mapImage->show();
    try {
        if (m_holding && !backToHeldMap()) {
            hidePoints();
            return;
        }
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return;
    }
    const QString mapId = currentMapId();
    if (mapId.isEmpty()) {
        hidePoints();
        return;
    }
    try {
        m_record = mappoints::ReadMapRecord(maps());
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return;
    }
    const QString file = GetMapFileName(mapId);
    hidePoints();
    // The picture is a bitmap whatever its extension says.
    QImage picture;
    if (!file.isEmpty() && QFileInfo(file).isFile())
        picture.load(file, "BMP");
    if (picture.isNull()) {
        if (!m_pictureLoaded)
            m_mapImage->hide();
        return;
    }
    setPicture(picture);
    for (int slot = 1; slot <= mappoints::SlotCount; ++slot) {
        const MapSlot &s = m_record.doors[size_t(slot - 1)];
        if (s.device.trimmed().isEmpty())
            continue;
        SetPointLabel(slot, s.device);
        PlacePoint(slot, s.x, s.y);
    }
    m_mapImage->lower();
}

void TConfigureMapForm::SetPointLabel(int slot, const QString &name)
{
    QLabel *point = PointImage(slot);
    if (!point || name.trimmed().isEmpty())
        return;
    // The bitmap's first frame.
    point->resize(kPointSize, kPointSize);
    point->setPixmap(QPixmap::fromImage(m_doorBitmap.copy(0, 0, kPointSize, kPointSize)));
    PointLabel(slot)->setText(u' ' + name + u' ');
}

void TConfigureMapForm::PlacePoint(int slot, int x, int y)
{
    QLabel *point = PointImage(slot);
    QLabel *label = PointLabel(slot);
    if (!point)
        return;
    point->hide();
    label->hide();
    point->move(x, y);
    PlaceDoorLabel(label, x, y, slot == m_selectedPoint, kSelectedBack);
    point->show();
    point->raise();
    label->show();
    label->raise();
}

int TConfigureMapForm::FindPointIndex(const QObject *widget) const
{
    for (int i = 0; i < mappoints::SlotCount; ++i)
        if (widget && (widget == m_points[size_t(i)] || widget == m_labels[size_t(i)]))
            return i + 1;
    return 0;
}

// ---------------------------------------------------------------- points

void TConfigureMapForm::SaveMapPoint(const MapRecord &record, int slot)
{
    m_saving = true;
    try {
        writer().SaveMapPoints(maps(), record, slot);
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    m_saving = false;
}

void TConfigureMapForm::PointMouseDown(QObject *widget, QPoint at)
{
    const int slot = FindPointIndex(widget);
    if (slot == 0)
        return;
    m_dragging = true;
    const int previous = m_selectedPoint;
    m_selectedPoint = slot;
    if (previous != slot && previous >= 1 && previous <= mappoints::SlotCount) {
        const MapSlot &p = m_record.doors[size_t(previous - 1)];
        PlacePoint(previous, p.x, p.y);
    }
    m_dragOrigin = at;
    const MapSlot &s = m_record.doors[size_t(slot - 1)];
    PlacePoint(slot, s.x, s.y);
    setCursor(Qt::ClosedHandCursor);
}

void TConfigureMapForm::PointMouseMove(QPoint at)
{
    if (!m_dragging || m_selectedPoint < 1 || m_selectedPoint > mappoints::SlotCount)
        return;
    MapSlot &s = m_record.doors[size_t(m_selectedPoint - 1)];
    const QPoint moved(s.x + at.x() - m_dragOrigin.x(), s.y + at.y() - m_dragOrigin.y());
    // Past an edge the point stays, and the move starts again from the mouse.
    m_dragOrigin = at;
    if (!mappoints::boxInside(moved, m_picture.isNull() ? QSize() : m_picture.size()))
        return;
    s.x = moved.x();
    s.y = moved.y();
    PlacePoint(m_selectedPoint, s.x, s.y);
}

void TConfigureMapForm::PointMouseUp(QPoint at)
{
    if (!m_dragging)
        return;
    // The release place counts only when the point's box stays on the picture.
    PointMouseMove(at);
    m_dragging = false;
    unsetCursor();
    if (m_selectedPoint < 1 || m_selectedPoint > mappoints::SlotCount)
        return;
    const MapSlot &s = m_record.doors[size_t(m_selectedPoint - 1)];
    PlacePoint(m_selectedPoint, s.x, s.y);
    SaveMapPoint(m_record, m_selectedPoint);
}

void TConfigureMapForm::AddDoorButtonClick()
{
    StationTable &doors = m_station.portalisDB().DoorTable;
    try {
        if (!doors.isOpen())
            m_station.portalisDB().OpenDoorTable();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return;
    }
    if (!doors.isOpen() || doors.recordCount() == 0) {
        ShowError(QStringLiteral("No record found!"), this);
        return;
    }
    if (tableEmpty() || !findHeldMap())
        return;
    try {
        m_record = mappoints::ReadMapRecord(maps());
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return;
    }
    const int slot = mappoints::firstFreeSlot(m_record);
    if (slot == 0) {
        ShowError(
            Translate(QStringLiteral("Map point limit exceeded")) + QStringLiteral(" (%1)").arg(mappoints::SlotCount),
            this);
        return;
    }
    if (!OpenRegistered(kDoorPicker, this))
        return;
    QString door;
    try {
        if (doors.hasRecord())
            door = doors.fieldByName(QStringLiteral("T_NAME")).asString();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return;
    }
    if (door.trimmed().isEmpty())
        return;
    if (mappoints::slotOfDevice(m_record, door) != 0) {
        ShowMessageBox(ProductName(),
            { QStringLiteral("Record already existed!"),
                Translate(QStringLiteral("Record :")) + QStringLiteral(" (") + door + u')' },
            1, this);
        return;
    }
    MapSlot &s = m_record.doors[size_t(slot - 1)];
    const QPoint place = mappoints::insertPosition(slot, m_picture.isNull() ? QSize() : m_picture.size());
    s.device = door;
    s.x = place.x();
    s.y = place.y();
    s.t = 1;
    SaveMapPoint(m_record, slot);
    m_selectedPoint = slot;
    ShowMap();
}

void TConfigureMapForm::DeleteDeviceButtonClick()
{
    if (tableEmpty() || !findHeldMap())
        return;
    try {
        m_record = mappoints::ReadMapRecord(maps());
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return;
    }
    if (m_selectedPoint < 1 || m_selectedPoint > mappoints::SlotCount) {
        ShowError(QStringLiteral("No point has been selected!"), this);
        return;
    }
    MapSlot &s = m_record.doors[size_t(m_selectedPoint - 1)];
    if (s.device.trimmed().isEmpty())
        return;
    if (AskYesNo(
            ProductName(), { QStringLiteral("Confirm to remove this point from the floor plan?"), s.device }, 0, this)
        != mrYes)
        return;
    s = MapSlot {};
    SaveMapPoint(m_record, m_selectedPoint);
    m_selectedPoint = 0;
    ShowMap();
}

// ---------------------------------------------------------------- maps

void TConfigureMapForm::bbnAddClick()
{
    TGetTagTextForm dialog(this);
    dialog.setWindowTitle(BaseCaption + QStringLiteral(" - ") + Translate(QStringLiteral("Add")));
    dialog.TagName()->setMaxLength(kIdLength);
    dialog.Description()->setMaxLength(kDescriptionLength);
    dialog.TagName()->clear();
    dialog.Description()->clear();
    StationTable &t = maps();
    for (;;) {
        dialog.TagName()->setFocus();
        if (dialog.exec() != QDialog::Accepted)
            return;
        const QString name = dialog.TagName()->text().trimmed();
        if (name.isEmpty()) {
            ShowError(QStringLiteral("Invalid blank data entry!"), this);
            continue;
        }
        // The ID names the map's picture file: nothing but a plain name.
        if (!mappoints::isPlainMapId(name)) {
            ShowError(QStringLiteral("Invalid data entry!"), this);
            continue;
        }
        try {
            if (t.indexName().compare(kMapIdIndex, Qt::CaseInsensitive) != 0)
                t.setIndex(kMapIdIndex);
            if (t.findKey(name)) {
                ShowError(
                    Translate(QStringLiteral("Record already existed!")) + QStringLiteral(" (") + name + u')', this);
                continue;
            }
            t.append();
            t.fieldByName(QStringLiteral("MAPID")).setAsString(name);
            t.fieldByName(QStringLiteral("T_DESC")).setAsString(dialog.Description()->text());
            t.post();
        } catch (const DbfError &error) {
            if (t.isOpen() && t.state() != DbfTable::Browse)
                t.cancel();
            ShowError(error.message(), this);
            return;
        }
        break;
    }
    m_mapImage->hide();
    reloadGrid();
    m_dbgMap->followTable();
    dscMapDataChange();
}

void TConfigureMapForm::bbnModClick()
{
    if (tableEmpty() || !findHeldMap())
        return;
    StationTable &t = maps();
    TGetTagTextForm dialog(this);
    dialog.setWindowTitle(BaseCaption + QStringLiteral(" - ") + Translate(QStringLiteral("Modify")));
    dialog.TagName()->setMaxLength(kIdLength);
    dialog.Description()->setMaxLength(kDescriptionLength);
    try {
        dialog.TagName()->setText(t.fieldByName(QStringLiteral("MAPID")).asString());
        dialog.Description()->setText(t.fieldByName(QStringLiteral("T_DESC")).asString());
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return;
    }
    dialog.TagName()->setEnabled(false);
    dialog.Description()->setFocus();
    if (dialog.exec() != QDialog::Accepted || !findHeldMap())
        return;
    try {
        t.edit();
        t.fieldByName(QStringLiteral("T_DESC")).setAsString(dialog.Description()->text());
        t.post();
    } catch (const DbfError &error) {
        if (t.isOpen() && t.state() != DbfTable::Browse)
            t.cancel();
        ShowError(error.message(), this);
    }
    toFirstRow();
}

void TConfigureMapForm::dbgMapDblClick()
{
    if (m_bbnMod->isEnabled())
        bbnModClick();
}

void TConfigureMapForm::bbnDelClick()
{
    if (tableEmpty() || !findHeldMap())
        return;
    const QString mapId = currentMapId();
    if (AskYesNo(ProductName(), { QStringLiteral("Confirm to delete this record?"), recordLine(mapId) }, 0, this)
        != mrYes)
        return;
    if (!findHeldMap()) {
        toFirstRow();
        return;
    }
    try {
        maps().remove();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        toFirstRow();
        return;
    }
    m_station.portalisDB().PackMapTable();
    // Only a plain ID has a picture file; no other name reaches the disk.
    const QString file = GetMapFileName(mapId);
    if (!file.isEmpty() && QFileInfo(file).isFile())
        QFile::remove(file);
    m_selectedPoint = 0;
    toFirstRow();
}

void TConfigureMapForm::SaveButtonClick()
{
    if (tableEmpty() || !findHeldMap())
        return;
    const QString mapId = currentMapId();
    const QString file = GetMapFileName(mapId);
    if (file.isEmpty()) {
        ShowError(QStringLiteral("Invalid data entry!"), this);
        return;
    }
    if (m_picture.isNull()) {
        ShowError(QStringLiteral("No floor plan defined!"), this);
        return;
    }
    if (AskYesNo(ProductName(), { QStringLiteral("Confirm to save this record?"), recordLine(mapId) }, 3, this) != mrYes
        || !findHeldMap())
        return;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || !m_picture.save(&out, "BMP") || !out.commit()) {
        ShowError(out.errorString(), this);
        return;
    }
    ShowMap();
}

void TConfigureMapForm::GetMapButtonClick()
{
    if (tableEmpty() || !findHeldMap())
        return;
    TGetFloorPlanForm dialog(this);
    dialog.setWindowTitle(BaseCaption + QStringLiteral(" - ") + Translate(QStringLiteral("Load Floor Plan")));
    if (!m_picture.isNull())
        dialog.setPicture(m_picture);
    m_pictureLoaded = false;
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_pictureLoaded = true;
    if (dialog.picture().isNull()) {
        ShowError(QStringLiteral("No floor plan defined!"), this);
        m_pictureLoaded = false;
    } else if (!m_picture.isNull()) {
        if (AskYesNo(ProductName(), { QStringLiteral("Confirm to clear current floor plan?"), QString() }, 3, this)
            == mrYes)
            setPicture(QImage());
        else
            m_pictureLoaded = false;
    }
    if (!m_pictureLoaded)
        return;
    QRect area;
    if (!dialog.GetSelectedArea(area)) {
        ShowError(QStringLiteral("No floor plan defined!"), this);
        return;
    }
    hidePoints();
    setPicture(dialog.picture().copy(area).convertToFormat(QImage::Format_RGB32));
    m_mapImage->show();
    m_mapImage->lower();
    SaveButtonClick();
}

// ---------------------------------------------------------------- report and find

void TConfigureMapForm::bbnRepClick()
{
    if (tableEmpty()) {
        ShowError(QStringLiteral("No record found!"), this);
        return;
    }
    if (!findHeldMap())
        return;
    StationTable &t = maps();
    {
        TfrmSelRepOpt dialog(m_station.portalisDB().qryWork, this);
        dialog.setWindowTitle(BaseCaption + QStringLiteral(" - ") + Translate(QStringLiteral("Report")));
        try {
            const QString nameField = t.fieldDef(0).name;
            const QString descField = t.fieldDef(1).name;
            dialog.ledFrName()->setText(t.fieldByName(nameField).asString());
            dialog.ledToName()->setText(t.fieldByName(nameField).asString());
            dialog.ledFrDesc()->setText(t.fieldByName(descField).asString());
            dialog.ledToDesc()->setText(t.fieldByName(descField).asString());
            dialog.DatabaseName = t.fileFolder();
            dialog.ReportTableName = t.fileName();
            dialog.NameFieldName = nameField;
            dialog.DescFieldName = descField;
        } catch (const DbfError &error) {
            ShowError(error.message(), this);
            return;
        }
        dialog.NameColumnTitle = QStringLiteral("Map ID");
        dialog.DescColumnTitle = QStringLiteral("Description");
        dialog.exec();
    }
    toFirstRow();
}

void TConfigureMapForm::bbnFindClick()
{
    if (tableEmpty()) {
        ShowError(QStringLiteral("No record found!"), this);
        return;
    }
    TfrmFindRec dialog(this);
    dialog.setWindowTitle(BaseCaption + QStringLiteral(" - ") + Translate(QStringLiteral("Find")));
    dialog.edtName()->clear();
    dialog.edtDesc()->clear();
    if (dialog.exec() != QDialog::Accepted)
        return;
    const bool byDesc = dialog.rdgSelect()->itemIndex() == 1;
    const QString text = byDesc ? dialog.edtDesc()->text() : dialog.edtName()->text();
    StationTable &t = maps();
    m_dbgMap->setUpdatesEnabled(false);
    try {
        t.setIndex(byDesc ? kDescIndex : kMapIdIndex);
        if (!t.findKey(text)) {
            ShowError(QStringLiteral("No record found!"), this);
            t.findNearest(text);
        }
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    try {
        // The row found stays current.
        t.setIndex(kMapIdIndex);
        m_dbgMap->reload();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    m_dbgMap->setUpdatesEnabled(true);
    m_dbgMap->followTable();
    dscMapDataChange();
}

// ---------------------------------------------------------------- events

bool TConfigureMapForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_mapImage && event->type() == QEvent::MouseMove) {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        m_xyPanel->setText(QString::asprintf("(x,y)=(%d,%d)", at.x(), at.y()));
        return false;
    }
    if (watched == m_dbgMap && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            dbgMapDblClick();
            return true;
        }
        return false;
    }
    if (FindPointIndex(watched) != 0) {
        auto *widget = static_cast<QWidget *>(watched);
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton)
                PointMouseDown(watched, widget->mapToParent(mouse->position().toPoint()));
            return true;
        }
        case QEvent::MouseMove:
            PointMouseMove(widget->mapToParent(static_cast<QMouseEvent *>(event)->position().toPoint()));
            return true;
        case QEvent::MouseButtonRelease: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton)
                PointMouseUp(widget->mapToParent(mouse->position().toPoint()));
            return true;
        }
        default:
            break;
        }
    }
    return PromptDialog::eventFilter(watched, event);
}
