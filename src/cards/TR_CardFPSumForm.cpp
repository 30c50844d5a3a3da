/*
 * Prints a line for each card user and below it one line per fingerprint controller. The
 * constructor lays out both bands, opens the card user table read-only and calls
 * FillReportTable(), which joins cards, controllers and fingerprint cells into a work table. The
 * report then walks the cards and takes each card's controller lines from the work table by
 * T_CARDNO. Both tables are read while the report runs, so they stay open until the destructor
 * closes them.
 */
#include "cards/TR_CardFPSumForm.h"

#include "cards/CardReportPrint.h"
#include "cards/CardUserRules.h"
#include "comm/commsys/TCommSys.h"
#include "dbase/DbfError.h"
#include "report/Report.h"
#include "report/ReportBand.h"
#include "report/ReportDBText.h"
#include "report/ReportLabel.h"
#include "report/ReportShape.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "store/TextUtils.h"

#include <algorithm>

namespace {

const QString kUserFile = QStringLiteral("Kx7USER.DBF");
const QString kControllerFile = QStringLiteral("Kx7CTRLER.DBF");
const QString kFingerFile = QStringLiteral("Kx7FINGER.DBF");

// Millimetres.
constexpr double kLine = 5;
constexpr double kLeft = 12;
constexpr double kRowGap = 1.5; // above each card line

// One column of the controller lines. A group opens a heading over this column and those after it,
// up to the next column with a group of its own; type marks a value printed in parentheses.
struct CtrlColumn
{
    const char *title;
    const char *field;
    double width;
    const char *group = nullptr;
    bool type = false;
};

// The controller lines under each card. Fields print by their names as
// stored: a dBase field name keeps its first ten characters
// (T_FPTIDIN_TYPE is T_FPTIDIN_).
constexpr CtrlColumn kControllerColumns[] = {
    { "Tag Name", "T_CTRLTAG", 26, "Controller" },
    { "Description", "T_CTRDESC", 60 },
    { "Bus No", "T_BUSNO", 14 },
    { "Unit No", "T_UNITNO", 14 },
    { "User ID", "T_FPUID", 16 },
    { "In", "T_FPTIDIN", 12, "Template ID" },
    { "", "T_FPTIDIN_", 8, nullptr, true },
    { "Out", "T_FPTOUT", 12 },
    { "", "T_FPTOUT_T", 8, nullptr, true },
    { "In", "T_FPTID_IC", 14, "Template ID Count" },
    { "Out", "T_FPTID_OC", 14 },
};

// 5 gives "05"; a number of three digits would not be cut, so callers keep to 0 to 99.
QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

TR_CardFPSumForm::TR_CardFPSumForm(QObject *owner)
    : ListingReport(QStringLiteral("Card User Summary Report (Finger Print)"), owner)
    , m_cards(m_tblCardUser)
    , m_fingers(m_tblFPUser)
{
    setObjectName(QStringLiteral("R_CardFPSumForm"));
    addColumn(QStringLiteral("Card No"), QStringLiteral("T_CARDNO"), 22);
    addColumn(QStringLiteral("Staff No"), QStringLiteral("T_STAFFC"), 26);
    addColumn(QStringLiteral("Staff Name"), QStringLiteral("T_STAFFN"));
    PrintDayMonthYear(addColumn(QStringLiteral("From"), QStringLiteral("T_SDATE"), 20));
    PrintDayMonthYear(addColumn(QStringLiteral("To"), QStringLiteral("T_EDATE"), 20));
    addColumnGroup(QStringLiteral("Validation Date"), 3, 2);
    addColumn(QStringLiteral("Department"), QStringLiteral("T_DEPART"), 24);
    addColumn(QStringLiteral("Door"), QStringLiteral("T_ACCESS"), 11);
    addColumn(QStringLiteral("Floor"), QStringLiteral("T_FLRACC"), 11);
    addColumnGroup(QStringLiteral("Accessibility"), 6, 2);
    addColumn(QStringLiteral("Shift No"), QStringLiteral("T_SHIFT"), 22);
    PrintYesNo(addColumn(QStringLiteral("Master"), QStringLiteral("T_FPMAST"), 14));
    PrintYesNo(addColumn(QStringLiteral("Dual-Finger"), QStringLiteral("T_DUALFPMAST"), 18));
    addColumnGroup(QStringLiteral("Finger Print"), 9, 2);

    // Under the card line, a gap apart from it, the headings of its
    // controller lines; the card line a gap below the controller lines of
    // the card before.
    ReportBand *detail = detailBand();
    QFont bold = QuickReport1()->font();
    bold.setBold(true);
    setRowTop(kRowGap);
    // The band's height is still without the headings here, so it must be read before setHeight
    // adds the group line, the title line and the rule.
    const double headingTop = kRowGap + detail->height() + 1;
    detail->setHeight(headingTop + 2 * kLine + 1);
    // Linked by card number on both sides; FillReportTable() leaves the work table on its I_CARDNO
    // index for this.
    m_subDetail = QuickReport1()->addSubDetail(
        &m_fingers, QStringLiteral("T_CARDNO"), QStringLiteral("T_CARDNO"), kLine, QStringLiteral("SubDetail1"));
    QList<ReportLabel *> headings;
    double x = kLeft;
    for (const CtrlColumn &c : kControllerColumns) {
        if (c.group) {
            double width = 0;
            // Adds up the widths until the next group begins: "Controller" spans 26 + 60 + 14 + 14
            // + 16 = 130 mm, "Template ID" 12 + 8 + 12 + 8 = 40. The pointer walks on from c, so c
            // has to stay a reference into the array.
            for (const CtrlColumn *g = &c; g != std::end(kControllerColumns) && (g == &c || !g->group); ++g)
                width += g->width;
            auto *group = new ReportLabel(detail, QString(), QLatin1String(c.group));
            group->setFont(bold);
            group->setGeometry(x, headingTop, width - 1, kLine);
            PrintColonLabel(group);
            headings << group;
        }
        auto *title
            = new ReportLabel(detail, QStringLiteral("lbl") + QLatin1String(c.field) + u'F', QLatin1String(c.title));
        title->setFont(bold);
        title->setGeometry(x, headingTop + kLine, c.width, kLine);
        PrintColonLabel(title);
        headings << title;
        auto *field = new ReportDBText(m_subDetail, QLatin1String(c.field) + u'F', QLatin1String(c.field));
        // Title and value lie in different bands and line up only because both take the same x.
        field->setGeometry(x, 0, c.width - 1, kLine);
        if (c.type)
            PrintInParentheses(field);
        x += c.width;
    }
    auto *rule = new ReportShape(detail);
    // x now stands after the last column, so the rule is as long as all the widths together, 198
    // mm.
    rule->setGeometry(kLeft, headingTop + 2 * kLine, x - kLeft, 0.5);
    // The headings at one size: the largest at which each, as this run
    // prints it, fits its columns.
    connect(QuickReport1(), &Report::preparing, this, [this, headings] {
        // Taken afresh from the report's font, so a size lowered for an earlier run does not stay.
        QFont font = QuickReport1()->font();
        font.setBold(true);
        const auto fits = [&] {
            return std::all_of(headings.cbegin(), headings.cend(), [&](ReportLabel *heading) {
                return ReportTextItem::textWidth(font, heading->printedText()) <= heading->geometry().width();
            });
        };
        // The next size is tested before it is taken, so the loop does not step below
        // MinFitPoints, even if a heading is still too wide there.
        while (!fits() && font.pointSizeF() - 0.5 >= MinFitPoints)
            font.setPointSizeF(font.pointSizeF() - 0.5);
        for (ReportLabel *heading : headings)
            heading->setFont(font);
    });

    TPortalisDB &db = Station::current()->portalisDB();
    db.SelectTableDatabase(m_tblCardUser);
    m_tblCardUser.setTableName(kUserFile);
    m_tblCardUser.setReadOnly(true);
    m_tblCardUser.open();
    // Walks the card user table, so that has to be open by now; the data set is handed over once
    // the work table is filled.
    FillReportTable();
    QuickReport1()->setDataSet(&m_cards);
}

TR_CardFPSumForm::~TR_CardFPSumForm()
{
    // clearFilter can raise DbfError, and an exception leaving a destructor would end the program.
    try {
        if (m_tblCardUser.active())
            m_tblCardUser.clearFilter();
    } catch (const DbfError &) {
        // Closed all the same.
    }
    m_tblCardUser.close();
    m_tblFPUser.close();
}

// Builds the work table anew, one row for each card and fingerprint controller. It is filled under
// I_FIELD, the index that findKey searches for duplicates, and reopened under I_CARDNO for
// printing.
void TR_CardFPSumForm::FillReportTable()
{
    Station &station = *Station::current();
    TPortalisDB &db = station.portalisDB();
    m_tblFPUser.close();
    db.CreateCardFPSummaryTable(m_tblFPUser, QStringLiteral("Kx7REPORT"), true);
    m_tblFPUser.setIndexName(QStringLiteral("I_FIELD"));
    m_tblFPUser.open();

    // Controllers and fingerprint cells through handles of our own, in table order.
    DbfTable controllers;
    controllers.open(db.SysDataPath(), kControllerFile, {}, DbfTable::ReadOnly);
    DbfTable fingers;
    fingers.open(db.SysDataPath(), kFingerFile, FindTableDef(kFingerFile)->indexes, DbfTable::ReadOnly);
    fingers.setIndex(QStringLiteral("I_CARDNO"));
    const auto text = [](DbfTable &t, const char *field) { return t.fieldByName(QLatin1String(field)).asString(); };
    // Writes into the row being added, so it is of use only between append and post.
    const auto set = [this](const char *field, const QString &value) {
        m_tblFPUser.fieldByName(QLatin1String(field)).setAsString(value);
    };
    for (m_tblCardUser.first(); !m_tblCardUser.eof(); m_tblCardUser.next()) {
        const QString card = text(m_tblCardUser, "T_CARDNO");
        for (controllers.first(); !controllers.eof(); controllers.next()) {
            const QString bus = text(controllers, "T_BUSNO").trimmed();
            const QString unit = text(controllers, "T_ADDR").trimmed();
            // Only bus and unit numbers of one or two digits pass: "7" and "07" do, while an empty
            // field, "1A" or "123" leaves the controller out.
            if (!IsAllDigits(bus) || !IsAllDigits(unit) || bus.isEmpty() || unit.isEmpty() || bus.size() > 2
                || unit.size() > 2)
                continue;
            const int b = bus.toInt();
            const int u = unit.toInt();
            if (!station.comm().Controller(b, u).FingerprintModel)
                continue;
            // Card 0000000123 on bus 1, unit 5 gives "00000001230105". Rows that write the same
            // address as "1" and "01" get the same key, and the first one in table order is kept.
            const QString key = card + twoDigits(b) + twoDigits(u);
            if (m_tblFPUser.findKey(key))
                continue;
            const FingerCells cells = ReadFingerCells(fingers, card, b, u);
            m_tblFPUser.append();
            set("T_CARDNO", card);
            set("T_BUSNO", twoDigits(b));
            set("T_UNITNO", twoDigits(u));
            set("T_CTRLTAG", text(controllers, "T_NAME"));
            set("T_CTRDESC", text(controllers, "T_DESC"));
            set("T_FPUID", cells.userId);
            set("T_FPTIDIN", cells.inTemplateId);
            set("T_FPTIDIN_TYPE", QString(cells.inType));
            set("T_FPTOUT", cells.outTemplateId);
            set("T_FPTOUT_TYPE", QString(cells.outType));
            // The counts are set as integers, not through the text helper above.
            m_tblFPUser.fieldByName(QStringLiteral("T_FPTID_ICNT")).setAsInteger(cells.inCount);
            m_tblFPUser.fieldByName(QStringLiteral("T_FPTID_OCNT")).setAsInteger(cells.outCount);
            set("T_FIELD", key);
            m_tblFPUser.post();
        }
    }
    // The loop left the card user table at its end; printing starts from its first row.
    m_tblCardUser.first();
    // Closed and opened again to change from the key index to card order.
    m_tblFPUser.close();
    m_tblFPUser.setIndexName(QStringLiteral("I_CARDNO"));
    m_tblFPUser.open();
    m_tblFPUser.first();
}
