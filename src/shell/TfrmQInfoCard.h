#pragma once
// "Card User Setting": the settings of one known card user, opened from the
// monitor on the row UserTable stands on (the opener has put it there). Four
// pages (Setup, Detail, Personal Information, Finger Print) show the row;
// "&Modify" makes them writable and "&Save" writes them back to the row, to
// the card holder table of the communication object and, while photos are
// shown, to the card's photo file. The dialog cannot add, delete or search
// cards. Its pickers, the card report options and the card update form are
// other places' forms, opened through the opener registry:
// - "TfrmSltAccData", "TfrmSltFaData", "TfrmSltGTShData", "TfrmSltWSData":
//   pickers that leave AccessTable, FlrAccTable, GTShiftTable or
//   TimeAttSettingListTable on the row picked (their item opener, when
//   registered, starts on the name given);
// - "TfrmSelRepCard" (item: the caption): the card report options, preset
//   from UserTable's current row;
// - "TfrmUpdCard.Card" (item: the card number): the card update form fixed
//   to one card.
// A command whose form is not registered stays disabled.
// The dialog takes the card UserTable stands on when it is first shown and
// keeps it on a handle of its own, so that whatever moves UserTable while it
// is open (a scheduled card import, another form) cannot redirect its Save or
// Upload; each finds the card again by its number and refuses when it has gone.

#include "store/HeldRow.h"
#include "ui/PromptDialog.h"

#include <QImage>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class Station;
class StationTable;

class TfrmQInfoCard : public PromptDialog
{
    Q_OBJECT
public:
    static constexpr int FingerprintMasterLimit = 1000;
    static inline const QString CardUpdateKey = QStringLiteral("TfrmUpdCard.Card");
    static inline const QString CardReportKey = QStringLiteral("TfrmSelRepCard");

    explicit TfrmQInfoCard(Station &station, QWidget *owner = nullptr);
    ~TfrmQInfoCard() override;

    QString BaseCaption;

    QTabWidget *pgcCard() const { return m_pages; }
    QPushButton *bbnClose() const { return m_close; }
    QPushButton *bbnMod() const { return m_mod; }
    QPushButton *bbnRep() const { return m_rep; }
    QPushButton *bbnSend() const { return m_send; }
    QLabel *imgPhoto() const { return m_imgPhoto; }
    // The picture imgPhoto holds; null when it holds none.
    const QImage &photo() const { return m_photo; }

    // The four pages from the current row of UserTable, the photo included.
    void ShowCard();
    void SetEditMode(bool editing);
    // Writes the row, the card holder entry and the photo.
    void SaveCard();
    void SavePhoto(const QString &cardNo);
    void UploadCard();
    // Whether another card holds the finger ID of edtFPUID; the dialog's
    // handle is left on the row it stood on.
    bool FingerIdInUse();
    // The card that made the last FingerIdInUse true.
    const QString &FingerIdHolder() const { return m_fingerIdHolder; }
    // "&Load Photo" with the file chosen.
    void LoadPhotoFile(const QString &path);

public slots:
    void bbnModClick();
    void bbnCloseClick();
    void bbnRepClick();
    void bbnSendClick();
    void bbnAccessClick();
    void bbnFAccessClick();
    void bbnGTShiftNoClick();
    void bbnWShiftNoClick();
    // bbnDept (Tag 1) and bbnJob (Tag 2).
    void bbnDeptClick(int tag);
    void cmbFPMasterChange();
    void bbnLoadClick();
    void bbnResetClick();

protected:
    void FormShow() override;

private:
    void build();
    void FormActivate();
    void readSettings();
    void fillFingerPage();
    void showPhoto();
    void setPhoto(const QImage &image);
    void browseButtons();
    // A picker of another place; its table's T_NAME on OK.
    bool pickName(const QString &key, StationTable &table, const QString &start, QString &name);
    // The dialog's own handle on the card table, standing on its card.
    StationTable &users();
    // Takes the card UserTable stands on and opens the dialog's handle on it.
    void holdCard();
    // The handle back on the card; false, after "No record found!", when it has gone.
    bool findCardAgain();

    Station &m_station;
    HeldRow m_card { QStringLiteral("I_CARDNO"), QStringLiteral("T_CARDNO") };
    bool m_activated = false;
    bool m_filling = false;
    bool m_photoShown = false;
    bool m_photoReset = false;
    bool m_photoLoaded = false;
    QImage m_photo;
    QString m_fingerIdHolder;

    QTabWidget *m_pages = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_mod = nullptr;
    QPushButton *m_rep = nullptr;
    QPushButton *m_send = nullptr;
    // Setup.
    QLineEdit *m_cardNo = nullptr;
    QLineEdit *m_staffN = nullptr;
    QDateEdit *m_sDate = nullptr;
    QDateEdit *m_eDate = nullptr;
    QComboBox *m_eFlag = nullptr;
    QPushButton *m_access = nullptr;
    QPushButton *m_fAccess = nullptr;
    QComboBox *m_smsFlag = nullptr;
    QSpinBox *m_dcmNo = nullptr;
    QComboBox *m_cardType = nullptr;
    QComboBox *m_gtMode = nullptr;
    QPushButton *m_gtShiftNo = nullptr;
    // Detail.
    QLineEdit *m_staffC = nullptr;
    QLineEdit *m_dept = nullptr;
    QLineEdit *m_job = nullptr;
    QLineEdit *m_wShiftNo = nullptr;
    QPushButton *m_deptButton = nullptr;
    QPushButton *m_jobButton = nullptr;
    QPushButton *m_wShiftButton = nullptr;
    QComboBox *m_otFlag = nullptr;
    QLineEdit *m_leave = nullptr;
    QLineEdit *m_lFor = nullptr;
    QLabel *m_lBal = nullptr;
    QLabel *m_user1Label = nullptr;
    QLabel *m_user2Label = nullptr;
    QLineEdit *m_user1 = nullptr;
    QLineEdit *m_user2 = nullptr;
    // Personal information.
    QDateEdit *m_dob = nullptr;
    QSpinBox *m_age = nullptr;
    QPlainTextEdit *m_address = nullptr;
    QLineEdit *m_vehNo = nullptr;
    QLineEdit *m_icNo = nullptr;
    QLineEdit *m_telNo = nullptr;
    // Finger print.
    QComboBox *m_fpMaster = nullptr;
    QComboBox *m_fpDualType = nullptr;
    QLineEdit *m_fpuid = nullptr;
    // Photo.
    QGroupBox *m_photoPanel = nullptr;
    QLabel *m_imgPhoto = nullptr;
    QPushButton *m_load = nullptr;
    QPushButton *m_reset = nullptr;
};
