/*
 * Edits guard tour routes: a controller and an ordered list of up to kMaxStations of its doors.
 * The base form drives the record handling and calls the overrides here to show, clear, check and
 * write a route. m_bus and m_unit hold the controller whose doors are offered, so they must be set
 * before LoadDoorList runs. SaveChecks confirms the chosen names against the door table before
 * WriteRecord turns them into door numbers. The moves between the two lists are left to
 * StationListPair.
 */
#include "guardtour/TfrmGTRouteSet.h"

#include "guardtour/StationListBoxes.h"

#include "comm/commsys/TCommSys.h"
#include "comm/download/CommandSender.h"
#include "comm/download/SendDataEngine.h"
#include "comm/forms/TSendDataForm.h"
#include "dbase/DbfError.h"
#include "dbase/DbfTable.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "store/TextUtils.h"
#include "store/Translate.h"
#include "ui/OpenerRegistry.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kDoorFile = QStringLiteral("Kx7DOOR.DBF");

// Gives the base form the route table and its open and pack operations as member pointers, so the
// shared setup code can work on this table without knowing it.
SetupFormDescriptor routeDescriptor()
{
    SetupFormDescriptor d;
    d.caption = QStringLiteral("Guard Tour Route Set Setting");
    d.component = QStringLiteral("GTRouteSet");
    d.table = &TPortalisDB::GTRouteTable;
    d.open = &TPortalisDB::OpenGTRouteTable;
    d.pack = &TPortalisDB::PackGTRouteTable;
    d.blankKeyMessage = QStringLiteral("Invalid data entry!");
    return d;
}

// A number field: its value when it is all digits, else 0.
int numberOf(const QString &text)
{
    // A blank gives 0, and so does a number too large for an int, because toInt then fails. A
    // result of 0 therefore cannot be told apart from a stored \"0\".
    const QString trimmed = text.trimmed();
    return !trimmed.isEmpty() && IsAllDigits(trimmed) ? trimmed.toInt() : 0;
}

// The -1 defaults match no controller. Entries from doorEntries never keep them, because numberOf
// gives 0 or more.
struct DoorEntry
{
    QString name;
    int bus = -1;
    int unit = -1;
    QString doorNo;
};

// The door table in its working order, read through a handle of its own so
// that no form's position moves.
QList<DoorEntry> doorEntries()
{
    DbfTable t;
    const TableDef *def = FindTableDef(kDoorFile);
    // When no definition is found for the file, an empty index list is passed in its place.
    t.open(PortalisDB().SysDataPath(), kDoorFile, def ? def->indexes : DbfIndexDefs());
    t.setIndex(QStringLiteral("I_FIELD"));
    QList<DoorEntry> doors;
    for (t.first(); !t.eof(); t.next()) {
        DoorEntry door;
        door.name = t.fieldByName(QStringLiteral("T_NAME")).asString();
        door.bus = numberOf(t.fieldByName(QStringLiteral("T_BUSNO")).asString());
        door.unit = numberOf(t.fieldByName(QStringLiteral("T_ADDR")).asString());
        door.doorNo = t.fieldByName(QStringLiteral("T_DOORNO")).asString();
        doors << door;
    }
    return doors;
}

// The type text of a communication slot; empty without a communication object.
QString slotType(int bus, int unit)
{
    // The station must list the communication object before comm() is used, so a station running
    // without one gives an empty type text instead of a failed access.
    Station *station = Station::current();
    if (!station || !station->creationOrder().contains(QStringLiteral("communication object")))
        return QString();
    return station->comm().Controller(bus, unit).CType;
}

} // namespace

TfrmGTRouteSet::TfrmGTRouteSet(QWidget *owner)
    : GuardTourSetupForm(routeDescriptor(), DownloadOp::SendGTRoute, DownloadOp::DeleteGTRoute, 34, owner)
{
    setObjectName(QStringLiteral("frmGTRouteSet"));
    QWidget *page = tbsSetup();

    auto *controller = new QGridLayout;
    controller->addWidget(new QLabel(QStringLiteral("Controller"), page), 0, 0);
    m_edtCtlTag = new QLineEdit(page);
    m_edtCtlTag->setObjectName(QStringLiteral("edtCtlTag"));
    // The tag cannot be typed; it comes from the record or from the controller selection, which
    // keeps it in step with the bus and unit shown.
    m_edtCtlTag->setReadOnly(true);
    controller->addWidget(m_edtCtlTag, 0, 1);
    m_bbnCtlTag = new QPushButton(QStringLiteral("..."), page);
    m_bbnCtlTag->setObjectName(QStringLiteral("bbnCtlTag"));
    m_bbnCtlTag->setToolTip(QStringLiteral("Select Controller"));
    // In a dialog, Enter can press a push button that is an auto default; turning this off keeps
    // Enter from opening the controller selection.
    m_bbnCtlTag->setAutoDefault(false);
    m_bbnCtlTag->setEnabled(false);
    controller->addWidget(m_bbnCtlTag, 0, 2);
    m_lblCModel = new QLabel(Translate(QStringLiteral("N/A")), page);
    m_lblCModel->setObjectName(QStringLiteral("lblCModel"));
    controller->addWidget(m_lblCModel, 0, 3);
    controller->addWidget(new QLabel(QStringLiteral("Bus No"), page), 1, 0);
    m_pnlBusNo = MakeCountPanel(page, "pnlBusNo");
    controller->addWidget(m_pnlBusNo, 1, 1);
    controller->addWidget(new QLabel(QStringLiteral("Unit No"), page), 2, 0);
    m_pnlUnitNo = MakeCountPanel(page, "pnlUnitNo");
    controller->addWidget(m_pnlUnitNo, 2, 1);
    m_spbDoor = MakeToolButton(page, "spbDoor", QStringLiteral("D&oor List"));
    controller->addWidget(m_spbDoor, 2, 3);
    detailLayout()->addLayout(controller);

    m_lists = std::make_unique<StationListPair>(page,
        StationListPair::Names { "Existing Station List:", "pnlTotDoor", "lsbDoor",
            "Selected Station List:", "pnlTotDoorSel", "lsbDoorSel" });
    // Lets the shared list pair refresh the buttons of this form, whose state also depends on
    // m_editing.
    m_lists->setButtons = [this] { setListButtons(); };
    detailLayout()->addLayout(m_lists->layout, 1);

    connect(m_bbnCtlTag, &QPushButton::clicked, this, &TfrmGTRouteSet::bbnCtlTagClick);
    connect(m_spbDoor, &QToolButton::clicked, this, &TfrmGTRouteSet::spbDoorClick);
    connect(m_lists->inc, &QToolButton::clicked, this, &TfrmGTRouteSet::spbIncClick);
    connect(m_lists->incAll, &QToolButton::clicked, this, &TfrmGTRouteSet::spbIncAllClick);
    connect(m_lists->exc, &QToolButton::clicked, this, &TfrmGTRouteSet::spbExcClick);
    connect(m_lists->excAll, &QToolButton::clicked, this, &TfrmGTRouteSet::spbExcAllClick);
    // Both lists are still empty here, so all four move buttons start disabled.
    setListButtons();
}

void TfrmGTRouteSet::FormShow()
{
    // Set before the base runs, so that a record shown by the base puts its own bus and unit here
    // and is not overwritten afterwards.
    m_bus = 99;
    m_unit = 99;
    GuardTourSetupForm::FormShow();
}

void TfrmGTRouteSet::ShowRecord()
{
    GuardTourSetupForm::ShowRecord();
    StationTable &t = table();
    // The bus and unit are taken from the record before the lists are loaded, because LoadDoorList
    // filters the doors by them. Loading first would offer the doors of the previous route's
    // controller.
    m_bus = numberOf(t.fieldByName(QStringLiteral("T_BUSNO")).asString());
    m_unit = numberOf(t.fieldByName(QStringLiteral("T_UNITNO")).asString());
    m_pnlBusNo->setText(QString::number(m_bus));
    m_pnlUnitNo->setText(QString::number(m_unit));
    m_edtCtlTag->setText(t.fieldByName(QStringLiteral("T_CTLTAG")).asString());
    m_lblCModel->setText(slotType(m_bus, m_unit));
    LoadDoorList();
    LoadStationList();
}

void TfrmGTRouteSet::ClearEntry()
{
    GuardTourSetupForm::ClearEntry();
    m_edtCtlTag->setText(Translate(QStringLiteral("N/A")));
    // This text is also the mark for \"no controller chosen\": SaveChecks refuses a new route
    // while the label still shows it, so both places must use the same translated text.
    m_lblCModel->setText(Translate(QStringLiteral("N/A")));
    m_pnlBusNo->setText(QStringLiteral("0"));
    m_pnlUnitNo->setText(QStringLiteral("0"));
    m_lists->existing->clear();
    m_lists->selected->clear();
    m_lists->showCounts();
}

void TfrmGTRouteSet::LoadDoorList()
{
    QStringList names;
    try {
        // Bus and unit are compared as numbers, so a door stored with \"01\" and \"02\" belongs to
        // bus 1, unit 2. Doors without a name are left out. If the door table cannot be read, the
        // list ends up empty after the message.
        for (const DoorEntry &door : doorEntries())
            if (door.bus == m_bus && door.unit == m_unit && !door.name.trimmed().isEmpty())
                names << door.name;
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    FillList(m_lists->existing, names);
    m_lists->showCounts();
}

void TfrmGTRouteSet::LoadStationList()
{
    QStringList names;
    StationTable &t = table();
    if (t.active() && t.hasRecord())
        for (int n = 1; n <= kMaxStations; ++n) {
            const QString name = t.fieldByName(QString::asprintf("T_DRNAME%02d", n)).asString();
            if (!name.isEmpty())
                names << name;
        }
    FillList(m_lists->selected, names);
    m_lists->showCounts();
}

void TfrmGTRouteSet::SetEditModeExtras(bool editing, bool adding)
{
    // Must be set before setListButtons runs at the end, since that reads it.
    m_editing = editing;
    // The controller can be chosen only while a route is being added; an existing route keeps the
    // one it was stored with.
    m_bbnCtlTag->setEnabled(editing && adding);
    m_spbDoor->setEnabled(editing);
    const auto mode = editing ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
    m_lists->existing->setSelectionMode(mode);
    m_lists->selected->setSelectionMode(mode);
    setListButtons();
}

bool TfrmGTRouteSet::SaveChecks(bool adding)
{
    // Only a new route is checked for a controller, because it cannot be changed when an existing
    // one is edited.
    if (adding && m_lblCModel->text() == Translate(QStringLiteral("N/A"))) {
        ShowError(QStringLiteral("Invalid data entry!"), this);
        return false;
    }
    // A station is stored with its door's number; a door renamed or removed
    // since it was listed would be stored as door 0, which is another door.
    QStringList known;
    // If the door table cannot be read, the names cannot be confirmed, so the save is refused.
    try {
        for (const DoorEntry &door : doorEntries())
            known << door.name;
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return false;
    }
    // The first name that is not in the door table stops the save, and the message names it so
    // that the user can find it in the list.
    for (const QString &name : ListEntries(m_lists->selected))
        if (!known.contains(name.trimmed())) {
            ShowMessageBox(ProductName(),
                { QStringLiteral("Error :"),
                    Translate(QStringLiteral("No record found!")) + QStringLiteral(" (%1)").arg(name) },
                1, this);
            return false;
        }
    return true;
}

void TfrmGTRouteSet::WriteRecord(StationTable &t, bool adding)
{
    GuardTourSetupForm::WriteRecord(t, adding);
    const int bus = numberOf(m_pnlBusNo->text());
    const int unit = numberOf(m_pnlUnitNo->text());
    // A new record takes its number from the key just entered; an existing one takes it from the
    // stored name.
    const int tag = numberOf(adding ? NormalizedKey() : t.fieldByName(QStringLiteral("T_NAME")).asString());
    t.fieldByName(QStringLiteral("T_CTLTAG")).setAsString(m_edtCtlTag->text());
    t.fieldByName(QStringLiteral("T_BUSNO")).setAsString(QString::number(bus));
    t.fieldByName(QStringLiteral("T_UNITNO")).setAsString(QString::number(unit));
    // Joins the three numbers at fixed widths: bus 1, unit 2, tag 3 gives \"0102003\". With the
    // zero padding, text order follows number order while bus and unit stay within two digits and
    // the tag within three.
    t.fieldByName(QStringLiteral("T_FIELD")).setAsString(QString::asprintf("%02d%02d%03d", bus, unit, tag));
    // The cut keeps T_COUNT from exceeding the number of slots written below.
    const QStringList stations = ListEntries(m_lists->selected).mid(0, kMaxStations);
    t.fieldByName(QStringLiteral("T_COUNT")).setAsString(QString::number(stations.size()));
    QHash<QString, QString> doorNumbers;
    // The table is read once into a lookup instead of once per station. Where a name occurs more
    // than once, the first door in the working order supplies the number.
    for (const DoorEntry &door : doorEntries())
        if (!doorNumbers.contains(door.name))
            doorNumbers.insert(door.name, door.doorNo);
    // Every slot is written, not just the used ones. When a route shrinks from 10 stations to 4,
    // slots 5 to 10 are reset to \"00\" and a blank name instead of keeping the old doors.
    for (int n = 1; n <= kMaxStations; ++n) {
        QString number = QStringLiteral("00");
        QString name;
        if (n <= stations.size()) {
            name = stations.at(n - 1).trimmed();
            // The number is padded to two digits, so door 7 is stored as \"07\".
            number = QString::asprintf("%02d", numberOf(doorNumbers.value(name)));
        }
        t.fieldByName(QString::asprintf("T_DRNO%02d", n)).setAsString(number);
        t.fieldByName(QString::asprintf("T_DRNAME%02d", n)).setAsString(name);
    }
}

GuardTourLines TfrmGTRouteSet::UploadLinesFor(
    const SettingRow &row, bool deleting, const QList<SettingRow> &controllers, const CommandSender &sender)
{
    return RouteLines(row, deleting, controllers, sender);
}

void TfrmGTRouteSet::bbnCtlTagClick()
{
    // Nothing changes when the selection returns false. Otherwise the choice is read from the
    // current record of the controller table, using only the first two characters of the bus and
    // address fields.
    if (OpenRegistered(QStringLiteral("TfrmSltCtrData/Tag1"), this)) {
        StationTable &c = PortalisDB().ControllerTable;
        const int bus = numberOf(c.fieldByName(QStringLiteral("T_BUSNO")).asString().left(2));
        const int unit = numberOf(c.fieldByName(QStringLiteral("T_ADDR")).asString().left(2));
        // Fingerprint models are refused before any field is touched, so the route keeps the
        // controller it had.
        if (sendDataForm().engine().Sender().FingerprintModel(bus, unit)) {
            ShowError(QStringLiteral("Invalid data entry!"), this);
        } else {
            m_pnlBusNo->setText(QString::number(bus));
            m_pnlUnitNo->setText(QString::number(unit));
            m_edtCtlTag->setText(c.fieldByName(QStringLiteral("T_NAME")).asString());
            m_lblCModel->setText(c.fieldByName(QStringLiteral("CTYPE")).asString());
            // Both must be updated before LoadDoorList, which would otherwise list the doors of
            // the former controller.
            m_bus = bus;
            m_unit = unit;
            LoadDoorList();
        }
    }
    setListButtons();
}

void TfrmGTRouteSet::spbDoorClick()
{
    // The door list of the route's controller, for looking only.
    OpenRegisteredFor(QStringLiteral("TfrmSltDrData/List"), this, m_edtCtlTag->text());
}

void TfrmGTRouteSet::spbIncClick()
{
    m_lists->include(kMaxStations, &TfrmGTRouteSet::recordLine, this);
}

void TfrmGTRouteSet::spbIncAllClick()
{
    m_lists->includeAll(kMaxStations);
}

void TfrmGTRouteSet::spbExcClick()
{
    m_lists->exclude(this);
}

void TfrmGTRouteSet::spbExcAllClick()
{
    QStringList existing = ListEntries(m_lists->existing);
    QStringList selected = ListEntries(m_lists->selected);
    // The move works on copies of both lists. When it reports that there is no record to move, the
    // method returns with the lists on screen unchanged.
    if (ExcludeAllStations(existing, selected).noRecord) {
        ShowError(QStringLiteral("No record found!"), this);
        return;
    }
    FillList(m_lists->existing, existing);
    FillList(m_lists->selected, selected);
    m_lists->focus(m_lists->existing);
    m_lists->showCounts();
}

void TfrmGTRouteSet::setListButtons()
{
    // A move needs edit mode and at least one entry in the list it takes from, so including
    // depends on the existing list and excluding on the selected one.
    m_lists->inc->setEnabled(m_editing && m_lists->existing->count() > 0);
    m_lists->incAll->setEnabled(m_editing && m_lists->existing->count() > 0);
    m_lists->exc->setEnabled(m_editing && m_lists->selected->count() > 0);
    m_lists->excAll->setEnabled(m_editing && m_lists->selected->count() > 0);
}
