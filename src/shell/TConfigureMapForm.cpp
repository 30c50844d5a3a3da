/*
 * Lets the operator edit floor plans: a grid of maps on one side, the chosen map's picture with
 * its door points on the other. A change of row goes through dscMapDataChange, which has m_setting
 * hold the row and ShowMap draw it. Mouse events on the points arrive in eventFilter and become
 * press, drag and release; the release writes the moved slot through SaveMapPoint. Commands that
 * change the table or the picture hand the work to m_setting and then redraw from what is stored.
 * While m_saving is set, ShowMap does nothing.
 */
#include "shell/TConfigureMapForm.h"

#include "dbase/DbfError.h"
#include "kit/SetupReport.h"
#include "shell/MapDrawing.h"
#include "shell/TGetFloorPlanForm.h"
#include "shell/TGetTagTextForm.h"
#include "shell/TSaveMapDataForm.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/Translate.h"
#include "ui/OpenerRegistry.h"
#include "ui/RadioGroup.h"
#include "ui/TableGrid.h"
#include "ui/TableGridModel.h"
#include "ui/TfrmFindRec.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The key of the door picker in the opener registry. FormActivate asks whether it is registered
// and AddDoorButtonClick opens it, so both must use the same key.
const QString kDoorPicker = QStringLiteral("TfrmSltDrData");
constexpr int kIdLength = 12;
constexpr int kDescriptionLength = 40;

} // namespace

TConfigureMapForm::TConfigureMapForm(Station &station, QWidget *owner)
    : PromptDialog(owner, MaximizableFrame)
    , m_station(station)
    , m_setting(station, this)
{
    setObjectName(QStringLiteral("ConfigureMapForm"));
    setWindowTitle(QStringLiteral("Floor Plan Setting"));
    BaseCaption = windowTitle();
    buildForm();

    // The points are made on the map panel, so buildForm has to run first; until they exist
    // ShowMap returns at once. The map table is opened later, in FormShow.
    m_mapPoints = std::make_unique<MapPoints>(m_mapPanel, this);
    ShowMap();
}

TConfigureMapForm::~TConfigureMapForm()
{
    // The grid is a child widget, deleted by the base class after the members, m_setting among
    // them, are gone. Detaching it here keeps it from holding a table it reached through
    // m_setting.
    m_dbgMap->setTable(nullptr);
}

template<typename Slot>
QPushButton *TConfigureMapForm::makeButton(QWidget *parent, const char *name, const char *text, Slot click)
{
    auto *button = new QPushButton(QLatin1String(text), parent);
    button->setObjectName(QLatin1String(name));
    // A push button in a dialog is auto-default unless told otherwise, and Enter would then press
    // whichever one has the focus. With this off, only Close is made the default, in buildForm.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, click);
    return button;
}

void TConfigureMapForm::buildForm()
{
    m_pnlTopBar = new QFrame(this);
    m_pnlTopBar->setObjectName(QStringLiteral("pnlTopBar"));
    m_pnlTopBar->setFrameShape(QFrame::Panel);
    m_pnlTopBar->setFrameShadow(QFrame::Raised);
    auto *bar = new QHBoxLayout(m_pnlTopBar);
    m_bbnClose = makeButton(m_pnlTopBar, "bbnClose", "&Close", &QDialog::accept);
    m_bbnClose->setDefault(true);
    m_bbnAdd = makeButton(m_pnlTopBar, "bbnAdd", "&Add", &TConfigureMapForm::bbnAddClick);
    m_bbnDel = makeButton(m_pnlTopBar, "bbnDel", "&Delete", &TConfigureMapForm::bbnDelClick);
    m_bbnMod = makeButton(m_pnlTopBar, "bbnMod", "&Modify", &TConfigureMapForm::bbnModClick);
    m_bbnRep = makeButton(m_pnlTopBar, "bbnRep", "&Report", &TConfigureMapForm::bbnRepClick);
    m_bbnFind = makeButton(m_pnlTopBar, "bbnFind", "&Find", &TConfigureMapForm::bbnFindClick);
    for (QPushButton *button : { m_bbnClose, m_bbnAdd, m_bbnDel, m_bbnMod, m_bbnRep, m_bbnFind })
        bar->addWidget(button);
    bar->addStretch(1);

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
            // The navigator hands over the table move to make. When m_setting reports that it was
            // not made, the grid and the map stay as they are; otherwise the grid is brought to
            // the table's new row before the map is drawn.
            if (!m_setting.moveFromHeld(move))
                return;
            m_dbgMap->followTable();
            dscMapDataChange();
        },
        true);

    m_getMapButton = makeButton(this, "GetMapButton", "&Load Floor Plan", &TConfigureMapForm::GetMapButtonClick);
    m_saveButton = makeButton(this, "SaveButton", "Save Floor &Plan", &TConfigureMapForm::SaveButtonClick);
    m_deleteDeviceButton
        = makeButton(this, "DeleteDeviceButton", "R&emove Door", &TConfigureMapForm::DeleteDeviceButtonClick);
    m_addDoorButton = makeButton(this, "AddDoorButton", "I&nsert Door", &TConfigureMapForm::AddDoorButtonClick);

    m_xyPanel = new QLabel(QStringLiteral("(x,y)=(0,0)"), this);
    m_xyPanel->setObjectName(QStringLiteral("XYPanel"));
    m_xyPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_xyPanel->setProperty("tag", 99);

    const ScrolledMap map = MakeScrolledMap(this);
    m_scrollBox = map.scrollBox;
    m_mapPanel = map.panel;
    m_mapImage = map.image;
    // Without tracking, move events come only while a button is held, and the coordinate line
    // would not follow the bare pointer.
    m_mapImage->setMouseTracking(true);
    m_mapImage->installEventFilter(this);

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

TSaveMapDataForm &TConfigureMapForm::writer()
{
    // The station's shared writer is preferred. Failing that, one is made at the first need and
    // kept for later calls; as a child of the form it is deleted with it.
    if (TSaveMapDataForm *runWide = TSaveMapDataForm::of(m_station))
        return *runWide;
    if (!m_ownWriter)
        m_ownWriter = new TSaveMapDataForm(this);
    return *m_ownWriter;
}

// ---------------------------------------------------------------- showing

void TConfigureMapForm::FormShow()
{
    // The constructor stored the untranslated caption; the dialogs opened from here build their
    // titles on this one.
    BaseCaption = Translate(QStringLiteral("Floor Plan Setting"));
    setWindowTitle(BaseCaption);
    try {
        m_setting.openTable();
        m_dbgMap->setTable(&m_setting.maps());
    } catch (const DbfError &error) {
        // A table that cannot be opened is reported and the form still appears; toFirstRow then
        // skips the table work, since it asks isOpen first.
        ShowError(error.message(), this);
    }
    toFirstRow();
    PromptDialog::FormShow();
    FormActivate();
}

void TConfigureMapForm::FormActivate()
{
    // MapSetting decides which commands are on; the form only adds whether a door picker is
    // registered. Loading, saving and removing a door share the one picture flag.
    const MapSetting::Buttons on = MapSetting::buttons(OpenerRegistered(kDoorPicker));
    m_bbnAdd->setEnabled(on.add);
    m_bbnMod->setEnabled(on.modify);
    m_bbnDel->setEnabled(on.remove);
    m_bbnRep->setEnabled(on.report);
    m_getMapButton->setEnabled(on.picture);
    m_saveButton->setEnabled(on.picture);
    m_deleteDeviceButton->setEnabled(on.picture);
    m_addDoorButton->setEnabled(on.insertDoor);
}

void TConfigureMapForm::reloadGrid()
{
    // The error is shown and goes no further, so callers carry on with the grid as it is.
    try {
        m_dbgMap->reload();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
}

void TConfigureMapForm::toFirstRow()
{
    // The ID order is set before the reload, so that the grid reads its rows in that order, and
    // only then is the first row taken. The grid and the map are refreshed afterwards even when
    // the table is closed or a step failed.
    if (m_setting.maps().isOpen()) {
        try {
            m_setting.toIdOrder();
            m_dbgMap->reload();
            m_setting.maps().first();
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
    m_setting.holdCurrent();
    ShowMap();
}

void TConfigureMapForm::setPicture(const QImage &picture)
{
    // m_setting keeps the image itself, which picture() returns; the label gets a pixmap made from
    // it. Label and panel take the picture's size, so 640 x 480 gives a panel of 640 x 480, and no
    // picture shrinks both to a single pixel.
    m_setting.setPicture(picture);
    // The scroll ranges follow the picture.
    const QSize size = picture.isNull() ? QSize(1, 1) : picture.size();
    m_mapImage->setPixmap(picture.isNull() ? QPixmap(1, 1) : QPixmap::fromImage(picture));
    m_mapImage->resize(size);
    m_mapPanel->resize(size);
}

void TConfigureMapForm::ShowMap()
{
    // The point writer is at work, or the points are not made yet.
    if (m_saving || !m_mapPoints)
        return;
    // The old picture is cleared before the record is read, so that a failed read does not leave
    // another map's plan on screen.
    setPicture(QImage());
    m_mapImage->show();
    const MapSetting::Shown shown = m_setting.readShown();
    if (shown == MapSetting::Shown::Failed)
        return;
    m_mapPoints->hideAll();
    if (shown == MapSetting::Shown::NoMap)
        return;
    const QImage picture = m_setting.storedPicture();
    if (picture.isNull()) {
        // The empty image stays visible once GetMapButtonClick has had a picture accepted;
        // otherwise a map without a stored picture hides it.
        if (!m_pictureLoaded)
            m_mapImage->hide();
        return;
    }
    setPicture(picture);
    // Comes after setPicture, so that m_setting already holds this picture, and before the loop,
    // which draws the points from the record.
    m_setting.keepPointsOnPicture();
    for (int slot = 1; slot <= mappoints::SlotCount; ++slot) {
        // Slots count from 1 and the array from 0: slot 20 is doors[19]. A blank device name marks
        // a slot without a door, which gets no point.
        const MapSlot &s = m_setting.record().doors[size_t(slot - 1)];
        if (s.device.trimmed().isEmpty())
            continue;
        SetPointLabel(slot, s.device);
        PlacePoint(slot, s.x, s.y);
    }
    // Puts the image beneath its sibling widgets, so that it does not cover the points.
    m_mapImage->lower();
}

void TConfigureMapForm::placeSlot(int slot)
{
    const MapSlot &s = m_setting.record().doors[size_t(slot - 1)];
    PlacePoint(slot, s.x, s.y);
}

// ---------------------------------------------------------------- points

void TConfigureMapForm::SaveMapPoint(const MapRecord &record, int slot)
{
    // Keeps ShowMap from redrawing if the write moves the table. A DbfError is reported here and
    // not passed on, so the flag is cleared again before the callers call ShowMap.
    m_saving = true;
    try {
        writer().SaveMapPoints(m_setting.maps(), record, slot);
    } catch (const DbfError &error) {
        m_setting.tellWriteError(error, record.id);
    }
    m_saving = false;
}

void TConfigureMapForm::PointMouseDown(QObject *widget, QPoint at)
{
    const int slot = FindPointIndex(widget);
    if (slot == 0)
        return;
    // Colours follow SelectedPoint(), so both points are drawn after pressPoint has changed the
    // selection. With slot 3 selected, a press on slot 5 redraws 3 in blue and then 5 in red.
    if (const int previous = m_setting.pressPoint(slot, at))
        placeSlot(previous);
    placeSlot(slot);
    setCursor(Qt::ClosedHandCursor);
}

void TConfigureMapForm::PointMouseMove(QPoint at)
{
    // An accepted position is already in the record when placeSlot reads it. A refused one leaves
    // the point where it was last drawn.
    if (m_setting.dragTo(at))
        placeSlot(m_setting.selectedPoint());
}

void TConfigureMapForm::PointMouseUp(QPoint at)
{
    // A release without a drag in progress is ignored, so nothing is written for it.
    if (!m_setting.dragging())
        return;
    // The release place counts only when the point's box stays on the picture.
    PointMouseMove(at);
    const int slot = m_setting.releasePoint();
    unsetCursor();
    if (slot == 0)
        return;
    placeSlot(slot);
    // The table is written once, at the release, and only for this slot; the moves before it
    // changed just the record in memory.
    SaveMapPoint(m_setting.record(), slot);
}

void TConfigureMapForm::AddDoorButtonClick()
{
    const int slot = m_setting.slotForNewDoor();
    // The order matters: with no slot to give, the picker is never opened, and a door is inserted
    // only after the picker reports success. ShowMap then reads the row again, so the screen shows
    // what was stored.
    if (slot == 0 || !OpenRegistered(kDoorPicker, this) || !m_setting.insertPickedDoor(slot))
        return;
    SaveMapPoint(m_setting.record(), slot);
    ShowMap();
}

void TConfigureMapForm::DeleteDeviceButtonClick()
{
    // Slot 0 means that no door was removed, and then nothing is written or redrawn. Otherwise
    // only the slot taken from the record is saved.
    if (const int slot = m_setting.removeSelectedDoor()) {
        SaveMapPoint(m_setting.record(), slot);
        ShowMap();
    }
}

// ---------------------------------------------------------------- maps

void TConfigureMapForm::prepareTagDialog(TGetTagTextForm &dialog, const char *command)
{
    // Gives titles such as "Floor Plan Setting - Add". The lengths are set before bbnModClick
    // fills the fields.
    dialog.setWindowTitle(BaseCaption + QStringLiteral(" - ") + Translate(QLatin1String(command)));
    dialog.TagName()->setMaxLength(kIdLength);
    dialog.Description()->setMaxLength(kDescriptionLength);
}

void TConfigureMapForm::bbnAddClick()
{
    TGetTagTextForm dialog(this);
    prepareTagDialog(dialog, "Add");
    dialog.TagName()->clear();
    dialog.Description()->clear();
    // The fields are cleared once, before the loop, so that a refused entry comes back with the
    // typed texts still in place. Cancelling or a failed write leaves the form unchanged; only a
    // stored map goes on to the reload below.
    for (;;) {
        dialog.TagName()->setFocus();
        if (dialog.exec() != QDialog::Accepted)
            return;
        const MapSetting::Added added = m_setting.addMap(dialog.TagName()->text(), dialog.Description()->text());
        if (added == MapSetting::Added::Failed)
            return;
        if (added == MapSetting::Added::Added)
            break;
    }
    m_mapImage->hide();
    reloadGrid();
    m_dbgMap->followTable();
    dscMapDataChange();
}

void TConfigureMapForm::bbnModClick()
{
    QString mapId;
    QString description;
    if (!m_setting.onHeldMap() || !m_setting.currentTexts(mapId, description))
        return;
    TGetTagTextForm dialog(this);
    prepareTagDialog(dialog, "Modify");
    dialog.TagName()->setText(mapId);
    dialog.Description()->setText(description);
    // The ID names the picture file, so only the description can be changed here. Afterwards the
    // form stands on the first map, not on the one modified.
    dialog.TagName()->setEnabled(false);
    dialog.Description()->setFocus();
    if (dialog.exec() != QDialog::Accepted || !m_setting.describeHeldMap(dialog.Description()->text()))
        return;
    toFirstRow();
}

void TConfigureMapForm::dbgMapDblClick()
{
    // Double click and Enter in the grid both come here; the button's state decides for them too,
    // so they cannot get round a disabled Modify.
    if (m_bbnMod->isEnabled())
        bbnModClick();
}

void TConfigureMapForm::bbnDelClick()
{
    if (m_setting.deleteHeldMap())
        toFirstRow();
}

void TConfigureMapForm::SaveButtonClick()
{
    // Also the last step of GetMapButtonClick. After a successful save ShowMap reads the picture
    // back from its store.
    if (m_setting.savePicture())
        ShowMap();
}

void TConfigureMapForm::GetMapButtonClick()
{
    if (!m_setting.onHeldMap())
        return;
    TGetFloorPlanForm dialog(this);
    dialog.setWindowTitle(BaseCaption + QStringLiteral(" - ") + Translate(QStringLiteral("Load Floor Plan")));
    if (!picture().isNull())
        dialog.setPicture(picture());
    // Cleared before the dialog runs, so that cancelling does not leave the flag of an earlier
    // load standing.
    m_pictureLoaded = false;
    if (dialog.exec() != QDialog::Accepted)
        return;
    // MapSetting is told whether the dialog holds a picture at all. When it refuses, the map keeps
    // the picture it has.
    m_pictureLoaded = m_setting.mayReplacePicture(!dialog.picture().isNull());
    if (!m_pictureLoaded)
        return;
    // The map's picture goes, even when no area is chosen.
    if (!picture().isNull())
        setPicture(QImage());
    QRect area;
    if (!dialog.GetSelectedArea(area)) {
        ShowError(QStringLiteral("No floor plan defined!"), this);
        return;
    }
    m_mapPoints->hideAll();
    // copy makes an image of its own, independent of the dialog, and its origin is the area's
    // corner: an area of 400 x 300 at (100, 50) gives a 400 x 300 plan whose (0, 0) was (100, 50).
    // The old points are hidden first, as they were placed on the previous picture.
    setPicture(dialog.picture().copy(area).convertToFormat(QImage::Format_RGB32));
    m_mapImage->show();
    m_mapImage->lower();
    SaveButtonClick();
}

// ---------------------------------------------------------------- report and find

void TConfigureMapForm::bbnRepClick()
{
    // The report step itself tells of an empty table.
    if (!m_setting.tableEmpty() && !m_setting.findHeldMap())
        return;
    SetupReportOptions options;
    options.caption = BaseCaption;
    options.nameTitle = QStringLiteral("Map ID");
    // The report is given the form's own table, so ID order and first row are set again when it
    // returns true.
    if (RunSetupReport(m_setting.maps(), options, this))
        toFirstRow();
}

void TConfigureMapForm::bbnFindClick()
{
    if (!m_setting.anyMap())
        return;
    TfrmFindRec dialog(this);
    dialog.setWindowTitle(BaseCaption + QStringLiteral(" - ") + Translate(QStringLiteral("Find")));
    dialog.edtName()->clear();
    dialog.edtDesc()->clear();
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Item 1 searches by description; any other choice searches by ID.
    const bool byDesc = dialog.rdgSelect()->itemIndex() == 1;
    // Painting is held back while the search moves the table and the grid reloads. It is turned on
    // again whether or not a map was found, and the grid then follows the table's row.
    m_dbgMap->setUpdatesEnabled(false);
    if (m_setting.findMap(byDesc ? dialog.edtDesc()->text() : dialog.edtName()->text(), byDesc))
        reloadGrid();
    m_dbgMap->setUpdatesEnabled(true);
    m_dbgMap->followTable();
    dscMapDataChange();
}

// ---------------------------------------------------------------- events

bool TConfigureMapForm::eventFilter(QObject *watched, QEvent *event)
{
    // Only the readout is updated; returning false lets the image handle the event as usual.
    if (watched == m_mapImage && event->type() == QEvent::MouseMove) {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        m_xyPanel->setText(QString::asprintf("(x,y)=(%d,%d)", at.x(), at.y()));
        return false;
    }
    if (watched == m_dbgMap && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Both Enter keys open Modify and are consumed even when it is disabled; passed on, they
        // could reach the dialog and press its default button, Close.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            dbgMapDblClick();
            return true;
        }
        return false;
    }
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)
        && FindPointIndex(watched) != 0) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The point moves under the pointer during a drag, so its own coordinates are no steady
        // measure. Mapped to the panel, a press at (5, 4) inside a point standing at (200, 150)
        // becomes (205, 154).
        const QPoint at = static_cast<QWidget *>(watched)->mapToParent(mouse->position().toPoint());
        // Moves are passed on whatever button is held, since dragTo decides whether they count.
        // Presses and releases act for the left button only, but those of other buttons are
        // consumed as well.
        if (type == QEvent::MouseMove)
            PointMouseMove(at);
        else if (mouse->button() == Qt::LeftButton && type == QEvent::MouseButtonPress)
            PointMouseDown(watched, at);
        else if (mouse->button() == Qt::LeftButton)
            PointMouseUp(at);
        return true;
    }
    return PromptDialog::eventFilter(watched, event);
}
