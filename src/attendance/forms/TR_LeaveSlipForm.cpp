/*
 * Prints slips from two tables the report owns: the card users form the main lines, and their
 * leave days hang below them through the card number. The constructor builds the bands and binds
 * them to data sources over tables that are not open yet. A call of select then opens and filters
 * both tables and fills an in-memory source with one row per card found in the leave. That source
 * drives the line of leave headings, so a user without leave days gets none. The report can run
 * only after select.
 */
#include "attendance/forms/TR_LeaveSlipForm.h"

#include "attendance/LeaveReport.h"
#include "attendance/forms/LeaveFormParts.h"
#include "dbase/DbfTable.h"
#include "report/Report.h"
#include "report/ReportDBText.h"
#include "report/ReportLabel.h"
#include "report/ReportServices.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"

#include <QSet>

namespace {

// Height of one leave line. With kApart the heading band is 5 + 2 * 0.5 = 6 high and the band of a
// leave day 5 + 0.5 = 5.5.
constexpr double kLine = 5;
// Between the headings and the lines above and below them, which may print
// at other sizes.
constexpr double kApart = 0.5;

QString field(DbfTable &t, const char *name)
{
    return t.fieldByName(QLatin1String(name)).asString();
}

// Whatever does not start with a capital Y, an empty field included, prints as No.
void yesNo(ReportTextItem *, QString &value)
{
    value = ReportServices::current().translate(value.startsWith(u'Y') ? QStringLiteral("Yes") : QStringLiteral("No"));
}

// Shared by the card user's total and the fee of a single leave day, so both print in the same
// form.
void money(ReportTextItem *, QString &value)
{
    value = SlipMoneyOfNumber(value);
}

} // namespace

// The data sources are built on the tables, so the header declares the tables first: members are
// created in that order and destroyed in reverse, and no source outlives its table.
TR_LeaveSlipForm::TR_LeaveSlipForm(QObject *owner)
    : ListingReport(QStringLiteral("Leave Application Slip"), owner)
    , m_users(std::make_unique<DbfTable>())
    , m_leave(std::make_unique<DbfTable>())
    , m_userRows(*m_users)
    , m_leaveRows(*m_leave)
    , m_headings({ QStringLiteral("T_CARDNO") })
{
    setObjectName(QStringLiteral("R_LeaveSlipForm"));
    setRowNumbers(false);
    addColumn(QStringLiteral("Card No"), QStringLiteral("T_CARDNO"), 24);
    addColumn(QStringLiteral("Staff Name"), QStringLiteral("T_STAFFN"));
    addColumn(QStringLiteral("Staff Code"), QStringLiteral("T_STAFFC"), 26);
    addColumn(QStringLiteral("Department"), QStringLiteral("T_DEPART"), 26);
    addColumn(QStringLiteral("Job Title"), QStringLiteral("T_TITLE"), 26);
    addColumn(QStringLiteral("Leave B/F"), QStringLiteral("T_LFOR"), 18);
    addColumn(QStringLiteral("Leave Ent."), QStringLiteral("T_LEAVE"), 18);
    addColumn(QStringLiteral("Leave Bal."), QStringLiteral("T_LBAL"), 18);
    addColumn(QStringLiteral("Tot.Expense"), QStringLiteral("T_LEXP"), 22)->setOnPrint(money);
    QuickReport1()->setDataSet(&m_userRows);

    // The leave band's own headings, once above a card user's leave days.
    struct Column
    {
        const char *title;
        const char *field;
        double left;
        double width;
        ReportTextItem::PrintHandler onPrint;
    };
    // Left edge and width of each column, shared by the heading and the value below it. The next
    // column starts 2 after the end of the one before: Date ends at 10 + 22 = 32 and Type starts
    // at 34. A wider column means moving those to its right.
    const Column columns[] = {
        { "Date", "T_DATE", 10, 22, [](ReportTextItem *, QString &value) { value = LeaveForms::dayMonthYear(value); } },
        { "Type", "T_TYPE", 34, 28, {} },
        { "Paid Leave", "T_PAID", 64, 22, yesNo },
        { "Full/Half Day", "T_FULL", 88, 26,
            [](ReportTextItem *, QString &value) {
                value = ReportServices::current().translate(
                    value.startsWith(u'Y') ? QStringLiteral("Full Day") : QStringLiteral("Half Day"));
            } },
        { "Medical Fee", "T_EXP", 116, 24, money },
        { "Remarks", "T_REMARK", 142, 86, {} },
        { "Annual Leave", "T_ISANN", 230, 24, yesNo },
    };
    Report *r = QuickReport1();
    ReportBand *headings = r->addSubDetail(&m_headings, QStringLiteral("T_CARDNO"), QStringLiteral("T_CARDNO"),
        kLine + 2 * kApart, QStringLiteral("LeaveHeadings"));
    headings->setHeadings(true);
    // Each day a gap above the card user's line below the last day.
    ReportBand *days = r->addSubDetail(&m_leaveRows, QStringLiteral("T_CARDNO"), QStringLiteral("T_CARDNO"),
        kLine + kApart, QStringLiteral("LeaveDays"));
    for (const Column &c : columns) {
        auto *title = new ReportLabel(headings, QString(), QLatin1String(c.title));
        title->setGeometry(c.left, kApart, c.width, kLine);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        title->setOnPrint([](ReportTextItem *, QString &value) { value = ReportServices::current().translate(value); });
        auto *value = new ReportDBText(days, QString(), QLatin1String(c.field));
        value->setGeometry(c.left, 0, c.width, kLine);
        // Type and Remarks have an empty handler and print the field as it is stored.
        if (c.onPrint)
            value->setOnPrint(c.onPrint);
        // A value wider than its place gets smaller, then wraps, rather than
        // being squeezed into it; a column of values at one size.
        value->setFitToBox(true, MinFitPoints);
        m_leaveValues << value;
    }
    // The sizes are fitted when a run is prepared and not here, because the values to measure are
    // known only after select.
    connect(r, &Report::preparing, this, [this] { QuickReport1()->fitToTheRun(m_leaveValues); });
}

TR_LeaveSlipForm::~TR_LeaveSlipForm()
{
    m_leave->close();
    m_users->close();
}

// May be called again for another selection: both tables are closed before they are opened, and
// the headings are filled anew.
void TR_LeaveSlipForm::select(const LeaveSlipSelection &s)
{
    const QString folder = Station::current()->portalisDB().SysDataPath();
    m_users->close();
    m_users->open(
        folder, QStringLiteral("Kx7USER.DBF"), FindTableDef(QStringLiteral("Kx7USER"))->indexes, DbfTable::ReadOnly);
    m_users->setIndex(QStringLiteral("I_CARDNO"));
    // The filter runs long after this method has returned, so it holds its own copy of the
    // selection. Both ends of the card range are included: "0000000010" to "0000000020" keeps
    // these two cards and those between. The comparison is by text.
    m_users->setFilter([s](DbfTable &t) {
        const QString card = field(t, "T_CARDNO");
        if (s.cards && (card < s.cards->first || card > s.cards->second))
            return false;
        return !s.department || field(t, "T_DEPART") == *s.department;
    });

    m_leave->close();
    m_leave->open(
        folder, QStringLiteral("Kx7LEAVE.DBF"), FindTableDef(QStringLiteral("Kx7LEAVE"))->indexes, DbfTable::ReadOnly);
    m_leave->setIndex(QStringLiteral("I_Date"));
    // With only one of the two dates given, no date filter is set. The dates compare as text,
    // which works because the year comes first and each part has a fixed width.
    const bool dated = !s.startDate.isEmpty() && !s.endDate.isEmpty();
    if (dated)
        m_leave->setFilter([s](DbfTable &t) {
            const QString date = field(t, "T_DATE");
            return date >= s.startDate && date <= s.endDate;
        });
    // One heading line for each card user that has leave days to print.
    m_headings.clear();
    // In date order a card can come back after other cards, so the set remembers those already
    // seen: leave of cards A, B, A gives the two headings A and B. The date filter is already in
    // force here, so a card whose leave lies outside the range gets no heading. Cards outside the
    // user selection may get a row too, but have no card user to print under.
    QSet<QString> cards;
    for (m_leave->first(); !m_leave->eof() && m_leave->hasRecord(); m_leave->next()) {
        const QString card = field(*m_leave, "T_CARDNO");
        if (!cards.contains(card)) {
            cards.insert(card);
            m_headings.addRow({ card });
        }
    }
}
