#pragma once
// "System Setting": the workstation's part of the one system settings row
// (Kx7PARAM) - company name and logo, alarm sound type, floor plan on alarm,
// the ports and speeds of the two buses, the remote terminal port, the two
// user-defined card field captions, the photo settings and the three
// scheduled tasks. One row, so browse, Modify and Save without a grid; the
// main window applies what changed once the form is gone
// (TPortalisProMainForm::ReloadAfterSystemSetting).
//
// Bus 0's port and speed are shown only: they are chosen in the start-up
// options dialog. Bus 1 is editable only when the start-up configured it.

#include "ui/PromptDialog.h"
#include "ui/SettingRowBar.h"

#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class Station;

class TfrmSysSet : public PromptDialog
{
    Q_OBJECT
public:
    explicit TfrmSysSet(Station &station, QWidget *owner = nullptr);
    ~TfrmSysSet() override;

    // The translated caption, set when the form is shown.
    QString BaseCaption;

    QFrame *pnlTopBar() const { return m_bar->panel; }
    QPushButton *bbnClose() const { return m_bar->close; }
    QPushButton *bbnMod() const { return m_bar->modify; }
    QPushButton *bbnRep() const { return m_bar->report; }
    QTabWidget *pgcSysSet() const { return m_pgcSysSet; }

    QLineEdit *edtCompName() const { return m_edtCompName; }
    QComboBox *cmbCompLogo() const { return m_cmbCompLogo; }
    QLabel *Image1() const { return m_image1; }
    QComboBox *cmbABeepType() const { return m_cmbABeepType; }
    QComboBox *cmbOnFloor() const { return m_cmbOnFloor; }
    QComboBox *cmbComBus0() const { return m_cmbComBus0; }
    QComboBox *cmbBaudBus0() const { return m_cmbBaudBus0; }
    QComboBox *cmbComBus1() const { return m_cmbComBus1; }
    QComboBox *cmbBaudBus1() const { return m_cmbBaudBus1; }
    QLabel *lblModem() const { return m_lblModem; }
    QComboBox *cmbModem() const { return m_cmbModem; }
    QLineEdit *edtUDef1() const { return m_edtUDef1; }
    QLineEdit *edtUDef2() const { return m_edtUDef2; }
    QComboBox *cmbPhoto() const { return m_cmbPhoto; }
    QCheckBox *chbAPHDisp() const { return m_chbAPHDisp; }
    QCheckBox *chbAutoTrEx() const { return m_scheduleBoxes[0]; }
    QCheckBox *chbAutoCdEx() const { return m_scheduleBoxes[1]; }
    QCheckBox *chbAutoCdIm() const { return m_scheduleBoxes[2]; }
    QPushButton *btnAutoTrEx() const { return m_timeButtons[0]; }
    QPushButton *btnAutoCdEx() const { return m_timeButtons[1]; }
    QPushButton *btnAutoCdIm() const { return m_timeButtons[2]; }
    QLineEdit *edtCdImFile() const { return m_edtCdImFile; }
    QPushButton *bbnSrcFile() const { return m_bbnSrcFile; }

    // Fills the controls from the current row; nothing when the table has none.
    void ShowSettings();
    void SetEditMode(bool on);
    // Writes the controls into the row.
    void SaveSettings();

public slots:
    void FormActivate();
    void bbnCloseClick();
    void bbnModClick();
    void bbnRepClick();
    // The schedule check boxes, told apart by their tag.
    void chbAutoTrExClick(QCheckBox *sender);
    // The three time buttons, told apart by their tag.
    void btnAutoTrExClick(QPushButton *sender);
    void cmbPhotoClick();
    void bbnSrcFileClick();
    void cmbComBus1Change();

protected:
    void FormShow() override;

private:
    void buildTopBar();
    QWidget *buildSetupPage();
    QWidget *buildCommPage();
    QWidget *buildCardPage();
    QWidget *buildSchedulePage();
    void showLogo(bool wanted);

    Station &m_station;

    std::unique_ptr<SettingRowBar> m_bar;
    QTabWidget *m_pgcSysSet = nullptr;
    QWidget *m_tbsSetup = nullptr;

    QLineEdit *m_edtCompName = nullptr;
    QComboBox *m_cmbCompLogo = nullptr;
    QLabel *m_image1 = nullptr;
    QComboBox *m_cmbABeepType = nullptr;
    QComboBox *m_cmbOnFloor = nullptr;
    QComboBox *m_cmbComBus0 = nullptr;
    QComboBox *m_cmbBaudBus0 = nullptr;
    QComboBox *m_cmbComBus1 = nullptr;
    QComboBox *m_cmbBaudBus1 = nullptr;
    QLabel *m_lblModem = nullptr;
    QComboBox *m_cmbModem = nullptr;
    QLineEdit *m_edtUDef1 = nullptr;
    QLineEdit *m_edtUDef2 = nullptr;
    QComboBox *m_cmbPhoto = nullptr;
    QCheckBox *m_chbAPHDisp = nullptr;
    // By tag: 0 export, 1 card expiry, 2 card import.
    QCheckBox *m_scheduleBoxes[3] {};
    QPushButton *m_timeButtons[3] {};
    QLineEdit *m_edtCdImFile = nullptr;
    QPushButton *m_bbnSrcFile = nullptr;
};
