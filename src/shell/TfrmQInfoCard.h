#pragma once
// "Card User Setting": the settings of one known card user, opened from the
// monitor and from the card compilation view on the card of the number they
// give (ExecFor), a one-row dialog (OneRowDialog) with its buttons under the
// pages. Four pages (Setup, Detail, Personal Information, Finger Print) show
// the row; "&Modify" makes them writable and "&Save" writes them back to the
// row, to the card holder table of the communication object and, while
// photos are shown, to the card's photo file (the rules in QInfoCardRules.h).
// The dialog cannot add, delete or search cards. Its pickers, the card report
// options and the card update form are other places' forms, opened through
// the opener registry:
// - "TfrmSltAccData", "TfrmSltFaData", "TfrmSltGTShData", "TfrmSltWSData":
//   pickers that leave AccessTable, FlrAccTable, GTShiftTable or
//   TimeAttSettingListTable on the row picked (their item opener, when
//   registered, starts on the name given);
// - "TfrmSelRepCard" (item: the card number): the card report options,
//   preset from that card;
// - "TfrmUpdCard.Card" (item: the card number): the card update form fixed
//   to one card.
// A command whose form is not registered stays disabled.
// The dialog keeps its card on a handle of its own, so that whatever moves
// UserTable while it is open (a scheduled card import, another form) cannot
// redirect its Save or Upload; each finds the card again by its number and
// refuses when it has gone.

#include "kit/OneRowDialog.h"
#include "shell/QInfoCardRules.h"
#include "ui/FieldControls.h"

class QComboBox;
class QGroupBox;
class PhotoView;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

class TfrmQInfoCard : public OneRowDialog
{
    Q_OBJECT
public:
    static constexpr int FingerprintMasterLimit = 1000;
    static inline const QString CardUpdateKey = QStringLiteral("TfrmUpdCard.Card");
    static inline const QString CardReportKey = QStringLiteral("TfrmSelRepCard");

    explicit TfrmQInfoCard(Station &station, QWidget *owner = nullptr);
    ~TfrmQInfoCard() override;

    QTabWidget *pgcCard() const { return m_pages; }
    PhotoView *imgPhoto() const { return m_imgPhoto; }
    // The picture imgPhoto holds; null when it holds none.
    const QImage &photo() const { return m_photo.image(); }
    // "&Load Photo" with the file chosen.
    void LoadPhotoFile(const QString &path);

public slots:
    void FormActivate() override;
    // bbnDept (Tag 1) and bbnJob (Tag 2).
    void bbnDeptClick(int tag);
    void cmbFPMasterChange();
    void bbnLoadClick();
    void bbnResetClick();

protected:
    void ShowRow() override;
    void SetEditMode(bool editing) override;
    bool SaveChecks() override;
    Saved SaveRow() override;
    void Upload() override;
    void AfterUpload() override;
    void Report() override;

private:
    void build();
    void readSettings();
    // The bound controls of fields (all when empty) from the row held.
    void showFields(const QStringList &fields = {});
    void showPicture();
    // A picker of another place, started on target's text: its table's T_NAME on OK into target.
    void pick(const QString &key, StationTable TPortalisDB::*table, QWidget *target);

    Station &m_station;
    bool m_activated = false;
    bool m_filling = false;
    bool m_photoShown = false;
    QuickCardPhoto m_photo;
    // The controls of the row's fields.
    FieldControls m_fields;

    QTabWidget *m_pages = nullptr;
    QLineEdit *m_cardNo = nullptr;
    QLineEdit *m_staffN = nullptr;
    QPushButton *m_access = nullptr;
    QPushButton *m_fAccess = nullptr;
    QComboBox *m_cardType = nullptr;
    QPushButton *m_gtShiftNo = nullptr;
    QLineEdit *m_dept = nullptr;
    QLineEdit *m_job = nullptr;
    QPushButton *m_deptButton = nullptr;
    QPushButton *m_jobButton = nullptr;
    QPushButton *m_wShiftButton = nullptr;
    QLineEdit *m_leave = nullptr;
    QLineEdit *m_lFor = nullptr;
    QLabel *m_user1Label = nullptr;
    QLabel *m_user2Label = nullptr;
    QLineEdit *m_user1 = nullptr;
    QLineEdit *m_user2 = nullptr;
    QComboBox *m_fpMaster = nullptr;
    QLineEdit *m_fpuid = nullptr;
    QGroupBox *m_photoPanel = nullptr;
    PhotoView *m_imgPhoto = nullptr;
    QPushButton *m_load = nullptr;
    QPushButton *m_reset = nullptr;
};
