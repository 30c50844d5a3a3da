/*
 * Edits one schedule as an ordered list of shift tags, moved between a list of the available
 * shifts and a list of the chosen ones. ShowRecord fills both lists from the tables; from then on
 * the buttons change only the lists, and nothing reaches the record until WriteRecord turns the
 * chosen list back into its numbered shift fields. Which buttons can be pressed depends on the
 * edit mode and on the list of available shifts, so both the mode change and the list pair call
 * back into the same enabling rule.
 */
#include "guardtour/TfrmGTSchedSet.h"

#include "guardtour/StationListBoxes.h"

#include "dbase/DbfError.h"
#include "dbase/DbfTable.h"
#include "store/MessageService.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "store/Translate.h"
#include "ui/FormParts.h"
#include "ui/OpenerRegistry.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

SetupFormDescriptor scheduleDescriptor()
{
    SetupFormDescriptor d;
    d.caption = QStringLiteral("Guard Tour Schedule Setting");
    d.component = QStringLiteral("GTScheduleSet");
    d.table = &TPortalisDB::GTSchedTable;
    d.open = &TPortalisDB::OpenGTSchedTable;
    d.modifyOnly = true;
    return d;
}

} // namespace

TfrmGTSchedSet::TfrmGTSchedSet(QWidget *owner)
    : GuardTourSetupForm(scheduleDescriptor(), DownloadOp::SendGTSchedule, DownloadOp::DeleteGTSchedule, 38, owner)
{
    setObjectName(QStringLiteral("frmGTSchedSet"));
    QWidget *page = tbsSetup();
    SetDigitMask(medName(), QStringLiteral("9;_"));
    medName()->setText(QStringLiteral("0"));
    medName()->setReadOnly(true);
    medName()->setFocusPolicy(Qt::NoFocus);

    m_spbGTShift = MakeToolButton(page, "spbGTShift", QStringLiteral("GT S&hift Set List"));
    detailLayout()->addWidget(m_spbGTShift);
    m_lists = std::make_unique<StationListPair>(page,
        StationListPair::Names { "Existing Shift List:", "pnlTotGTShift", "lsbShift1",
            "Selected Shift List:", "pnlTotGTShiftSel", "lsbShift2" });
    // The enabling rule needs m_editing, which is held by this form, so the pair is given a
    // callback to it.
    m_lists->setButtons = [this] { setListButtons(); };
    detailLayout()->addLayout(m_lists->layout, 1);

    connect(m_spbGTShift, &QToolButton::clicked, this, &TfrmGTSchedSet::spbGTShiftClick);
    connect(m_lists->inc, &QToolButton::clicked, this, &TfrmGTSchedSet::spbIncClick);
    connect(m_lists->incAll, &QToolButton::clicked, this, &TfrmGTSchedSet::spbIncAllClick);
    connect(m_lists->exc, &QToolButton::clicked, this, &TfrmGTSchedSet::spbExcClick);
    connect(m_lists->excAll, &QToolButton::clicked, this, &TfrmGTSchedSet::spbExcAllClick);
    // m_editing is still false here, so all four move buttons start disabled.
    setListButtons();
}

// The base class shows the record first, then both lists are rebuilt, which drops any moves that
// were not saved.
void TfrmGTSchedSet::ShowRecord()
{
    GuardTourSetupForm::ShowRecord();
    LoadShiftList();
    LoadSelectedList();
}

// Walks the shift file in I_NAME order and leaves out blank names and "000". The tags are not
// compared with the selected list, so a shift the schedule already names is still passed to the
// existing list.
void TfrmGTSchedSet::LoadShiftList()
{
    QStringList tags;
    try {
        TPortalisDB &db = PortalisDB();
        if (!db.GTShiftTable.active())
            db.OpenGTShiftTable();
        // A handle of its own, so that the shift table's position stays.
        DbfTable shifts;
        const QString file = QStringLiteral("Kx7GTSHIFT.DBF");
        const TableDef *def = FindTableDef(file);
        // Without a table definition the file is opened with an empty set of index definitions.
        shifts.open(db.SysDataPath(), file, def ? def->indexes : DbfIndexDefs());
        shifts.setIndex(QStringLiteral("I_NAME"));
        for (shifts.first(); !shifts.eof(); shifts.next()) {
            const QString name = shifts.fieldByName(QStringLiteral("T_NAME")).asString().trimmed();
            if (name.isEmpty())
                continue;
            const QString tag = PaddedTag(name);
            if (tag != QLatin1String("000"))
                tags << tag;
        }
    } catch (const DbfError &error) {
        // The list is still filled after an error, with the tags gathered up to that point.
        ShowError(error.message(), this);
    }
    FillList(m_lists->existing, tags);
    m_lists->showCounts();
}

// Reads the slots in number order and skips empty and "000" ones, so gaps close up: "003", "000",
// "005" in T_SHIFT01 to T_SHIFT03 are listed as "003", "005". With no current record the list is
// filled with nothing, so the last schedule's shifts do not stay on view.
void TfrmGTSchedSet::LoadSelectedList()
{
    QStringList tags;
    StationTable &t = table();
    if (t.active() && t.hasRecord())
        for (int n = 1; n <= kMaxScheduleShifts; ++n) {
            const QString tag = t.fieldByName(QString::asprintf("T_SHIFT%02d", n)).asString();
            if (!tag.isEmpty() && tag != QLatin1String("000"))
                tags << tag;
        }
    FillList(m_lists->selected, tags);
    m_lists->showCounts();
}

void TfrmGTSchedSet::SetEditModeExtras(bool editing, bool)
{
    // Has to be set before setListButtons at the end, which reads it.
    m_editing = editing;
    // Repeated at each mode change, so the schedule number cannot be typed over even while the
    // rest is being edited.
    medName()->setReadOnly(true);
    medName()->setFocusPolicy(Qt::NoFocus);
    m_spbGTShift->setEnabled(editing);
    const auto mode = editing ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
    m_lists->existing->setSelectionMode(mode);
    m_lists->selected->setSelectionMode(mode);
    setListButtons();
}

bool TfrmGTSchedSet::IsFixedRow() const
{
    return false; // every one of the eight schedules may be modified
}

void TfrmGTSchedSet::WriteRecord(StationTable &t, bool adding)
{
    GuardTourSetupForm::WriteRecord(t, adding);
    // The count and the slots come from the same reading of the selected list, so T_COUNT and the
    // T_SHIFTnn fields agree.
    const ScheduleShifts shifts = ScheduleShiftSlots(ListEntries(m_lists->selected));
    t.fieldByName(QStringLiteral("T_COUNT")).setAsString(QString::number(shifts.count));
    // Writes every slot and not just the first shifts.count, so a shortened list leaves no old
    // shifts behind. The tags must therefore hold kMaxScheduleShifts entries.
    for (int n = 1; n <= kMaxScheduleShifts; ++n)
        t.fieldByName(QString::asprintf("T_SHIFT%02d", n)).setAsString(shifts.tags.at(n - 1));
}

// The deleting flag is left unnamed and unused, as schedules are only modified.
GuardTourLines TfrmGTSchedSet::UploadLinesFor(
    const SettingRow &row, bool, const QList<SettingRow> &controllers, const CommandSender &sender)
{
    return ScheduleLines(row, controllers, sender);
}

void TfrmGTSchedSet::spbGTShiftClick()
{
    // For looking at and adding shifts; nothing is read back.
    OpenRegistered(QStringLiteral("TfrmSltGTShData"), this);
}

void TfrmGTSchedSet::spbIncClick()
{
    m_lists->include(kMaxScheduleShifts, &TfrmGTSchedSet::recordLine, this);
}

void TfrmGTSchedSet::spbIncAllClick()
{
    m_lists->includeAll(kMaxScheduleShifts);
}

void TfrmGTSchedSet::spbExcClick()
{
    m_lists->exclude(this);
}

void TfrmGTSchedSet::spbExcAllClick()
{
    if (m_lists->selected->count() == 0) {
        ShowError(QStringLiteral("No record found!"), this);
        return;
    }
    // The existing list is read again from the file instead of taking the tags back one by one, so
    // it also shows shifts added since the last load. The record keeps its old shifts until it is
    // written.
    m_lists->selected->clear();
    LoadShiftList();
    m_lists->focus(m_lists->existing);
    m_lists->showCounts();
}

// Reads m_editing and the length of the existing list, so it has to run again whenever either
// changes.
void TfrmGTSchedSet::setListButtons()
{
    // Include All, Exclude and Exclude All follow Include.
    const bool enabled = m_editing && m_lists->existing->count() > 0;
    for (QToolButton *button : { m_lists->inc, m_lists->incAll, m_lists->exc, m_lists->excAll })
        button->setEnabled(enabled);
}
