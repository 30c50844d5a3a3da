#include "access/TfrmFlrAccSet.h"

#include "dbase/DbfError.h"
#include "dbase/DbfTable.h"
#include "kit/NumberKey.h"
#include "platform/Clock.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "store/TextUtils.h"
#include "store/Translate.h"
#include "ui/OpenerRegistry.h"
#include "ui/TableGrid.h"

#include <QAbstractItemView>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kEndDate = QStringLiteral("2020/12/31");
constexpr int kDescTyped = 35;
constexpr int kDescKept = 30;

enum Column { ColItem, ColName, ColBus, ColUnit, ColPanel, ColZone, ColumnCount };

// The integer of a stored number, -1 when it is not all digits.
int storedNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || !IsAllDigits(t))
        return -1;
    bool ok = false;
    const int value = t.toInt(&ok);
    return ok ? value : -1;
}

QString two(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString three(int value)
{
    return QStringLiteral("%1").arg(value, 3, 10, QLatin1Char('0'));
}

SetupFormDescriptor floorAccessDescriptor()
{
    SetupFormDescriptor d;
    d.caption = QStringLiteral("Floor Accessibility Setting");
    d.component = QStringLiteral("FlrAcc");
    d.table = &TPortalisDB::FlrAccTable;
    d.open = &TPortalisDB::OpenFlrAccTable;
    d.pack = &TPortalisDB::PackFlrAccTable;
    d.reportListBy = true;
    d.upload = TfrmFlrAccSet::FloorAccessUpload();
    return d;
}

// The addresses of the lift controllers, "bus * 16 + unit", from the controller file.
QSet<int> liftAddresses()
{
    QSet<int> lifts;
    DbfTable controllers;
    controllers.open(PortalisDB().SysDataPath(), QStringLiteral("Kx7CTRLER.DBF"), {}, DbfTable::ReadOnly);
    for (controllers.first(); !controllers.eof(); controllers.next()) {
        const auto field
            = [&controllers](const char *f) { return controllers.fieldByName(QLatin1String(f)).asString(); };
        if (GetControllerTypeCode(field("T_TYPE").trimmed()) != QLatin1String("LF"))
            continue;
        const int bus = storedNumber(field("T_BUSNO").left(2));
        const int unit = storedNumber(field("T_ADDR").left(2));
        if (bus >= 0 && bus < TfrmFlrAccSet::kBuses && unit >= 0 && unit < TfrmFlrAccSet::kUnits)
            lifts.insert(bus * TfrmFlrAccSet::kUnits + unit);
    }
    return lifts;
}

} // namespace

TfrmFlrAccSet::TfrmFlrAccSet(QWidget *owner)
    : SetupForm(floorAccessDescriptor(), owner)
{
    setObjectName(QStringLiteral("frmFlrAccSet"));
    auto *nameLabel = new QLabel(QStringLiteral("Tag Name"), tbsSetup());
    m_medName = new QLineEdit(tbsSetup());
    m_medName->setObjectName(QStringLiteral("medName"));
    // Nothing is checked on leaving the number; Save checks it.
    m_key = new NumberKey(m_medName, { QStringLiteral("002"), 2, 99, 0 }, this);
    nameLabel->setBuddy(m_medName);
    auto *descLabel = new QLabel(QStringLiteral("Description"), tbsSetup());
    m_edtDesc = new QLineEdit(tbsSetup());
    m_edtDesc->setObjectName(QStringLiteral("edtDesc"));
    m_edtDesc->setMaxLength(kDescTyped);
    descLabel->setBuddy(m_edtDesc);
    auto *layout = new QVBoxLayout(tbsSetup());
    layout->addWidget(nameLabel);
    layout->addWidget(m_medName);
    layout->addWidget(descLabel);
    layout->addWidget(m_edtDesc);
    layout->addStretch();
    bindKeyEdit(m_medName, QStringLiteral("T_NAME"));
    addDetailControl(m_edtDesc);

    m_tbsDetail = new QWidget(pageControl());
    m_tbsDetail->setObjectName(QStringLiteral("tbsDetail"));
    pageControl()->addTab(m_tbsDetail, QStringLiteral("De&tail"));
    m_stgFlrAccSet = new QTableWidget(m_tbsDetail);
    m_stgFlrAccSet->setObjectName(QStringLiteral("stgFlrAccSet"));
    m_stgFlrAccSet->setToolTip(QStringLiteral("Double-Click to change the floor setting"));
    m_stgFlrAccSet->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_stgFlrAccSet->setSelectionMode(QAbstractItemView::SingleSelection);
    m_stgFlrAccSet->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_stgFlrAccSet->verticalHeader()->hide();
    QPalette palette = m_stgFlrAccSet->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    m_stgFlrAccSet->setPalette(palette);
    auto *detailLayout = new QVBoxLayout(m_tbsDetail);
    detailLayout->addWidget(m_stgFlrAccSet);
    connect(m_stgFlrAccSet, &QTableWidget::cellDoubleClicked, this, [this] { stgFlrAccSetDblClick(); });
    InitPanelGrid();
    ClearPanelZones();

    // Delete ends on the first row whatever the operator answered.
    connect(bbnDel(), &QPushButton::clicked, this, [this] {
        StationTable &t = table();
        try {
            if (!t.active() || !t.hasRecord())
                return;
            t.first();
            grid()->followTable();
            ShowRecord();
        } catch (const DbfError &error) {
            ShowError(error.message(), this);
        }
    });
    resize(640, 480);
}

UploadDescriptor TfrmFlrAccSet::FloorAccessUpload()
{
    UploadDescriptor upload;
    upload.operation = DownloadOp::SendFloorAccessLevel;
    upload.targets = UploadDescriptor::Targets::LiftControllers;
    upload.rightMain = 3;
    upload.rightSub = 1;
    upload.rightIndex = 44;
    upload.record = [](const SettingRow &row, const SettingTarget &target, bool deleting) {
        const int level = LevelNumber(row.text(QStringLiteral("T_NAME")));
        if (level > 99)
            return RecordResult { {}, QStringLiteral("Invalid data entry!") };
        if (deleting)
            return RecordResult { two(level) + QStringLiteral("0000"), {} };
        return floorAccessRecord(row, target);
    };
    return upload;
}

int TfrmFlrAccSet::LevelNumber(const QString &name)
{
    return std::max(storedNumber(name), 0);
}

QString TfrmFlrAccSet::ColumnName(int bus, int unit)
{
    return QStringLiteral("C") + two(bus) + two(unit);
}

void TfrmFlrAccSet::FormShow()
{
    m_editing = false;
    ClearPanelZones();
    InitPanelGrid();
    SetupForm::FormShow();
}

void TfrmFlrAccSet::InitPanelGrid()
{
    static const char *const titles[ColumnCount]
        = { "Item", "Panel Name", "Bus No", "Unit No", "Panel No", "Floor Zone" };
    static const int widths[ColumnCount] = { 30, 130, 45, 45, 65, 65 };
    m_stgFlrAccSet->clear();
    m_stgFlrAccSet->setColumnCount(ColumnCount);
    m_stgFlrAccSet->setRowCount(1);
    QStringList headers;
    for (const char *title : titles)
        headers << Translate(QLatin1String(title));
    m_stgFlrAccSet->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < ColumnCount; ++c)
        m_stgFlrAccSet->setColumnWidth(c, widths[c]);
}

void TfrmFlrAccSet::ClearPanelZones()
{
    for (int bus = 0; bus < kBuses; ++bus)
        for (int unit = 0; unit < kUnits; ++unit)
            for (int panel = 0; panel < kPanels; ++panel)
                m_panelZones.at(size_t(bus)).at(size_t(unit)).at(size_t(panel)) = { bus, unit, panel, 0 };
}

void TfrmFlrAccSet::LoadPanelZones()
{
    for (int bus = 0; bus < kBuses; ++bus)
        for (int unit = 0; unit < kUnits; ++unit)
            for (int panel = 0; panel < kPanels; ++panel)
                m_panelZones.at(size_t(bus)).at(size_t(unit)).at(size_t(panel))
                    = { bus, unit, panel, GetPanelZone(bus, unit, panel) };
}

int TfrmFlrAccSet::GetPanelZone(int bus, int unit, int panel) const
{
    if (panel < 0 || panel >= kPanels)
        return 0;
    StationTable &t = table();
    if (!t.active() || !t.hasRecord())
        return 0;
    const QString column = t.fieldByName(ColumnName(bus, unit)).asString();
    return std::clamp(storedNumber(column.mid(panel * 3, 3)), 0, 255);
}

void TfrmFlrAccSet::FillPanelGrid(bool fresh)
{
    InitPanelGrid();
    int row = 0;
    try {
        const QSet<int> lifts = liftAddresses();
        DbfTable doors;
        doors.open(PortalisDB().SysDataPath(), QStringLiteral("Kx7DOOR.DBF"),
            FindTableDef(QStringLiteral("Kx7DOOR.DBF"))->indexes, DbfTable::ReadOnly);
        doors.setIndex(QStringLiteral("I_NAME"));
        for (doors.first(); !doors.eof(); doors.next()) {
            const auto field = [&doors](const char *f) { return doors.fieldByName(QLatin1String(f)).asString(); };
            const int bus = storedNumber(field("T_BUSNO").left(2));
            const int unit = storedNumber(field("T_ADDR").left(2));
            const int door = storedNumber(field("T_DOORNO"));
            if (bus < 0 || bus >= kBuses || unit < 0 || unit >= kUnits || door < 0 || door >= kPanels
                || !lifts.contains(bus * kUnits + unit))
                continue;
            m_stgFlrAccSet->setRowCount(row + 1);
            const QString cells[ColumnCount]
                = { QString::number(row + 1), field("T_NAME").trimmed(), QString::number(bus), QString::number(unit),
                      QString::number(door), QString::number(fresh ? 0 : GetPanelZone(bus, unit, door)) };
            for (int c = 0; c < ColumnCount; ++c)
                m_stgFlrAccSet->setItem(row, c, new QTableWidgetItem(cells[c]));
            ++row;
        }
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    m_stgFlrAccSet->viewport()->update();
}

void TfrmFlrAccSet::ShowRecord()
{
    SetupForm::ShowRecord();
    StationTable &t = table();
    m_edtDesc->setText(t.fieldByName(QStringLiteral("T_DESC")).asString());
    FillPanelGrid(false);
    LoadPanelZones();
}

void TfrmFlrAccSet::ClearEntry()
{
    SetupForm::ClearEntry();
    pageControl()->setCurrentWidget(tbsSetup());
    m_key->offer();
    m_edtDesc->clear();
    FillPanelGrid(true);
    ClearPanelZones();
}

void TfrmFlrAccSet::SetEditModeExtras(bool editing, bool)
{
    m_editing = editing;
}

QString TfrmFlrAccSet::NormalizedKey() const
{
    return m_key->key();
}

bool TfrmFlrAccSet::KeyInRange(const QString &key) const
{
    return m_key->inRange(key);
}

bool TfrmFlrAccSet::IsFixedRow() const
{
    return NumberKey::IsFixedKey(currentKey());
}

void TfrmFlrAccSet::stgFlrAccSetDblClick()
{
    if (!m_editing)
        return;
    const QString level = NormalizedKey();
    if (level == QLatin1String("000") || level == QLatin1String("001")) {
        ShowMessageBox(
            ProductName(), { QStringLiteral("Can not modify the default setting!"), recordLine(level) }, 1, this);
        return;
    }
    const int row = m_stgFlrAccSet->currentRow();
    const auto cell = [this, row](int column) {
        const QTableWidgetItem *item = row >= 0 ? m_stgFlrAccSet->item(row, column) : nullptr;
        return item ? item->text().trimmed() : QString();
    };
    const int bus = storedNumber(cell(ColBus));
    const int unit = storedNumber(cell(ColUnit));
    const int panel = storedNumber(cell(ColPanel));
    if (cell(ColBus).isEmpty() || bus < 0 || bus >= kBuses || unit < 0 || unit >= kUnits || panel < 0
        || panel >= kPanels) {
        ShowError(QStringLiteral("No record found!"), this);
        return;
    }
    const int current = std::max(storedNumber(cell(ColZone)), 0);
    // On OK the data module's floor zone table stands on the zone picked.
    if (!OpenRegisteredFor(QStringLiteral("TfrmSltFzData"), this, three(current)))
        return;
    StationTable &zones = PortalisDB().FlrZoneTable;
    if (!zones.active() || !zones.hasRecord())
        return;
    const int zone = std::clamp(storedNumber(zones.fieldByName(QStringLiteral("T_NAME")).asString()), 0, 255);
    m_stgFlrAccSet->item(row, ColZone)->setText(QString::number(zone));
    m_panelZones.at(size_t(bus)).at(size_t(unit)).at(size_t(panel)).zone = zone;
}

void TfrmFlrAccSet::WriteRecord(StationTable &t, bool)
{
    // SaveFloorAccess without the Insert/Edit and Post the form pattern does around it.
    t.fieldByName(QStringLiteral("T_DESC")).setAsString(m_edtDesc->text().left(kDescKept));
    t.fieldByName(QStringLiteral("T_SDATE"))
        .setAsString(Clock::current().today().toString(QStringLiteral("yyyy/MM/dd")));
    t.fieldByName(QStringLiteral("T_EDATE")).setAsString(kEndDate);
    for (int bus = 0; bus < kBuses; ++bus)
        for (int unit = 0; unit < kUnits; ++unit)
            t.fieldByName(ColumnName(bus, unit))
                .setAsString(three(panelZone(bus, unit, 0).zone) + three(panelZone(bus, unit, 1).zone));
}

void TfrmFlrAccSet::SendToControllers(bool deleting)
{
    // A level the lift controllers cannot hold is refused before anything is asked of them.
    if (LevelNumber(currentKey()) > 99) {
        ShowError(QStringLiteral("Invalid data entry!"), this);
        return;
    }
    SetupForm::SendToControllers(deleting);
}
