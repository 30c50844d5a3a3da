/*
 * Edits one of two holiday lists, chosen once by the constructor's type, and sends the whole list
 * to the controllers. The descriptor built from the type steers the base form, while the hooks
 * here fill the date button, the words beside it and the total. The button's text is the key
 * itself: btnDateClick writes it and NormalizedKey reads it back. An upload reads the saved rows
 * through a second table handle, builds the lines and hands them to RunDownload.
 */
#include "setup/TfrmHolSet.h"

#include "comm/forms/TSendDataForm.h"
#include "dbase/DbfError.h"
#include "platform/Clock.h"
#include "setup/TfrmCalendar.h"
#include "store/MessageService.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TextUtils.h"
#include "store/Translate.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kDescWidth = 30;

QString fileOf(int type)
{
    return type == 1 ? QStringLiteral("Kx7HOLIDAY1.DBF") : QStringLiteral("Kx7HOLIDAY2.DBF");
}

SetupFormDescriptor holidayDescriptor(int type)
{
    const bool first = type == 1;
    SetupFormDescriptor d;
    d.caption = first ? QStringLiteral("Holiday Type I Setting") : QStringLiteral("Holiday Type II Setting");
    d.component = first ? QStringLiteral("HolSetT1") : QStringLiteral("HolSetT2");
    d.table = first ? &TPortalisDB::Holiday1Table : &TPortalisDB::Holiday2Table;
    d.open = first ? &TPortalisDB::OpenHoliday1Table : &TPortalisDB::OpenHoliday2Table;
    // Type II has no pack operation of its own: the form packs it with PackTable.
    if (first)
        d.pack = &TPortalisDB::PackHoliday1Table;
    d.keyIndex = QStringLiteral("I_DATE");
    d.descIndex = QStringLiteral("I_DESC");
    d.gridColumns = { { QStringLiteral("T_DATE"), QStringLiteral("Date (MM/DD)") } };
    d.nameTitle = QStringLiteral("Date");
    d.descTitle = QStringLiteral("Description");
    UploadDescriptor upload;
    upload.operation = first ? DownloadOp::SendHolidays1ToEach : DownloadOp::SendHolidays2ToEach;
    upload.rightMain = 3;
    upload.rightSub = 1;
    upload.rightIndex = first ? 21 : 22;
    d.upload = upload;
    d.uploadAfterDelete = true;
    return d;
}

} // namespace

// A type other than 2 becomes 1, for the descriptor and for m_type alike, so that the two cannot
// disagree. The test stands twice because the base is constructed before m_type has a value.
TfrmHolSet::TfrmHolSet(int type, QWidget *owner)
    : SetupForm(holidayDescriptor(type == 2 ? 2 : 1), owner)
    , m_type(type == 2 ? 2 : 1)
{
    setObjectName(m_type == 1 ? QStringLiteral("frmHolSet1") : QStringLiteral("frmHolSet2"));
    const QDate today = Clock::current().today();
    m_year = today.year();
    m_month = today.month();
    m_day = today.day();

    auto *dateLabel = new QLabel(QStringLiteral("Date (MM/DD)"), tbsSetup());
    m_btnDate = new QPushButton(tbsSetup());
    m_btnDate->setObjectName(QStringLiteral("btnDate"));
    m_btnDate->setAutoDefault(false);
    // Stays disabled until SetEditModeExtras opens it for an add: the date is the key, which
    // Modify must not change.
    m_btnDate->setEnabled(false);
    m_btnDate->setMinimumWidth(80);
    connect(m_btnDate, &QPushButton::clicked, this, &TfrmHolSet::btnDateClick);
    m_lblDate = new QLabel(tbsSetup());
    m_lblDate->setObjectName(QStringLiteral("lblDate"));
    // The date in words is data, not a caption to translate.
    m_lblDate->setProperty("tag", 99);
    dateLabel->setBuddy(m_btnDate);

    auto *descLabel = new QLabel(QStringLiteral("Description"), tbsSetup());
    m_edtDesc = new QLineEdit(tbsSetup());
    m_edtDesc->setObjectName(QStringLiteral("edtDesc"));
    m_edtDesc->setMaxLength(kDescWidth);
    descLabel->setBuddy(m_edtDesc);

    auto *totalLabel = new QLabel(QStringLiteral("Total :"), tbsSetup());
    m_pnlTotal = new QLabel(tbsSetup());
    m_pnlTotal->setObjectName(QStringLiteral("pnlTotal"));
    m_pnlTotal->setProperty("tag", 99);
    m_pnlTotal->setFrameShape(QFrame::Panel);
    m_pnlTotal->setFrameShadow(QFrame::Sunken);
    m_pnlTotal->setMinimumWidth(60);

    auto *date = new QHBoxLayout;
    date->addWidget(m_btnDate);
    date->addWidget(m_lblDate, 1);
    auto *total = new QHBoxLayout;
    total->addStretch(1);
    total->addWidget(totalLabel);
    total->addWidget(m_pnlTotal);
    auto *layout = new QVBoxLayout(tbsSetup());
    layout->addWidget(dateLabel);
    layout->addLayout(date);
    layout->addWidget(descLabel);
    layout->addWidget(m_edtDesc);
    layout->addStretch(1);
    layout->addLayout(total);

    bindKeyField(QStringLiteral("T_DATE"));
    addDetailControl(m_edtDesc);
}

// The day is taken as text so that its leading zero survives: "05" is shown as "05", not as "5".
QString TfrmHolSet::DateInWords(int month, const QString &day)
{
    return MonthNameConvert(1, QString::number(month)) + QStringLiteral(", ") + day;
}

void TfrmHolSet::FormShow()
{
    // A form object shown again on a later day would still hold the constructor's date, so today
    // is read afresh; this also drops the month and day last picked.
    const QDate today = Clock::current().today();
    m_year = today.year();
    m_month = today.month();
    m_day = today.day();
    SetupForm::FormShow();
}

void TfrmHolSet::ShowRecord()
{
    StationTable &t = table();
    const QString date = t.fieldByName(QStringLiteral("T_DATE")).asString();
    m_btnDate->setText(date);
    // The date is cut by position: "12/25" gives month 12 from the first two characters and day
    // "25" from index 3, just past the slash.
    m_lblDate->setText(DateInWords(date.left(2).toInt(), date.mid(3, 2)));
    m_edtDesc->setText(t.fieldByName(QStringLiteral("T_DESC")).asString());
    m_pnlTotal->setText(QString::number(t.recordCount()));
}

void TfrmHolSet::ClearEntry()
{
    SetupForm::ClearEntry();
    // A tag of 1 on the add button marks add mode.
    const bool adding = bbnAdd()->property("tag").toInt() == 1;
    m_btnDate->setText(QString());
    // A new holiday has no date yet; an empty list has nothing to show.
    m_lblDate->setText(adding ? Translate(QStringLiteral("N/A")) : QString());
    m_edtDesc->clear();
    const StationTable &t = table();
    // With no row to show, the total is set to 0 here instead of in ShowRecord. While adding, the
    // count on screen stays.
    if (!adding && (!t.active() || !t.hasRecord()))
        m_pnlTotal->setText(QStringLiteral("0"));
}

void TfrmHolSet::SetEditModeExtras(bool editing, bool adding)
{
    m_btnDate->setEnabled(editing && adding);
    if (editing && adding)
        m_btnDate->setFocus();
}

QString TfrmHolSet::NormalizedKey() const
{
    // No padding is needed here, as btnDateClick already writes two digits for each part; the text
    // is blank until a date is picked.
    return m_btnDate->text().trimmed();
}

void TfrmHolSet::WriteRecord(StationTable &t, bool)
{
    // The description as typed.
    t.fieldByName(QStringLiteral("T_DESC")).setAsString(m_edtDesc->text());
}

void TfrmHolSet::btnDateClick()
{
    TfrmCalendar calendar(this);
    // The combo counts from 0, so December, month 12, is entry 11.
    calendar.cmbMonth()->setCurrentIndex(m_month - 1);
    calendar.medYear()->setText(QString::asprintf("%04d", m_year));
    calendar.setGridDate(m_year, m_month, m_day);
    // Cancel leaves the button, the words and the remembered date as they were.
    if (calendar.exec() != QDialog::Accepted)
        return;
    // The year is not remembered.
    m_day = calendar.gridDay();
    m_month = calendar.gridMonth();
    const QString day = QString::asprintf("%02d", m_day);
    // Both parts are padded, so 5 March becomes "03/05". ShowRecord's cuts by position rely on
    // this width, and as text "03/05" sorts before "12/25".
    m_btnDate->setText(QString::asprintf("%02d/", m_month) + day);
    m_lblDate->setText(DateInWords(m_month, day));
}

// ---------------------------------------------------------------- upload

UploadLines TfrmHolSet::HolidayLines(
    const QList<SettingRow> &holidays, const QList<SettingRow> &controllers, const CommandSender &sender)
{
    UploadDescriptor whole;
    // The row and the target are ignored because each controller gets the same record, made from
    // the whole list. The list is captured by reference, so the descriptor must not outlive this
    // call.
    whole.record = [&holidays](const SettingRow &, const SettingTarget &, bool) { return holidayRecord(holidays); };
    return BuildUploadLines(whole, SettingRow(), false, controllers, sender);
}

QList<SettingRow> TfrmHolSet::HolidayRows(int type)
{
    StationTable holidays(type == 1 ? QStringLiteral("Holiday1Table") : QStringLiteral("Holiday2Table"));
    PortalisDB().SelectTableDatabase(holidays);
    holidays.setTableName(fileOf(type));
    // This index gives the date order that HolidayLines expects of its rows.
    holidays.setIndexName(QStringLiteral("I_DATE"));
    holidays.setReadOnly(true);
    holidays.open();
    return rowsOf(holidays);
}

// The flag is ignored: after a save or a delete alike, the list as it now stands goes out whole.
void TfrmHolSet::SendToControllers(bool)
{
    const UploadDescriptor &upload = *descriptor().upload;
    TSendDataForm &dialog = sendDataForm();
    UploadLines lines;
    try {
        lines = HolidayLines(HolidayRows(m_type), ControllerRows(), dialog.engine().Sender());
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return;
    }
    // Errors do not end the upload: once they have been shown, the lines that could be built are
    // still sent.
    if (!lines.errors.isEmpty())
        ShowMessageBox(ProductName(), { QStringLiteral("Error :"), lines.errors.join(u'\n') }, 1, this);
    if (lines.lines.isEmpty()) {
        ShowError(QStringLiteral("Nothing to send.."), this);
        return;
    }
    RunDownload(upload.operation, lines.lines, dialog, this);
}
