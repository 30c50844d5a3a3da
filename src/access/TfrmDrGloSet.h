#pragma once
// "Global Door Setting": the options every controller applies to all its
// doors, kept in the one system settings row (Kx7PARAM): card lock-out,
// anti-passback and expiry detection, the facility code, the guard tour mode
// and its time zone, ten auto-PIN groups and, for fingerprint controllers,
// ten speed users. One row, so browse, Modify and Save without a grid; Upload
// sends the row to every ready controller (download operation 24). Whoever
// opens the form reloads the system parameter cache once it has closed.

#include "kit/SendToControllers.h"
#include "ui/PromptDialog.h"
#include "ui/SettingRowBar.h"

#include <QString>

#include <memory>

class QFrame;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class Station;
class TSendDataForm;

class TfrmDrGloSet : public PromptDialog
{
    Q_OBJECT
public:
    static constexpr int kGroups = 10;

    explicit TfrmDrGloSet(Station &station, QWidget *owner = nullptr);
    ~TfrmDrGloSet() override;

    // The translated caption, set when the form is shown.
    QString BaseCaption;

    QTabWidget *pgcGlobal() const { return m_pgcGlobal; }
    QPushButton *bbnClose() const { return m_bar->close; }
    QPushButton *bbnMod() const { return m_bar->modify; }
    QPushButton *bbnRep() const { return m_bar->report; }
    QPushButton *bbnSend() const { return m_bar->upload; }
    QPushButton *bbnCardLO() const { return m_bbnCardLO; }
    QPushButton *bbnCardAPB() const { return m_bbnCardAPB; }
    QPushButton *bbnCardExp() const { return m_bbnCardExp; }
    QPushButton *bbnGTMode() const { return m_bbnGTMode; }
    QPushButton *bbnGTTz() const { return m_bbnGTTz; }
    QLineEdit *edtFacCode() const { return m_edtFacCode; }
    // Groups count from 1.
    QLineEdit *medAPin(int group) const { return m_medAPin[group - 1]; }
    QPushButton *bbnAPinTz(int group) const { return m_bbnAPinTz[group - 1]; }
    QPushButton *bbnFPUser(int group) const { return m_bbnFPUser[group - 1]; }
    QToolButton *spbClear(int group) const { return m_spbClear[group - 1]; }

    // The download dialog Upload uses; the station's own when none is given.
    void setSendDataForm(TSendDataForm *dialog) { m_sendDataForm = dialog; }

    // The setting's upload: operation 24, every ready controller, the
    // fingerprint record for a fingerprint controller, right (3, 1, 10).
    static UploadDescriptor Upload();

    void ShowSettings();
    void EnableEntry(bool editing);
    // Writes the controls into the row; false when the table refused it
    // (the error has been shown).
    bool SaveSettings();
    void SendGlobalSetting();

public slots:
    void FormActivate();
    void bbnCloseClick();
    void bbnModClick();
    void bbnRepClick();
    void bbnSendClick();
    void bbnCardLOClick(QPushButton *sender);
    void bbnGTTzClick(QPushButton *sender);
    void bbnFPUser1Click(QPushButton *sender);
    void spbClear1Click(QToolButton *sender);

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTopBar();
    QWidget *buildSetupPage();
    void firstRow();

    Station &m_station;
    TSendDataForm *m_sendDataForm = nullptr;

    QTabWidget *m_pgcGlobal = nullptr;
    QWidget *m_tbsSetup = nullptr;
    std::unique_ptr<SettingRowBar> m_bar;
    QPushButton *m_bbnCardLO = nullptr;
    QPushButton *m_bbnCardAPB = nullptr;
    QPushButton *m_bbnCardExp = nullptr;
    QPushButton *m_bbnGTMode = nullptr;
    QPushButton *m_bbnGTTz = nullptr;
    QLineEdit *m_edtFacCode = nullptr;
    QLineEdit *m_medAPin[kGroups] {};
    QPushButton *m_bbnAPinTz[kGroups] {};
    QPushButton *m_bbnFPUser[kGroups] {};
    QToolButton *m_spbClear[kGroups] {};
};
