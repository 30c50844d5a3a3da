/*
 * Runs five daily report dialogs through one class, with Member deciding which controls, source
 * file, layout and titles apply. build() creates the controls once, and showEvent() resets part of
 * them at each real opening. A click on Report takes a snapshot through selection(), builds the
 * report rows from a read-only handle, closes the shared tables and previews the layout from
 * makeLayout(). The derived classes at the end only choose a Member and an object name. Controls
 * that a member lacks stay null, and later code tests those pointers instead of the member.
 */
#include "attendance/forms/TTimeAttendanceForm.h"

#include "attendance/forms/AttendanceLayout.h"
#include "attendance/forms/CardSelectionGroup.h"
#include "attendance/forms/DailyLayouts.h"
#include "attendance/forms/MonthlyReportParts.h"
#include "dbase/DbfTable.h"
#include "platform/Clock.h"
#include "report/Report.h"
#include "report/ReportLabel.h"
#include "store/MessageService.h"
#include "store/RefusedWrite.h"
#include "store/ReportHeader.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "store/Translate.h"
#include "ui/ApplyLanguage.h"
#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"
#include "ui/RangeFields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Gives the trimmed T_NAME of the first record, read through a handle of its own so that no shared
// table moves. A file that cannot be opened and a file without records both give an empty string.
QString firstName(const QString &file)
{
    DbfTable t;
    try {
        t.open(PortalisDB().SysDataPath(), file, {}, DbfTable::ReadOnly);
    } catch (const std::exception &) {
        return QString();
    }
    t.first();
    return t.hasRecord() ? t.fieldByName(QStringLiteral("T_NAME")).asString().trimmed() : QString();
}

// The date goes through yyyy/MM/dd text first, because the layout helper takes text rather than a
// QDate.
QString dayMonthYear(const QDate &date)
{
    return AttendanceLayout::DayMonthYear(date.toString(QStringLiteral("yyyy/MM/dd")));
}

} // namespace

TTimeAttendanceForm::TTimeAttendanceForm(QWidget *owner)
    : TTimeAttendanceForm(Member::Detail, owner)
{ }

// build() runs here, before the body of a derived constructor, so it can depend on m_member but
// not on anything a derived class sets. The object name given here is the one a derived class then
// replaces.
TTimeAttendanceForm::TTimeAttendanceForm(Member member, QWidget *owner)
    : QDialog(owner)
    , m_member(member)
{
    setObjectName(QStringLiteral("TTimeAttendanceForm"));
    build();
}

void TTimeAttendanceForm::build()
{
    // Indexed by the numeric value of Member, so the order must follow the enum: Detail is 0 and
    // takes the first caption, Special is 4 and takes the last. A new member needs a caption at
    // the same position.
    static const char *const kCaptions[] = { "Daily Time Attendance Detail Report",
        "Daily Time Attendance Analysis Report", "Daily Time Attendance History Report",
        "Daily Time Attendance Meal Break Report", "Daily Time Attendance Special Report" };
    setWindowTitle(QLatin1String(kCaptions[int(m_member)]));
    auto *layout = new QVBoxLayout(this);

    const CardSelectionGroup cards = MakeCardSelectionGroup(this, "bbnStartCard", "bbnEndCard");
    m_from = cards.from;
    m_to = cards.to;
    m_allCards = cards.all;
    layout->addWidget(cards.group);

    auto *detail = new QGroupBox(QStringLiteral("Detail"), this);
    auto *form = new QFormLayout(detail);
    // These two members start with "All Department" and "All Shift" on the buttons, the others
    // with no text. Either way the text lasts only until the first real opening, when showEvent()
    // puts in a name from the tables.
    const bool lateCaptions = m_member == Member::MealBreak || m_member == Member::Special;
    // Builds one picker button with its "Don't Care" box. The button and box come in as references
    // to the member pointers, so the call itself fills the members. The disabled button and the
    // checked box belong together; the two SelectAll slots keep them opposite afterwards.
    const auto pickerRow = [&](QPushButton *&button, QCheckBox *&box, const char *name, const char *boxName,
                               const char *hint, const char *caption, const char *before) {
        auto *row = new QHBoxLayout;
        button = new QPushButton(lateCaptions ? QLatin1String(before) : QString(), detail);
        button->setObjectName(QLatin1String(name));
        button->setToolTip(QLatin1String(hint));
        button->setEnabled(false);
        box = new QCheckBox(QStringLiteral("Don't Care"), detail);
        box->setObjectName(QLatin1String(boxName));
        box->setChecked(true);
        row->addWidget(button, 1);
        row->addWidget(box);
        form->addRow(QLatin1String(caption), row);
    };
    pickerRow(m_dept, m_allDepts, "spbDept", "DepartSelectAll", "Select Department", "Department", "All Department");
    pickerRow(
        m_shift, m_allShifts, "spbWShift", "ShiftSelectAll", "Select Working Shift Code", "Working Shift", "All Shift");
    // Only the analysis report has this list. In the other members m_anaType stays null, which is
    // what showEvent(), selection() and the report click test for.
    if (m_member == Member::Analysis) {
        m_anaType = new QComboBox(detail);
        m_anaType->setObjectName(QStringLiteral("cmbAnaType"));
        for (const DailyReport::AnalysisType &t : DailyReport::AnalysisTypes())
            m_anaType->addItem(t.item);
        form->addRow(QStringLiteral("Analysis Type"), m_anaType);
    }
    m_sortBy = new QComboBox(detail);
    m_sortBy->setObjectName(QStringLiteral("cmbSortBy"));
    m_sortBy->addItems(DailyReport::SortItems());
    form->addRow(QStringLiteral("Sort By:"), m_sortBy);
    m_staffC = new QCheckBox(QStringLiteral("with Staff Code"), detail);
    m_staffC->setObjectName(QStringLiteral("chbStaffC"));
    m_color = new QCheckBox(QStringLiteral("with Colour Mode"), detail);
    m_color->setObjectName(QStringLiteral("cbxColor"));
    form->addRow(m_staffC);
    form->addRow(m_color);
    layout->addWidget(detail);

    // The other three members leave all ten pointers null.
    if (m_member == Member::Detail || m_member == Member::History) {
        auto *types = new QGroupBox(QStringLiteral("Transaction Type"), this);
        auto *grid = new QGridLayout(types);
        const char *boxes[][2] = { { "AllTransBox", "First In Last Out (All)" }, { "EarlyComerBox", "Early In" },
            { "EarlyLeaverBox", "Early Out" }, { "LateComerBox", "Late In" }, { "LateLeaverBox", "Late Out" },
            { "InCompleteBox", "InComplete Swipe" }, { "AbsentBox", "Absent" }, { "NonWorkingBox", "Non-Working Day" },
            { "OverTimeBox", "OverTime" }, { "LeaveBox", "On-Leave" } };
        // Two boxes to a row: index 5, InCompleteBox, lands in row 2, column 1. The same index is
        // used for Selection::types, so reordering the table above changes which test a box stands
        // for.
        for (int i = 0; i < 10; ++i) {
            m_types[i] = new QCheckBox(QLatin1String(boxes[i][1]), types);
            m_types[i]->setObjectName(QLatin1String(boxes[i][0]));
            grid->addWidget(m_types[i], i / 2, i % 2);
        }
        m_types[0]->setChecked(true);
        layout->addWidget(types);
    }

    auto *dates = new QGroupBox(QStringLiteral("Transaction Date"), this);
    auto *dateRow = new QHBoxLayout(dates);
    m_fromDate = new QDateEdit(dates);
    m_fromDate->setObjectName(QStringLiteral("FromDate"));
    m_toDate = new QDateEdit(dates);
    m_toDate->setObjectName(QStringLiteral("ToDate"));
    for (QDateEdit *d : { m_fromDate, m_toDate }) {
        d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        d->setCalendarPopup(true);
    }
    dateRow->addWidget(new QLabel(QStringLiteral("From"), dates));
    dateRow->addWidget(m_fromDate);
    dateRow->addWidget(new QLabel(QStringLiteral("To"), dates));
    dateRow->addWidget(m_toDate);
    layout->addWidget(dates);

    // The object names vary by member, so a lookup by name must use the right one: History and
    // MealBreak have bbnReport, the rest bbtnReport. Only Special has bbtnClose.
    const bool bbn = m_member == Member::History || m_member == Member::MealBreak;
    auto *buttons = new QHBoxLayout;
    m_report = new QPushButton(QStringLiteral("&Report"), this);
    m_report->setObjectName(bbn ? QStringLiteral("bbnReport") : QStringLiteral("bbtnReport"));
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(m_member == Member::Special ? QStringLiteral("bbtnClose") : QStringLiteral("bbnClose"));
    buttons->addStretch();
    buttons->addWidget(m_report);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(m_allDepts, &QCheckBox::clicked, this, &TTimeAttendanceForm::DepartSelectAllClick);
    connect(m_allShifts, &QCheckBox::clicked, this, &TTimeAttendanceForm::ShiftSelectAllClick);
    connect(m_dept, &QPushButton::clicked, this, &TTimeAttendanceForm::spbDeptClick);
    connect(m_shift, &QPushButton::clicked, this, &TTimeAttendanceForm::spbWShiftClick);
    connect(m_report, &QPushButton::clicked, this, &TTimeAttendanceForm::bbtnReportClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TTimeAttendanceForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window system shows the form again when a window that covered it
    // closes (a preview, a box): no new opening, and what the operator chose
    // stays.
    if (event->spontaneous())
        return;
    // A real opening resets the dates, the department, the shift, the sort order and the analysis
    // type. The check boxes and the card range are not touched, so they keep their state when the
    // same form object is opened again.
    const QDate today = Clock::current().today();
    m_fromDate->setDate(today);
    m_toDate->setDate(today);
    m_dept->setText(firstName(QStringLiteral("Kx7DEPART.DBF")));
    m_shift->setText(firstName(QStringLiteral("Kx7SHIFT.DBF")));
    m_sortBy->setCurrentIndex(0);
    if (m_anaType)
        m_anaType->setCurrentIndex(0);
    ApplyLanguage(this);
}

void TTimeAttendanceForm::DepartSelectAllClick()
{
    // Runs on the operator's click only, since setChecked() does not emit clicked. Code that
    // changes the box must call this slot itself to keep the button in step. The button keeps its
    // text while disabled.
    m_dept->setEnabled(!m_allDepts->isChecked());
}

void TTimeAttendanceForm::ShiftSelectAllClick()
{
    m_shift->setEnabled(!m_allShifts->isChecked());
}

void TTimeAttendanceForm::spbDeptClick()
{
    MonthlyReportParts::PickDepartment(m_dept, this);
}

void TTimeAttendanceForm::spbWShiftClick()
{
    // The chosen shift comes back through the current row of this shared table, not through the
    // opener's return value, which only tells whether a choice was made.
    StationTable &shifts = PortalisDB().TimeAttSettingListTable;
    const QString key = QStringLiteral("TfrmSltWSData");
    // An opener registered for items is given the present shift name; otherwise the plain one is
    // opened without it.
    const bool ok = ItemOpenerRegistered(key) ? OpenRegisteredFor(key, this, m_shift->text().trimmed())
                                              : OpenRegistered(key, this);
    // On a cancelled choice, a closed table or no current record, the button keeps its old text.
    if (ok && shifts.isOpen() && shifts.hasRecord())
        m_shift->setText(shifts.fieldByName(QStringLiteral("T_NAME")).asString());
}

DailyReport::Selection TTimeAttendanceForm::selection() const
{
    // Dates are passed as zero-padded year-first text, so 2024/03/05 sorts before 2024/11/01 as
    // plain text too. Names and card numbers are copied even when their "all" flag is set, so a
    // reader of the selection must look at the flag first.
    DailyReport::Selection s;
    const QString format = QStringLiteral("yyyy/MM/dd");
    s.from = m_fromDate->date().toString(format);
    s.to = m_toDate->date().toString(format);
    s.allCards = m_allCards->isChecked();
    s.fromCard = m_from->text();
    s.toCard = m_to->text();
    s.allDepts = m_allDepts->isChecked();
    s.dept = m_dept->text();
    s.allShifts = m_allShifts->isChecked();
    s.shift = m_shift->text();
    // build() makes either all ten boxes or none, so testing the first is enough. Without boxes,
    // the types keep the defaults of Selection.
    if (m_types[0])
        for (int i = 0; i < 10; ++i)
            s.types[i] = m_types[i]->isChecked();
    if (m_anaType)
        s.position = DailyReport::AnalysisTypeOf(m_anaType->currentText()).position;
    // These two members have neither type boxes nor an analysis type, so the position is set
    // explicitly.
    if (m_member == Member::MealBreak || m_member == Member::Special)
        s.position = -1;
    return s;
}

std::unique_ptr<DailyLayout> TTimeAttendanceForm::makeLayout() const
{
    // Each member has a pair of layouts, with and without staff code. The first operand of each
    // conditional is spelled as a pointer to the base class, because two different derived pointer
    // types would have no common type.
    const bool staff = m_staffC->isChecked();
    switch (m_member) {
    case Member::Analysis:
        return staff ? std::unique_ptr<DailyLayout>(new TR_TRptAnaForm) : std::make_unique<TR_TRptAnsForm>();
    case Member::MealBreak:
        return staff ? std::unique_ptr<DailyLayout>(new TR_LBRptForm) : std::make_unique<TR_LBRpsForm>();
    case Member::Special:
        return staff ? std::unique_ptr<DailyLayout>(new TR_TSpRptForm) : std::make_unique<TR_TSpRpsForm>();
    // Detail and History share these layouts; the report click changes the title for History.
    default:
        return staff ? std::unique_ptr<DailyLayout>(new TR_TRptForm) : std::make_unique<TR_TRpsForm>();
    }
}

void TTimeAttendanceForm::bbtnReportClick()
{
    TPortalisDB &db = PortalisDB();
    // History skips this test because it reads Kx7XTIME, not the daily file.
    if (m_member != Member::History && !DailyReport::DailyFileExists(db)) {
        ShowError(
            m_member == Member::Special ? QStringLiteral("No file found!") : QStringLiteral("No record found!"), this);
        return;
    }
    // Taken once before the build, so all rows are tested against the same choices.
    const DailyReport::Selection s = selection();
    // History keeps the Detail kind: it differs in its source file and title, not in how it is
    // built.
    DailyReport::Kind kind = DailyReport::Kind::Detail;
    if (m_member == Member::Analysis)
        kind = DailyReport::Kind::Analysis;
    else if (m_member == Member::MealBreak)
        kind = DailyReport::Kind::MealBreak;
    else if (m_member == Member::Special)
        kind = DailyReport::Kind::Special;
    // Non-null for the analysis report alone. It serves both the build and the captions further
    // down.
    const DailyReport::AnalysisType *type
        = m_anaType ? &DailyReport::AnalysisTypeOf(m_anaType->currentText()) : nullptr;
    bool built = false;
    try {
        // Every row of the source, whatever a viewer shows.
        const QString file = m_member == Member::History ? QStringLiteral("Kx7XTIME") : QStringLiteral("Kx7DTIME");
        DbfTable source;
        // A file without a table definition is opened with an empty index list.
        const TableDef *def = FindTableDef(file);
        source.open(
            db.SysDataPath(), file + QStringLiteral(".DBF"), def ? def->indexes : DbfIndexDefs(), DbfTable::ReadOnly);
        source.setIndex(QStringLiteral("I_DATE"));
        DailyReport::Build(db, source, s, m_sortBy->currentText(), kind, type);
        // Reached only when opening, indexing and building all went through, so a DbfError at any
        // of those steps leaves the flag false and no preview follows.
        built = true;
    } catch (const DbfError &error) {
        // The work table another station's preview holds, or a write it kept
        // waiting: no report of part of the rows.
        TellTableError(error, QStringLiteral("the report was not made."), this);
    }
    // The shared tables are closed after success and after a reported table error alike, which is
    // why this stands before the early return.
    if (m_member == Member::History)
        db.CloseDailyHistoryTable();
    else
        db.TimeAttTable.close();
    db.TimeAttReportTable.close();
    if (!built)
        return;

    // Owned by this function and destroyed when it returns, so nothing may keep a pointer to the
    // layout after the preview.
    std::unique_ptr<DailyLayout> layout = makeLayout();
    if (m_member == Member::Detail || m_member == Member::History) {
        layout->DateFr()->setCaption(QStringLiteral("(") + dayMonthYear(m_fromDate->date()) + QStringLiteral(" - ")
            + dayMonthYear(m_toDate->date()) + QStringLiteral(")"));
    }
    // The shared detail layout is given the history title in two places: on the report object and
    // on the layout itself.
    if (m_member == Member::History) {
        const QString title = Translate(QStringLiteral("Daily Time Attendance History Report"));
        layout->report()->setReportTitle(title);
        layout->setTitle(title);
    }
    if (type) {
        layout->Analysis()->setCaption(Translate(QStringLiteral("By")) + QLatin1Char(' ') + Translate(type->titleName));
        // An empty heading leaves the caption that the layout already has.
        if (!type->heading.isEmpty())
            layout->lblMisc()->setCaption(Translate(type->heading));
    }
    layout->setColourMode(m_color->isChecked());
    SetReportHeader(*layout);
    layout->Preview(this);
}

// The base constructor has already built the analysis controls by the time this body runs; only
// the object name is left to change.
TTimeAttendanceAnalysisForm::TTimeAttendanceAnalysisForm(QWidget *owner)
    : TTimeAttendanceForm(Member::Analysis, owner)
{
    setObjectName(QStringLiteral("TTimeAttendanceAnalysisForm"));
}

// Selects the history source, and with it the ten type boxes and the layouts of the detail report.
TTimeAttendanceMasterForm::TTimeAttendanceMasterForm(QWidget *owner)
    : TTimeAttendanceForm(Member::History, owner)
{
    setObjectName(QStringLiteral("TTimeAttendanceMasterForm"));
}

TTimeAttendanceLunchForm::TTimeAttendanceLunchForm(QWidget *owner)
    : TTimeAttendanceForm(Member::MealBreak, owner)
{
    setObjectName(QStringLiteral("TTimeAttendanceLunchForm"));
}

// Selects the special report, which has no type boxes and no analysis list.
TfrmTimeAttSpec::TfrmTimeAttSpec(QWidget *owner)
    : TTimeAttendanceForm(Member::Special, owner)
{
    setObjectName(QStringLiteral("TfrmTimeAttSpec"));
}
