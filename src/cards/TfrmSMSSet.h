#pragma once
// "SMS Message Setting": the short texts a controller shows to a card user.
// A message has a tag name, a text of at most 50 characters on one line and
// a priority ("Normal", "Warning", "Important" stored "0" to "2"). Save and
// Delete send nothing; Upload hands the current message to the assignment
// form (TfrmSMSCardSet), which gives it to card users and sends it. Close
// closes the form in every mode, dropping an unsaved entry.

#include "kit/SetupForm.h"

class QComboBox;
class QLabel;
class QProgressBar;

class TfrmSMSSet : public SetupForm
{
    Q_OBJECT
public:
    static constexpr int MaxText = 50;

    explicit TfrmSMSSet(QWidget *owner = nullptr);
    ~TfrmSMSSet() override;

    QLineEdit *edtName() const { return m_edtName; }
    QComboBox *cmbMType() const { return m_cmbMType; }
    QLineEdit *mmoDesc() const { return m_mmoDesc; }
    QLabel *pnlCount() const { return m_pnlCount; }
    QProgressBar *ggeCount() const { return m_ggeCount; }

public slots:
    void bbnSMSCloseClick();
    void bbnSMSSendClick();

protected:
    void FormShow() override;
    void ShowRecord() override;
    void ClearEntry() override;
    void WriteRecord(StationTable &table, bool adding) override;

private:
    void UpdateCounter();

    QLineEdit *m_edtName;
    QComboBox *m_cmbMType;
    QLineEdit *m_mmoDesc;
    QLabel *m_pnlCount;
    QProgressBar *m_ggeCount;
};
