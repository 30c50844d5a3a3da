#include "access/TfrmDrAccSet.h"

#include "dbase/DbfError.h"
#include "kit/NumberKey.h"
#include "platform/Clock.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TextUtils.h"
#include "store/Translate.h"
#include "ui/OpenerRegistry.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kDateFormat = QStringLiteral("yyyy/MM/dd");
constexpr int kDescTyped = 35;
constexpr int kDescKept = 30;

enum DoorColumn { ColItem, ColName, ColBus, ColUnit, ColDoor, ColZone };

// A stored number field as an integer; 0 when it is no number.
int intOf(const QString &text)
{
    const int value = NumberKey::NumberOf(text.trimmed());
    return value < 0 ? 0 : value;
}

SetupFormDescriptor accessDescriptor()
{
    SetupFormDescriptor d;
    d.caption = QStringLiteral("Door Accessibility Setting");
    d.component = QStringLiteral("DrAcc");
    d.table = &TPortalisDB::AccessTable;
    d.open = &TPortalisDB::OpenAccessTable;
    d.pack = &TPortalisDB::PackAccessTable;
    d.gridColumns = { { QStringLiteral("T_NAME"), QStringLiteral("Tag Name") },
        { QStringLiteral("T_SDATE"), QStringLiteral("Start Date") },
        { QStringLiteral("T_EDATE"), QStringLiteral("End Date") } };
    d.reportListBy = true;
    d.upload = AccessLevelUpload();
    return d;
}

QDateEdit *datePicker(QWidget *parent, const char *name)
{
    auto *picker = new QDateEdit(parent);
    picker->setObjectName(QLatin1String(name));
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    picker->setDateRange(QDate(1900, 1, 1), QDate(2099, 12, 31));
    return picker;
}

} // namespace

TfrmDrAccSet::TfrmDrAccSet(QWidget *owner)
    : SetupForm(accessDescriptor(), owner)
{
    setObjectName(QStringLiteral("frmDrAccSet"));
    QWidget *page = tbsSetup();
    auto *nameLabel = new QLabel(QStringLiteral("Tag Name"), page);
    m_medName = new QLineEdit(page);
    m_medName->setObjectName(QStringLiteral("medName"));
    m_key = new NumberKey(m_medName, { QStringLiteral("002"), 2, 255, 256 }, this);
    nameLabel->setBuddy(m_medName);
    auto *descLabel = new QLabel(QStringLiteral("Description"), page);
    m_edtDesc = new QLineEdit(page);
    m_edtDesc->setObjectName(QStringLiteral("edtDesc"));
    m_edtDesc->setMaxLength(kDescTyped);
    descLabel->setBuddy(m_edtDesc);
    auto *startLabel = new QLabel(QStringLiteral("Start Date"), page);
    m_dtpSDate = datePicker(page, "dtpSDate");
    auto *endLabel = new QLabel(QStringLiteral("End Date"), page);
    m_dtpEDate = datePicker(page, "dtpEDate");
    auto *layout = new QVBoxLayout(page);
    for (QWidget *w : std::initializer_list<QWidget *> {
             nameLabel, m_medName, descLabel, m_edtDesc, startLabel, m_dtpSDate, endLabel, m_dtpEDate })
        layout->addWidget(w);
    layout->addStretch(1);

    m_tbsDetail = new QWidget(pageControl());
    m_tbsDetail->setObjectName(QStringLiteral("tbsDetail"));
    pageControl()->addTab(m_tbsDetail, QStringLiteral("De&tail"));
    m_stgDrAccSet = new QTableWidget(m_tbsDetail);
    m_stgDrAccSet->setObjectName(QStringLiteral("stgDrAccSet"));
    m_stgDrAccSet->setToolTip(QStringLiteral("Double-Click to change the door setting"));
    m_stgDrAccSet->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_stgDrAccSet->setSelectionMode(QAbstractItemView::SingleSelection);
    m_stgDrAccSet->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_stgDrAccSet->verticalHeader()->hide();
    QPalette info = m_stgDrAccSet->palette();
    info.setColor(QPalette::Base, info.color(QPalette::ToolTipBase));
    m_stgDrAccSet->setPalette(info);
    auto *detail = new QVBoxLayout(m_tbsDetail);
    detail->addWidget(m_stgDrAccSet);
    connect(m_stgDrAccSet, &QTableWidget::cellDoubleClicked, this, &TfrmDrAccSet::stgDrAccSetDblClick);

    bindKeyEdit(m_medName, QStringLiteral("T_NAME"));
    addDetailControl(m_edtDesc);
    addDetailControl(m_dtpSDate);
    addDetailControl(m_dtpEDate);
    connect(m_dtpSDate, &QDateEdit::dateChanged, this, &TfrmDrAccSet::dtpSDateChange);
    connect(m_dtpEDate, &QDateEdit::dateChanged, this, &TfrmDrAccSet::dtpEDateChange);

    // Upload does nothing while there is no controller at all.
    disconnect(bbnSend(), &QPushButton::clicked, this, &SetupForm::bbnSendClick);
    connect(bbnSend(), &QPushButton::clicked, this, &TfrmDrAccSet::bbnSendClick);
    InitDoorGrid();
    resize(760, 440);
}

// ---------------------------------------------------------------- the pattern's hooks

void TfrmDrAccSet::FormShow()
{
    m_editFlag = false;
    ClearAccessGrid();
    InitDoorGrid();
    SetupForm::FormShow();
}

void TfrmDrAccSet::ShowRecord()
{
    pageControl()->setCurrentWidget(tbsSetup());
    StationTable &t = table();
    m_medName->setText(t.fieldByName(QStringLiteral("T_NAME")).asString());
    m_edtDesc->setText(t.fieldByName(QStringLiteral("T_DESC")).asString());
    setDates(ParseYMDDate(t.fieldByName(QStringLiteral("T_SDATE")).asString()),
        ParseYMDDate(t.fieldByName(QStringLiteral("T_EDATE")).asString()));
    FillDoorGrid(false);
}

void TfrmDrAccSet::ClearEntry()
{
    pageControl()->setCurrentWidget(tbsSetup());
    m_key->offer();
    m_edtDesc->clear();
    const auto [start, end] = NewLevelDates(Clock::current().today(), Globals().ExpiryDuration);
    setDates(start, end);
    FillDoorGrid(true);
    ClearAccessGrid();
}

void TfrmDrAccSet::SetEditModeExtras(bool editing, bool adding)
{
    m_editFlag = editing;
    // Modify works on the row's own time zones.
    if (editing && !adding) {
        try {
            LoadAccessGrid();
        } catch (const DbfError &error) {
            ShowError(error.message(), this);
        }
    }
}

QString TfrmDrAccSet::NormalizedKey() const
{
    return m_key->key();
}

bool TfrmDrAccSet::KeyInRange(const QString &key) const
{
    return m_key->inRange(key);
}

bool TfrmDrAccSet::IsFixedRow() const
{
    return NumberKey::IsFixedKey(currentKey());
}

void TfrmDrAccSet::WriteRecord(StationTable &t, bool)
{
    SaveAccessLevel(t);
}

void TfrmDrAccSet::SaveAccessLevel(StationTable &t)
{
    t.fieldByName(QStringLiteral("T_DESC")).setAsString(m_edtDesc->text().left(kDescKept));
    t.fieldByName(QStringLiteral("T_SDATE")).setAsString(m_dtpSDate->date().toString(kDateFormat));
    t.fieldByName(QStringLiteral("T_EDATE")).setAsString(m_dtpEDate->date().toString(kDateFormat));
    for (int bus = 0; bus < AccessLevelGrid::kBuses; ++bus)
        for (int unit = 0; unit < AccessLevelGrid::kUnits; ++unit)
            t.fieldByName(AccessLevelGrid::columnName(bus, unit)).setAsString(m_grid.column(bus, unit));
}

// ---------------------------------------------------------------- the access grid and the door grid

void TfrmDrAccSet::ClearAccessGrid()
{
    m_grid.clear();
}

void TfrmDrAccSet::LoadAccessGrid()
{
    if (table().active() && table().hasRecord())
        m_grid.load(SettingRow::fromTable(table()));
    else
        m_grid.clear();
}

int TfrmDrAccSet::GetDoorTimeZone(int bus, int unit, int door) const
{
    StationTable &t = table();
    if (!t.active() || !t.hasRecord() || !t.hasField(AccessLevelGrid::columnName(bus, unit)))
        return 0;
    return AccessLevelGrid::zoneOf(t.fieldByName(AccessLevelGrid::columnName(bus, unit)).asString(), door);
}

void TfrmDrAccSet::InitDoorGrid()
{
    m_stgDrAccSet->clear();
    m_stgDrAccSet->setColumnCount(6);
    m_stgDrAccSet->setRowCount(1);
    QStringList headers;
    for (const char *title : { "Item", "Door Name", "Bus No", "Unit No", "Door No", "Time Zone" })
        headers << Translate(QLatin1String(title));
    m_stgDrAccSet->setHorizontalHeaderLabels(headers);
    const int widths[] = { 28, 128, 44, 45, 49, 58 };
    for (int c = 0; c < 6; ++c)
        m_stgDrAccSet->setColumnWidth(c, widths[c]);
}

void TfrmDrAccSet::FillDoorGrid(bool fresh)
{
    InitDoorGrid();
    StationTable &doors = PortalisDB().DoorTable;
    int row = 0;
    try {
        if (!doors.active())
            PortalisDB().OpenDoorTable();
        for (doors.first(); !doors.eof(); doors.next()) {
            const int bus = intOf(doors.fieldByName(QStringLiteral("T_BUSNO")).asString());
            const int unit = intOf(doors.fieldByName(QStringLiteral("T_ADDR")).asString());
            const int door = intOf(doors.fieldByName(QStringLiteral("T_DOORNO")).asString());
            const int zone = fresh ? 0 : GetDoorTimeZone(bus, unit, door);
            m_stgDrAccSet->setRowCount(row + 1);
            const QString cells[] = { QString::number(row + 1), doors.fieldByName(QStringLiteral("T_NAME")).asString(),
                QString::number(bus), QString::number(unit), QString::number(door), QString::number(zone) };
            for (int c = 0; c < 6; ++c)
                m_stgDrAccSet->setItem(row, c, new QTableWidgetItem(cells[c]));
            ++row;
        }
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    if (row > 0)
        m_stgDrAccSet->selectRow(0);
}

void TfrmDrAccSet::stgDrAccSetDblClick()
{
    if (!m_editFlag)
        return;
    const QString number = NormalizedKey();
    if (number == QLatin1String("000") || number == QLatin1String("001")) {
        ShowMessageBox(
            ProductName(), { QStringLiteral("Can not modify the default setting!"), recordLine(number) }, 1, this);
        return;
    }
    const int row = m_stgDrAccSet->currentRow() < 0 ? 0 : m_stgDrAccSet->currentRow();
    const auto cell = [&](int column) {
        const QTableWidgetItem *item = m_stgDrAccSet->item(row, column);
        return item ? item->text().trimmed() : QString();
    };
    if (cell(ColBus).isEmpty()) {
        ShowError(QStringLiteral("No record found!"), this);
        return;
    }
    const int shown = qMax(0, NumberKey::NumberOf(cell(ColZone)));
    if (!OpenRegisteredFor(
            QStringLiteral("TfrmSltTzData"), this, QStringLiteral("%1").arg(shown, 3, 10, QLatin1Char('0'))))
        return;
    StationTable &zones = PortalisDB().TimeZoneTable;
    int zone = 0;
    try {
        zone = qMax(0, NumberKey::NumberOf(zones.fieldByName(QStringLiteral("T_NAME")).asString().trimmed()));
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return;
    }
    zone = qMin(zone, 255);
    m_stgDrAccSet->item(row, ColZone)->setText(QString::number(zone));
    m_grid.setZone(intOf(cell(ColBus)), intOf(cell(ColUnit)), intOf(cell(ColDoor)), zone);
}

// ---------------------------------------------------------------- number and dates

void TfrmDrAccSet::medNameExit()
{
    m_key->exit();
}

void TfrmDrAccSet::setDates(const QDate &start, const QDate &end)
{
    m_settingDates = true;
    m_dtpSDate->setDate(start.isValid() ? start : m_dtpSDate->minimumDate());
    m_dtpEDate->setDate(end.isValid() ? end : m_dtpEDate->minimumDate());
    m_settingDates = false;
}

void TfrmDrAccSet::dtpSDateChange()
{
    if (m_settingDates)
        return;
    setDates(m_dtpSDate->date(), m_dtpSDate->date());
}

void TfrmDrAccSet::dtpEDateChange()
{
    if (m_settingDates)
        return;
    if (m_dtpEDate->date() < m_dtpSDate->date())
        setDates(m_dtpEDate->date(), m_dtpSDate->date());
}

// ---------------------------------------------------------------- upload

void TfrmDrAccSet::bbnSendClick()
{
    try {
        if (ControllerRows().isEmpty())
            return;
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return;
    }
    SetupForm::bbnSendClick();
}
