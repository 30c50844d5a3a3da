#pragma once
// "Car Park Collection Setting": the car park collection records (Kx7CARPARK),
// each a card user's bay at a site for a validity period, with the company,
// two vehicle numbers, fee, amount and invoice. A setup form without Upload:
// the key T_FIELD (trimmed site code and the ten-digit card number) is made
// once when a record is added; the site and card pickers work only while
// adding, so Modify never changes the key. Find looks a site or a card up;
// Report opens the car park report preset to the current record.

#include "kit/SetupForm.h"

class QDateEdit;

class TfrmCarParkSet : public SetupForm
{
    Q_OBJECT
public:
    explicit TfrmCarParkSet(QWidget *owner = nullptr);

    // The key of the entry: trimmed site followed by the card number
    // trimmed and padded on the left with "0" to ten.
    static QString CarParkKey(const QString &site, const QString &card);
    // Every blank of a money text becomes "0".
    static QString ZeroBlanks(QString text);

public slots:
    void bbnSiteClick();
    void bbnCardNoClick();
    void bbnFindCarParkClick();
    void bbnRepCarParkClick();

protected:
    void ShowRecord() override;
    void ClearEntry() override;
    void SetEditModeExtras(bool editing, bool adding) override;
    QString NormalizedKey() const override;
    void WriteRecord(StationTable &table, bool adding) override;

private:
    QLineEdit *m_edtSite;
    QPushButton *m_bbnSite;
    QLineEdit *m_edtBayStat;
    QLineEdit *m_edtBayNo;
    QLineEdit *m_edtCardNo;
    QPushButton *m_bbnCardNo;
    QLineEdit *m_edtName;
    QDateEdit *m_dtpSDate;
    QDateEdit *m_dtpEDate;
    QLineEdit *m_medFee;
    QLineEdit *m_medAmount;
    QLineEdit *m_edtCoName;
    QLineEdit *m_edtCarNo1;
    QLineEdit *m_edtCarNo2;
    QLineEdit *m_edtInvNo;
};
