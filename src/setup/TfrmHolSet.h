#pragma once
// "Holiday Type I Setting" and "Holiday Type II Setting": the two lists of
// holidays, dates of month and day that recur every year, kept in
// Kx7HOLIDAY1 and Kx7HOLIDAY2 (T_DATE "MM/DD", the key on I_DATE; T_DESC).
// One form serves both, made for type 1 or 2: the table, the Upload right
// (3, 1, 21 or 22) and the download operation (14 or 16) follow the type.
//
// The date is picked with the calendar (btnDate, open in add mode only) and
// shown beside it in words ("DECEMBER, 25"); the picker starts on the
// remembered date: today whenever the form is shown, then the month and day
// last picked. Modify changes only the description.
//
// A list goes to the controllers whole: every ready controller receives one
// line of 50 slots MMDD, the holidays in date order and "0000" past the
// last; holidays after the fiftieth are not sent. An empty list is sent too
// (every slot "0000"), so that the controllers forget deleted holidays.
// Delete asks the upload question after the row has gone and the table is
// packed, and sends what remains. "Nothing to send.." when no controller is
// ready.

#include "kit/SetupForm.h"

class CommandSender;
class QLabel;
class QPushButton;

class TfrmHolSet : public SetupForm
{
    Q_OBJECT
public:
    // type: 1 or 2.
    explicit TfrmHolSet(int type, QWidget *owner = nullptr);

    int type() const { return m_type; }
    QPushButton *btnDate() const { return m_btnDate; }
    QLabel *lblDate() const { return m_lblDate; }
    QLineEdit *edtDesc() const { return m_edtDesc; }
    QLabel *pnlTotal() const { return m_pnlTotal; }
    // The date the calendar starts on; the year is always today's of the
    // last showing, and 29 February may stand beside any year.
    int RememberedYear() const { return m_year; }
    int RememberedMonth() const { return m_month; }
    int RememberedDay() const { return m_day; }

    // The download lines of a holiday list (rows in date order) for the
    // controllers (rows of the controller table in the order walked): one
    // per ready controller.
    static UploadLines HolidayLines(
        const QList<SettingRow> &holidays, const QList<SettingRow> &controllers, const CommandSender &sender);
    // The rows of the type's holiday table in date order, read through a
    // handle of their own so that the form's position stays. Raises DbfError.
    static QList<SettingRow> HolidayRows(int type);

public slots:
    void btnDateClick();

protected:
    void FormShow() override;
    void ShowRecord() override;
    void ClearEntry() override;
    void SetEditModeExtras(bool editing, bool adding) override;
    QString NormalizedKey() const override;
    void WriteRecord(StationTable &table, bool adding) override;
    void SendToControllers(bool deleting) override;

private:
    // "DECEMBER, 25".
    static QString DateInWords(int month, const QString &day);

    int m_type;
    int m_year = 0;
    int m_month = 1;
    int m_day = 1;
    QPushButton *m_btnDate;
    QLabel *m_lblDate;
    QLineEdit *m_edtDesc;
    QLabel *m_pnlTotal;
};
