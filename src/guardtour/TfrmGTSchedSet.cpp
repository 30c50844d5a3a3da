#include "guardtour/TfrmGTSchedSet.h"

#include "guardtour/StationListBoxes.h"

#include "dbase/DbfError.h"
#include "dbase/DbfTable.h"
#include "store/MessageService.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "store/Translate.h"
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

QLabel *makePanel(QWidget *parent, const char *name)
{
    auto *panel = new QLabel(QStringLiteral("0"), parent);
    panel->setObjectName(QLatin1String(name));
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setMinimumWidth(40);
    return panel;
}

QToolButton *makeToolButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    return button;
}

} // namespace

TfrmGTSchedSet::TfrmGTSchedSet(QWidget *owner)
    : GuardTourSetupForm(scheduleDescriptor(), DownloadOp::SendGTSchedule, DownloadOp::DeleteGTSchedule, 38, owner)
{
    setObjectName(QStringLiteral("frmGTSchedSet"));
    QWidget *page = tbsSetup();
    medName()->setInputMask(QStringLiteral("9;_"));
    medName()->setText(QStringLiteral("0"));
    medName()->setReadOnly(true);
    medName()->setFocusPolicy(Qt::NoFocus);

    m_spbGTShift = makeToolButton(page, "spbGTShift", QStringLiteral("GT S&hift Set List"));
    detailLayout()->addWidget(m_spbGTShift);
    auto *lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Existing Shift List:"), page), 0, 0);
    m_pnlTotGTShift = makePanel(page, "pnlTotGTShift");
    lists->addWidget(m_pnlTotGTShift, 0, 1);
    lists->addWidget(new QLabel(QStringLiteral("Selected Shift List:"), page), 0, 3);
    m_pnlTotGTShiftSel = makePanel(page, "pnlTotGTShiftSel");
    lists->addWidget(m_pnlTotGTShiftSel, 0, 4);
    m_lsbShift1 = new QListWidget(page);
    m_lsbShift1->setObjectName(QStringLiteral("lsbShift1"));
    lists->addWidget(m_lsbShift1, 1, 0, 1, 2);
    m_lsbShift2 = new QListWidget(page);
    m_lsbShift2->setObjectName(QStringLiteral("lsbShift2"));
    lists->addWidget(m_lsbShift2, 1, 3, 1, 2);
    auto *moves = new QVBoxLayout;
    m_spbInc = makeToolButton(page, "spbInc", QStringLiteral("&Include"));
    m_spbIncAll = makeToolButton(page, "spbIncAll", QStringLiteral("I&nclude All"));
    m_spbExc = makeToolButton(page, "spbExc", QStringLiteral("&Exclude"));
    m_spbExcAll = makeToolButton(page, "spbExcAll", QStringLiteral("E&xclude All"));
    for (QToolButton *button : { m_spbInc, m_spbIncAll, m_spbExc, m_spbExcAll })
        moves->addWidget(button);
    moves->addStretch(1);
    lists->addLayout(moves, 1, 2);
    detailLayout()->addLayout(lists, 1);

    connect(m_spbGTShift, &QToolButton::clicked, this, &TfrmGTSchedSet::spbGTShiftClick);
    connect(m_spbInc, &QToolButton::clicked, this, &TfrmGTSchedSet::spbIncClick);
    connect(m_spbIncAll, &QToolButton::clicked, this, &TfrmGTSchedSet::spbIncAllClick);
    connect(m_spbExc, &QToolButton::clicked, this, &TfrmGTSchedSet::spbExcClick);
    connect(m_spbExcAll, &QToolButton::clicked, this, &TfrmGTSchedSet::spbExcAllClick);
    setListButtons();
}

void TfrmGTSchedSet::ShowRecord()
{
    GuardTourSetupForm::ShowRecord();
    LoadShiftList();
    LoadSelectedList();
}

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
        ShowError(error.message(), this);
    }
    FillList(m_lsbShift1, tags);
    showCounts();
}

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
    FillList(m_lsbShift2, tags);
    showCounts();
}

void TfrmGTSchedSet::SetEditModeExtras(bool editing, bool)
{
    m_editing = editing;
    medName()->setReadOnly(true);
    medName()->setFocusPolicy(Qt::NoFocus);
    m_spbGTShift->setEnabled(editing);
    const auto mode = editing ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
    m_lsbShift1->setSelectionMode(mode);
    m_lsbShift2->setSelectionMode(mode);
    setListButtons();
}

bool TfrmGTSchedSet::IsFixedRow() const
{
    return false; // every one of the eight schedules may be modified
}

void TfrmGTSchedSet::WriteRecord(StationTable &t, bool adding)
{
    GuardTourSetupForm::WriteRecord(t, adding);
    const ScheduleShifts shifts = ScheduleShiftSlots(ListEntries(m_lsbShift2));
    t.fieldByName(QStringLiteral("T_COUNT")).setAsString(QString::number(shifts.count));
    for (int n = 1; n <= kMaxScheduleShifts; ++n)
        t.fieldByName(QString::asprintf("T_SHIFT%02d", n)).setAsString(shifts.tags.at(n - 1));
}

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
    QStringList selected = ListEntries(m_lsbShift2);
    const QList<int> picked = ChosenRows(m_lsbShift1);
    const StationListOutcome out = IncludeStations(ListEntries(m_lsbShift1), picked, selected, kMaxScheduleShifts);
    const QString total = Translate(QStringLiteral("Total:")) + u' ' + QString::number(selected.size());
    if (out.nothingChosen && !out.limitReached) {
        ShowError(QStringLiteral("No item selected!"), this);
        return;
    }
    FillList(m_lsbShift2, selected);
    if (!out.alreadyThere.isEmpty())
        ShowMessageBox(
            ProductName(), { QStringLiteral("Record already existed!"), recordLine(out.alreadyThere) }, 2, this);
    if (out.limitReached)
        ShowMessageBox(ProductName(), { QStringLiteral("Maximum record limit exceeded!"), total }, 1, this);
    if (m_lsbShift1->count() > 0)
        focusList(m_lsbShift1, picked.isEmpty() ? 0 : *std::min_element(picked.begin(), picked.end()));
    else
        focusList(m_lsbShift2);
    showCounts();
}

void TfrmGTSchedSet::spbIncAllClick()
{
    QStringList selected;
    IncludeAllStations(ListEntries(m_lsbShift1), selected, kMaxScheduleShifts);
    FillList(m_lsbShift2, selected);
    focusList(m_lsbShift2);
    showCounts();
}

void TfrmGTSchedSet::spbExcClick()
{
    QStringList selected = ListEntries(m_lsbShift2);
    const QList<int> picked = ChosenRows(m_lsbShift2);
    if (ExcludeStations(picked, selected).nothingChosen) {
        ShowError(QStringLiteral("No item selected!"), this);
        return;
    }
    FillList(m_lsbShift2, selected);
    showCounts();
    if (m_lsbShift2->count() > 0)
        focusList(m_lsbShift2, *std::min_element(picked.begin(), picked.end()));
    else
        focusList(m_lsbShift1);
}

void TfrmGTSchedSet::spbExcAllClick()
{
    if (m_lsbShift2->count() == 0) {
        ShowError(QStringLiteral("No record found!"), this);
        return;
    }
    m_lsbShift2->clear();
    LoadShiftList();
    focusList(m_lsbShift1);
    showCounts();
}

void TfrmGTSchedSet::focusList(QListWidget *list, int index)
{
    if (FocusRow(list, index))
        setListButtons();
}

void TfrmGTSchedSet::setListButtons()
{
    // Include All, Exclude and Exclude All follow Include.
    const bool enabled = m_editing && m_lsbShift1->count() > 0;
    for (QToolButton *button : { m_spbInc, m_spbIncAll, m_spbExc, m_spbExcAll })
        button->setEnabled(enabled);
}

void TfrmGTSchedSet::showCounts()
{
    m_pnlTotGTShift->setText(QString::number(m_lsbShift1->count()));
    m_pnlTotGTShiftSel->setText(QString::number(m_lsbShift2->count()));
    setListButtons();
}
