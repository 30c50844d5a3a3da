#pragma once
// The pages "S&etup" and "De&tail" of a controller's settings with their
// entries, selection buttons, type rules and the upload of a controller's own
// settings (operation 70, the seven lines of controllerSettingLines): built
// once by the controller form and by the one-controller dialog of the live
// controller list, so both show, store and send a controller alike.
//
// A form that shows the pages derives from this class beside its dialog base,
// builds them in its constructor (buildControllerPages) and hands the events
// of the phone entries and address spin edits to filterPagesEvent.

#include <QList>

class QCheckBox;
class QComboBox;
class QEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QObject;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QWidget;
class StationTable;

class ControllerPages
{
public:
    // The entries of cmbCType, in list order (T_TYPE).
    enum ControllerType { DoorAccess = 0, FingerPrint = 1, LiftAccess = 2 };
    // The Upload button answers to any of these item rights.
    static constexpr int kUploadRights[3][3] = { { 3, 1, 6 }, { 3, 1, 38 }, { 3, 1, 39 } };
    // The current user holds one of them.
    static bool UploadGranted();

    void cmbCTypeChange();
    void chbGSMClick();
    void bbnSiteClick();
    void bbnEvnRelayClick();
    void bbnGPRTZClick();

protected:
    ControllerPages() = default;
    ~ControllerPages();
    ControllerPages(const ControllerPages &) = delete;
    ControllerPages &operator=(const ControllerPages &) = delete;

    // Fills setupPage and adds the Detail page to pages; owner is the dialog
    // that owns them, watches the entries' events and parents every box.
    void buildControllerPages(QWidget *owner, QTabWidget *pages, QWidget *setupPage);
    // True when the event was taken (a refused phone key).
    bool filterPagesEvent(QObject *watched, QEvent *event);

    // Every entry from the current row of t, then the locks.
    void showControllerFields(StationTable &t);
    // The description, type, door count, mode, site, bus, unit, LCD header,
    // event relay, time zone, GSM mode and phones into the row being edited
    // (never the name; the bus and unit only for a new controller, the one
    // time they can be chosen).
    void writeControllerFields(StationTable &t) const;
    // The controls each type locks (the one-controller rules: each mode), for the mode.
    void applyTypeLocks();
    // The current row of t to its own controller: its seven setting lines
    // (clearing: the cleared ones) through the download dialog, then the
    // result window; "No active controller!" when it is not ready.
    void sendControllerSettings(StationTable &t, bool clearing);

    QWidget *m_pagesOwner = nullptr;
    bool m_editing = false;
    bool m_adding = false;
    // The one-controller dialog's rules: entries locked by mode only, the door
    // list set and locked by the type chosen, never by a mode change.
    bool m_oneControllerRules = false;
    QLineEdit *m_edtName = nullptr;
    QLineEdit *m_edtDesc = nullptr;
    QComboBox *m_cmbCType = nullptr;
    QComboBox *m_cmbDrMode = nullptr;
    QComboBox *m_cmbCMode = nullptr;
    QSpinBox *m_speBusNo = nullptr;
    QSpinBox *m_speUnitNo = nullptr;
    QLabel *m_pnlSite = nullptr;
    QToolButton *m_bbnSite = nullptr;
    QWidget *m_tbsDetail = nullptr;
    QLineEdit *m_edtCHeader = nullptr;
    QLineEdit *m_edtEvnRelay = nullptr;
    QToolButton *m_bbnEvnRelay = nullptr;
    QLineEdit *m_edtGPRTZ = nullptr;
    QToolButton *m_bbnGPRTZ = nullptr;
    QCheckBox *m_chbGSM = nullptr;
    QGroupBox *m_grbGSM = nullptr;
    QList<QLineEdit *> m_medEPhone;

private:
    bool phoneKeyPress(QLineEdit *phone, int key, const QString &text);
    void spinExit(QSpinBox *spin);
};
