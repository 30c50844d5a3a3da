/*
 * Edits an access level: its number, its start and end dates, and a time zone for each door. The
 * door grid on screen shows the zones, but edits are gathered in m_grid and reach the row only
 * when the level is saved. For Modify, LoadAccessGrid fills m_grid from the row and keeps a copy
 * in m_loaded; saving compares the two, so that only changed doors are written. A new level starts
 * from an empty grid and writes every column. The two date handlers keep the end from falling
 * before the start.
 */
#include "access/TfrmDrAccSet.h"

#include "access/LevelGrids.h"
#include "dbase/DbfError.h"
#include "kit/NumberKey.h"
#include "platform/Clock.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TextUtils.h"
#include "ui/OpenerRegistry.h"
#include "ui/SectionWidth.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Rows are written in this fixed form whatever the locale; the pickers show the locale's long form
// instead.
const QString kDateFormat = QStringLiteral("yyyy/MM/dd");

// Must follow the order of the titles in InitDoorGrid, because cells are read and written by these
// positions.
enum DoorColumn { ColItem, ColName, ColBus, ColUnit, ColDoor, ColZone };

// A stored number field as an integer; 0 when it is no number.
int intOf(const QString &text)
{
    // NumberOf answers a negative value for text that is no number.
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
    ShowEveryDate(picker);
    // The lower end also stands in for a missing date, as setDates falls back to the picker's
    // minimum.
    picker->setDateRange(QDate(1900, 1, 1), QDate(2099, 12, 31));
    return picker;
}

} // namespace

TfrmDrAccSet::TfrmDrAccSet(QWidget *owner)
    : NumberedSetupForm(accessDescriptor(), QStringLiteral("medName"), LevelRule(), owner)
{
    setObjectName(QStringLiteral("frmDrAccSet"));
    QWidget *page = tbsSetup();
    auto *startLabel = new QLabel(QStringLiteral("Start Date"), page);
    m_dtpSDate = datePicker(page, "dtpSDate");
    auto *endLabel = new QLabel(QStringLiteral("End Date"), page);
    m_dtpEDate = datePicker(page, "dtpEDate");
    for (QWidget *w : std::initializer_list<QWidget *> { startLabel, m_dtpSDate, endLabel, m_dtpEDate })
        detailLayout()->addWidget(w);
    detailLayout()->addStretch(1);

    m_stgDrAccSet = LevelGrids::AddDetailPage(
        *this, QStringLiteral("stgDrAccSet"), QStringLiteral("Double-Click to change the door setting"), m_tbsDetail);
    connect(m_stgDrAccSet, &QTableWidget::cellDoubleClicked, this, &TfrmDrAccSet::stgDrAccSetDblClick);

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
    // Cleared before the base form shows, so a double click changes nothing until an edit mode is
    // entered.
    m_editFlag = false;
    ClearAccessGrid();
    InitDoorGrid();
    SetupForm::FormShow();
}

void TfrmDrAccSet::ShowRecord()
{
    pageControl()->setCurrentWidget(tbsSetup());
    NumberedSetupForm::ShowRecord();
    StationTable &t = table();
    QStringList unreadable;
    // Both dates are set in one call so that the change handlers do not adjust one against the
    // other. Fields that can't be read are collected in the list.
    setDates(
        ShownYMDDate(t.fieldByName(QStringLiteral("T_SDATE")).asString(), QStringLiteral("Start Date"), unreadable),
        ShownYMDDate(t.fieldByName(QStringLiteral("T_EDATE")).asString(), QStringLiteral("End Date"), unreadable));
    FillDoorGrid(false);
    // Comes last, so that the message appears over a form that is already filled.
    TellUnreadableDates(unreadable, this);
}

void TfrmDrAccSet::ClearEntry()
{
    NumberedSetupForm::ClearEntry();
    const auto [start, end] = NewLevelDates(Clock::current().today(), Globals().ExpiryDuration);
    setDates(start, end);
    // A new level shows zone 0 for the doors without reading the table, whose current row is still
    // another level.
    FillDoorGrid(true);
    // Empties m_grid as well, since SaveAccessLevel writes a new level from it and not from the
    // cells on screen.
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

void TfrmDrAccSet::WriteRecord(StationTable &t, bool adding)
{
    NumberedSetupForm::WriteRecord(t, adding);
    SaveAccessLevel(t, adding);
}

// Only sets fields; WriteRecord calls it after the base class has written its own, and posting is
// left to the caller.
void TfrmDrAccSet::SaveAccessLevel(StationTable &t, bool adding)
{
    t.fieldByName(QStringLiteral("T_SDATE")).setAsString(m_dtpSDate->date().toString(kDateFormat));
    t.fieldByName(QStringLiteral("T_EDATE")).setAsString(m_dtpEDate->date().toString(kDateFormat));
    for (int bus = 0; bus < AccessLevelGrid::kBuses; ++bus)
        for (int unit = 0; unit < AccessLevelGrid::kUnits; ++unit) {
            DbfField column = t.fieldByName(AccessLevelGrid::columnName(bus, unit));
            if (adding) {
                // A new row has no earlier contents to respect, so each bus and unit column is
                // written whole.
                column.setAsString(m_grid.column(bus, unit));
                continue;
            }
            // A modified level gets the doors the operator changed, in the
            // column as the file holds it: a door another station's clean-up
            // cleared meanwhile stays cleared.
            if (const std::optional<QString> changed = m_grid.changedColumn(m_loaded, column.asString(), bus, unit))
                column.setAsString(*changed);
        }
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
    // The copy is the state before editing. If one door goes from zone 3 to zone 5, only that door
    // differs between the two grids, and only its place is changed in the stored column.
    m_loaded = m_grid;
}

void TfrmDrAccSet::InitDoorGrid()
{
    LevelGrids::SetTitles(m_stgDrAccSet,
        { { "Item", 28 }, { "Door Name", 128 }, { "Bus No", 44 }, { "Unit No", 45 }, { "Door No", 49 },
            { "Time Zone", 58 } });
}

// Zones come from the table's current row, not from m_grid; with fresh set they are 0 throughout.
void TfrmDrAccSet::FillDoorGrid(bool fresh)
{
    InitDoorGrid();
    LevelGrids::FillDoorRows(
        m_stgDrAccSet,
        [this, fresh](
            int bus, int unit, int door) { return fresh ? 0 : LevelGrids::DoorZone(table(), bus, unit, door); },
        this);
}

// Opens the time zone picker for the clicked door and puts the answer both in the cell and in
// m_grid. The row itself is not touched until the level is saved.
void TfrmDrAccSet::stgDrAccSetDblClick()
{
    if (!m_editFlag)
        return;
    const QString number = NormalizedKey();
    // Levels 000 and 001 are fixed: their door zones can't be changed here even in an edit mode.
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
    // A row without a bus number stands for no door, so there is nothing to set.
    if (cell(ColBus).isEmpty()) {
        ShowError(QStringLiteral("No record found!"), this);
        return;
    }
    // The picker opens on the zone now shown, padded to three digits: 7 becomes "007". A blank
    // cell gives "000".
    const int shown = qMax(0, NumberKey::NumberOf(cell(ColZone)));
    if (!OpenRegisteredFor(
            QStringLiteral("TfrmSltTzData"), this, QStringLiteral("%1").arg(shown, 3, 10, QLatin1Char('0'))))
        return;
    // The picker leaves its choice as the current row of the data module's time zone table.
    StationTable &zones = PortalisDB().TimeZoneTable;
    int zone = 0;
    try {
        zone = qMax(0, NumberKey::NumberOf(zones.fieldByName(QStringLiteral("T_NAME")).asString().trimmed()));
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return;
    }
    // Zone numbers stop at 255, so a choice of 300 would be kept as 255.
    zone = qMin(zone, 255);
    m_stgDrAccSet->item(row, ColZone)->setText(QString::number(zone));
    // This is the change that gets saved; the cell text above serves the display.
    m_grid.setZone(intOf(cell(ColBus)), intOf(cell(ColUnit)), intOf(cell(ColDoor)), zone);
}

// ---------------------------------------------------------------- number and dates

void TfrmDrAccSet::setDates(const QDate &start, const QDate &end)
{
    // setDate emits dateChanged at once. Without the flag the handlers would run between the two
    // calls and move the dates again.
    m_settingDates = true;
    m_dtpSDate->setDate(start.isValid() ? start : m_dtpSDate->minimumDate());
    m_dtpEDate->setDate(end.isValid() ? end : m_dtpEDate->minimumDate());
    m_settingDates = false;
}

// A new start date pulls the end to the same day, so a period is entered start first and end
// second.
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
    // An end before the start swaps the two: with the start on the 10th, picking the 5th as end
    // gives the 5th to the 10th.
    if (m_dtpEDate->date() < m_dtpSDate->date())
        setDates(m_dtpEDate->date(), m_dtpSDate->date());
}

// ---------------------------------------------------------------- upload

void TfrmDrAccSet::bbnSendClick()
{
    try {
        // Asked at each click, so controllers added while the form is open are taken into account.
        if (ControllerRows().isEmpty())
            return;
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return;
    }
    SetupForm::bbnSendClick();
}
