#pragma once
// "Event Relay Setting": the transaction codes (up to twenty) that fire a
// controller's event relay, and for how many seconds. A setting is numbered
// "000" to "999"; "000", the no-relay setting, is fixed. The form sends
// nothing: a setting reaches a controller inside the controller's own
// record. The codes offered are the controller's own events (families A to
// G and I); they are stored in list order from slot 1 with their texts as the
// list showed them, "00" and a blank text in the slots left over.

#include "kit/SetupForm.h"

#include <QList>
#include <QString>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QSpinBox;

class TfrmEvnRelay : public SetupForm
{
    Q_OBJECT
public:
    static constexpr int MaxCodes = 20;

    explicit TfrmEvnRelay(QWidget *owner = nullptr);

    QLineEdit *medEvnNo() const { return m_medEvnNo; }
    QLineEdit *edtDesc() const { return m_edtDesc; }
    QSpinBox *speDura() const { return m_speDura; }
    QWidget *tbsDetail() const { return m_tbsDetail; }
    QListWidget *clbTrCode() const { return m_clbTrCode; }
    QLabel *pnlTotSel() const { return m_pnlTotSel; }

    // The list rows: every offered code and its (translated) text.
    void FillCodeList();

protected:
    void FormShow() override;
    void ShowRecord() override;
    void ClearEntry() override;
    QString NormalizedKey() const override;
    bool SaveChecks(bool adding) override;
    void WriteRecord(StationTable &table, bool adding) override;
    bool IsFixedRow() const override;

private:
    struct Offered
    {
        QString code;
        QString text;
    };

    void LoadRelayCodes();
    void TickRelayCodes();
    void clbTrCodeClickCheck(QListWidgetItem *item);
    void medEvnNoExit();
    void showTotal();
    static QString padded(const QString &number);

    QLineEdit *m_medEvnNo;
    QLineEdit *m_edtDesc;
    QSpinBox *m_speDura;
    QWidget *m_tbsDetail;
    QListWidget *m_clbTrCode;
    QLabel *m_pnlTotSel;
    QList<Offered> m_offered;
    QStringList m_slots;
    int m_ticked = 0;
    // Ticks set by the form itself are not the operator's.
    bool m_settingTicks = false;
};
