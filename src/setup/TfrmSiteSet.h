#pragma once
// "Site Code Setting": how the controllers of a site are reached. A Local
// site is polled on its serial bus; a Modem site keeps a phone number and a
// dialling prefix that nothing dials; a Network site names a terminal, its
// address and port, and with a WZ-73 terminal its controllers are linked over
// TCP at the next controller load. The address is free text, stored as
// typed with blanks at either end dropped; Save refuses one that is no
// numeric address (HostAddress.h), naming the entry. Sites are never downloaded. The row
// "Local" is fixed: it may be neither modified nor deleted. Only the group of
// the chosen type is shown, and the window's height follows it.

#include "kit/SetupForm.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QSpinBox;

class TfrmSiteSet : public SetupForm
{
    Q_OBJECT
public:
    // The entries of cmbSType, in list order.
    enum SiteType { Local = 0, Modem = 1, Network = 2 };

    explicit TfrmSiteSet(QWidget *owner = nullptr);

    QLineEdit *edtName() const { return m_edtName; }
    QLineEdit *edtDesc() const { return m_edtDesc; }
    QComboBox *cmbSType() const { return m_cmbSType; }
    QGroupBox *grbModem() const { return m_grbModem; }
    QLineEdit *medPhoneNo() const { return m_medPhoneNo; }
    QCheckBox *chbPrefix() const { return m_chbPrefix; }
    QSpinBox *spePrefix() const { return m_spePrefix; }
    QGroupBox *grbNetwork() const { return m_grbNetwork; }
    QLineEdit *medIPAddr() const { return m_medIPAddr; }
    QComboBox *cmbTermType() const { return m_cmbTermType; }
    QSpinBox *spePortNo() const { return m_spePortNo; }

    // Shows the group of `type` and sizes the window for it; while editing,
    // the newly shown group's entries start empty.
    void ShowSiteGroup(bool editing, int type);

public slots:
    // The operator chose another type.
    void cmbSTypeChange();
    void chbPrefixClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void ShowRecord() override;
    void ClearEntry() override;
    void SetEditModeExtras(bool editing, bool adding) override;
    bool SaveChecks(bool adding) override;
    void WriteRecord(StationTable &table, bool adding) override;
    bool IsFixedRow() const override;

private:
    // Leaving the prefix or port spin edit with the prefix left blank.
    void spePrefixExit();
    void setFormHeight(int height);
    // A key typed into the phone entry; false when it was refused.
    bool medPhoneNoKeyPress(int key, const QString &text);

    QLineEdit *m_edtName;
    QLineEdit *m_edtDesc;
    QComboBox *m_cmbSType;
    QGroupBox *m_grbModem;
    QLineEdit *m_medPhoneNo;
    QCheckBox *m_chbPrefix;
    QSpinBox *m_spePrefix;
    QGroupBox *m_grbNetwork;
    QLineEdit *m_medIPAddr;
    QComboBox *m_cmbTermType;
    QSpinBox *m_spePortNo;
};
