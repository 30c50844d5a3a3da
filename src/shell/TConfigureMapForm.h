#pragma once
// "Floor Plan Setting": the maps of the map table (Kx7MAP) that the monitor's
// floor-plan page shows. The operator adds and describes maps, gives a map
// its picture by choosing an area of a bitmap (TGetFloorPlanForm), places
// doors on it from the door picker, drags them into place and removes them.
// The picture is FLOORPLAN/<map id>.CDM, a bitmap; the points are stored in
// the map's row, each one as soon as it is placed, through the run's point
// writer (TSaveMapDataForm).
//
// Not a setup form of the kit's pattern: no edit mode and no detail page;
// Add and Modify ask for the ID and description in a small dialog
// (TGetTagTextForm). Report and Find work as the setup forms' do.
//
// A map ID names a file, so it must be a plain name (letters, digits, "-"
// and "_"); no picture is ever written or deleted for any other ID.
// The main window reloads its map cache and choice after the form closes.
// What the form does to the map table, its picture files and the map's
// points is MapSetting's; the form keeps the controls and their wiring.

#include "shell/MapPoints.h"
#include "shell/MapSetting.h"
#include "ui/PromptDialog.h"

#include <QImage>
#include <QPoint>
#include <QString>

#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class Station;
class TGetTagTextForm;
class TSaveMapDataForm;
class TableGrid;

class TConfigureMapForm : public PromptDialog
{
    Q_OBJECT
public:
    explicit TConfigureMapForm(Station &station, QWidget *owner = nullptr);
    ~TConfigureMapForm() override;

    // The translated caption, set when the form is shown.
    QString BaseCaption;

    QFrame *pnlTopBar() const { return m_pnlTopBar; }
    QPushButton *bbnClose() const { return m_bbnClose; }
    QPushButton *bbnAdd() const { return m_bbnAdd; }
    QPushButton *bbnDel() const { return m_bbnDel; }
    QPushButton *bbnMod() const { return m_bbnMod; }
    QPushButton *bbnRep() const { return m_bbnRep; }
    QPushButton *bbnFind() const { return m_bbnFind; }
    TableGrid *dbgMap() const { return m_dbgMap; }
    QWidget *dbnMap() const { return m_dbnMap; }
    QPushButton *GetMapButton() const { return m_getMapButton; }
    QPushButton *SaveButton() const { return m_saveButton; }
    QPushButton *DeleteDeviceButton() const { return m_deleteDeviceButton; }
    QPushButton *AddDoorButton() const { return m_addDoorButton; }
    QScrollArea *ScrollBox1() const { return m_scrollBox; }
    QWidget *MapPanel() const { return m_mapPanel; }
    QLabel *MapImage() const { return m_mapImage; }
    QLabel *XYPanel() const { return m_xyPanel; }
    // Slots 1 to 20; nullptr outside.
    QLabel *PointImage(int slot) const { return m_mapPoints->point(slot); }
    QLabel *PointLabel(int slot) const { return m_mapPoints->label(slot); }

    // ---- State.
    const MapRecord &CurrentRecord() const { return m_setting.record(); }
    int SelectedPoint() const { return m_setting.selectedPoint(); }
    bool PictureLoaded() const { return m_pictureLoaded; }
    // The map's picture as shown; a null image when the map has none.
    const QImage &picture() const { return m_setting.picture(); }

public slots:
    // The buttons the operator's item right of "Floor Plan Setting" enables.
    void FormActivate();
    // The current row changed: its record read and its map drawn.
    void dscMapDataChange();
    void bbnAddClick();
    void bbnModClick();
    void bbnDelClick();
    void bbnRepClick();
    void bbnFindClick();
    void dbgMapDblClick();
    void GetMapButtonClick();
    void SaveButtonClick();
    void AddDoorButtonClick();
    void DeleteDeviceButtonClick();

public:
    // ---- The map on screen.
    void ShowMap();
    void SetPointLabel(int slot, const QString &name) { m_mapPoints->setName(slot, name); }
    // Red for the selected point, blue for the others.
    void PlacePoint(int slot, int x, int y) { m_mapPoints->place(slot, x, y, slot == SelectedPoint()); }
    // 1..20 for a point image or label; 0 for anything else.
    int FindPointIndex(const QObject *widget) const { return m_mapPoints->slotOf(widget); }
    // Writes one slot of the record (all 20 for slot 0) through the point writer.
    void SaveMapPoint(const MapRecord &record, int slot);

    // Dragging a point; positions in the map panel's coordinates.
    void PointMouseDown(QObject *widget, QPoint at);
    void PointMouseMove(QPoint at);
    void PointMouseUp(QPoint at);

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    template<typename Slot> QPushButton *makeButton(QWidget *parent, const char *name, const char *text, Slot click);
    void reloadGrid();
    void toFirstRow();
    void setPicture(const QImage &picture);
    // Draws the point of slot where the record has it.
    void placeSlot(int slot);
    // The Add and Modify dialog's caption and lengths.
    void prepareTagDialog(TGetTagTextForm &dialog, const char *command);
    TSaveMapDataForm &writer();

    Station &m_station;
    MapSetting m_setting;
    QFrame *m_pnlTopBar = nullptr;
    QPushButton *m_bbnClose = nullptr;
    QPushButton *m_bbnAdd = nullptr;
    QPushButton *m_bbnDel = nullptr;
    QPushButton *m_bbnMod = nullptr;
    QPushButton *m_bbnRep = nullptr;
    QPushButton *m_bbnFind = nullptr;
    TableGrid *m_dbgMap = nullptr;
    QWidget *m_dbnMap = nullptr;
    QPushButton *m_getMapButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_deleteDeviceButton = nullptr;
    QPushButton *m_addDoorButton = nullptr;
    QScrollArea *m_scrollBox = nullptr;
    QWidget *m_mapPanel = nullptr;
    QLabel *m_mapImage = nullptr;
    QLabel *m_xyPanel = nullptr;
    std::unique_ptr<MapPoints> m_mapPoints;
    // Used where the station has no main window to keep the run's writer.
    TSaveMapDataForm *m_ownWriter = nullptr;

    bool m_pictureLoaded = false;
    bool m_saving = false;
};
