#pragma once
// The "Card PIN Setting" form: the card users listed by card number, one
// card's PIN edited apart from the card user form (so that changing PINs can
// be granted on its own), and sent with the card to every ready controller.
// Built on the setup form pattern with only Close, Modify, Find and Upload;
// the list is a view of the card user table of its own.

#include "kit/SetupForm.h"

class TfrmChgCdPIN : public SetupForm
{
    Q_OBJECT
public:
    explicit TfrmChgCdPIN(QWidget *owner = nullptr);

    QLineEdit *ledCardNo() const { return m_ledCardNo; }
    QLineEdit *ledStaffC() const { return m_ledStaffC; }
    QLineEdit *ledStaffN() const { return m_ledStaffN; }
    QLineEdit *medPINNo() const { return m_medPINNo; }

    // The PIN as it is stored: four characters, every blank a "0".
    static QString PinText(const QString &typed);

public slots:
    void bbnFindPinClick();

protected:
    void FormShow() override;
    void ShowRecord() override;
    void ClearEntry() override;
    void SetEditModeExtras(bool editing, bool adding) override;
    void WriteRecord(StationTable &table, bool adding) override;

private:
    void hideOtherButtons();

    QLineEdit *m_ledCardNo = nullptr;
    QLineEdit *m_ledStaffC = nullptr;
    QLineEdit *m_ledStaffN = nullptr;
    QLineEdit *m_medPINNo = nullptr;
};
