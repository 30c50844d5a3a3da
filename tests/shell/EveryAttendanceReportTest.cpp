// Every attendance and leave report, each made by its selection form (with
// every choice of the form that prints another layout or other captions) on
// a few card users whose every field holds the longest value it can (names,
// twelve-letter department, job and shift names, times, counts): each text
// whole inside its place, at one size within its column, none condensed past
// what a printer's font may differ by, none touching its neighbour, and
// every letter on paper.

#include "DialogTestSupport.h"
#include "LongestRows.h"
#include "ReportTestSupport.h"
#include "WholeStation.h"

#include "attendance/DailyAttRecord.h"
#include "attendance/MonthlyAtt.h"
#include "attendance/forms/TLeaveReportForm.h"
#include "attendance/forms/TMasterTimeAttMonthlyReportForm.h"
#include "attendance/forms/TSelectLeaveSlipForm.h"
#include "attendance/forms/TSpecialMonthlyForm.h"
#include "attendance/forms/TTimeAttMonthlyReportForm.h"
#include "attendance/forms/TTimeAttendanceForm.h"
#include "dbase/DbfTable.h"
#include "platform/Clock.h"
#include "report/Report.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Enough card users, each on a day of their own, that the layouts of a block
// of lines per card user run onto a second page, whose headings and rows are
// checked as the first page's are; rows are told apart by one digit.
constexpr int kRows = 9;
const QDate kFirstDay(2026, 12, 21);
const QDate kLastDay(2026, 12, 20 + kRows);

// Twelve capitals of the widest kind, as department, job title, shift and
// leave type names are.
const QString kTwelve[]
    = { QStringLiteral("NIGHTSHIFTWK"), QStringLiteral("GUARDPATROLS"), QStringLiteral("SENIORMANAGR") };

// The values that keep a shape of their own: card numbers are digits, the
// days of December 2026 (the month the forms open on), times and totals,
// the flags of a day (every one set, so that every selection takes it),
// leave days as numbers and the leave's yes-or-no fields; a name of twelve
// is one word of capitals, told apart by row and from its neighbours.
QString shaped(const QString &table, const DbfFieldDef &field, int row)
{
    const QString name = field.name.toUpper();
    if (field.width == 12) {
        int at = row;
        for (const QChar c : name)
            at += c.unicode();
        return kTwelve[at % int(std::size(kTwelve))];
    }
    const bool daily = table == QLatin1String("Kx7DTIME") || table == QLatin1String("Kx7XTIME");
    if (name.endsWith(QLatin1String("CARDNO")))
        return QStringLiteral("888888888%1").arg(row);
    if (name == QLatin1String("DATEIN") || name == QLatin1String("DATEOUT") || name == QLatin1String("T_DATE"))
        return QStringLiteral("2026/12/%1").arg(20 + row);
    if (name == QLatin1String("STATUS"))
        return QStringLiteral("111111111110000");
    if (name == QLatin1String("OVERNIGHT"))
        return QStringLiteral("0");
    if ((daily || table == QLatin1String("Kx7SHIFT")) && field.width == 5)
        return QStringLiteral("23:59");
    if (name == QLatin1String("T_LEAVE") || name == QLatin1String("T_LFOR") || name == QLatin1String("T_LBAL"))
        return QStringLiteral("999.50");
    if (name == QLatin1String("T_PAID") || name == QLatin1String("T_ISANN"))
        return QStringLiteral("Y");
    if (name == QLatin1String("T_FULL"))
        return QStringLiteral("N");
    return {};
}

class EveryAttendanceReport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TPortalisDB &db = PortalisDB();
        const QString sysData = db.SysDataPath();
        for (const TableDef &def : SetupTableDefs()) {
            CreateStationTable(def, sysData, def.name, true);
            FillLongestRows(def, sysData, kRows, shaped);
        }
        // The card users' days, as the attendance engine stores them, in the
        // daily table and its history; the month rolled up from them.
        for (const char *name : { "Kx7DTIME", "Kx7XTIME" }) {
            const TableDef &def = *FindTableDef(QLatin1String(name));
            CreateStationTable(def, sysData, def.name, true);
            FillLongestRows(def, sysData, kRows, shaped, [](DbfTable &t) {
                DailyAttRecord day;
                day.read(t);
                day.writeKeys(t);
            });
        }
        MonthlyAtt::RebuildMonth(db, kFirstDay.month(), kFirstDay.year());
        const TableDef &history = *FindTableDef(QStringLiteral("Kx7ZTIME"));
        CreateStationTable(history, sysData, history.name, true);
        {
            DbfTable month, posted;
            month.open(sysData, QStringLiteral("Kx7MTIME.DBF"), FindTableDef(QStringLiteral("Kx7MTIME"))->indexes);
            posted.open(sysData, QStringLiteral("Kx7ZTIME.DBF"), history.indexes);
            posted.setIndex(QStringLiteral("I_DATE"));
            MonthlyAtt::PostHistory(month, posted);
        }
        SetReportPreviewer([this](const ReportPages &pages, QWidget *) { m_pages = pages; });
    }
    void TearDown() override { SetReportPreviewer({}); }

    // A choice of a combo box by its text; none: the form's own.
    static void choose(QWidget &form, const char *name, const QString &item)
    {
        if (item.isEmpty())
            return;
        auto *box = form.findChild<QComboBox *>(QLatin1String(name));
        ASSERT_NE(box->findText(item), -1) << item.toStdString();
        box->setCurrentIndex(box->findText(item));
    }
    template<class Form> static void daily(Form &form, bool staff, const QString &analysisType = {})
    {
        form.show();
        form.FromDate()->setDate(kFirstDay);
        form.ToDate()->setDate(kLastDay);
        form.chbStaffC()->setChecked(staff);
        choose(form, "cmbAnaType", analysisType);
        form.reportButton()->click();
    }
    static void monthly(QDialog &form, bool staff, const QString &analysisType = {})
    {
        form.show();
        form.findChild<QCheckBox *>(QStringLiteral("chbStaffC"))->setChecked(staff);
        choose(form, "cmbAnaType", analysisType);
        form.findChild<QPushButton *>(QStringLiteral("bbtnReport"))->click();
    }

    FixedClock m_clock { QDateTime(QDate(2026, 12, 22), QTime(10, 0)) };
    ScopedClock m_scopedClock { m_clock };
    WholeStation m_whole;
    ScriptedReportServices m_services;
    ModalSafetyNet m_net;
    QTemporaryDir m_out;
    ReportPages m_pages;
};

TEST_F(EveryAttendanceReport, EveryReportPrintsTheLongestValuesWholeApartFromTheirNeighbours)
{
    // The choices of a form that print another layout or other captions:
    // each analysis type (its column heading and title line), summary or
    // detail, the history of every year or of one. The sort orders, the
    // colour mode and the narrowing choices print the same layout.
    QStringList dailyAnalysisTypes;
    for (const DailyReport::AnalysisType &t : DailyReport::AnalysisTypes())
        dailyAnalysisTypes << t.item;
    const QString oneYear = QString::number(kFirstDay.year());
    const struct
    {
        const char *report;
        std::function<void(bool staff, const QString &choice)> print;
        QStringList choices = { QString() };
        bool staffCode = true; // printed with and without the staff code
    } reports[] = {
        { "daily detail",
            [](bool staff, const QString &) {
                TTimeAttendanceForm f;
                daily(f, staff);
            } },
        { "daily analysis",
            [](bool staff, const QString &type) {
                TTimeAttendanceAnalysisForm f;
                daily(f, staff, type);
            },
            dailyAnalysisTypes },
        { "daily history",
            [](bool staff, const QString &) {
                TTimeAttendanceMasterForm f;
                daily(f, staff);
            } },
        { "daily meal break",
            [](bool staff, const QString &) {
                TTimeAttendanceLunchForm f;
                daily(f, staff);
            } },
        { "daily special",
            [](bool staff, const QString &) {
                TfrmTimeAttSpec f;
                daily(f, staff);
            } },
        { "monthly",
            [](bool staff, const QString &type) {
                TTimeAttMonthlyReportForm f;
                monthly(f, staff, type);
            },
            { QStringLiteral("Summary"), QStringLiteral("Detail") } },
        { "monthly history",
            [](bool staff, const QString &year) {
                TMasterTimeAttMonthlyReportForm f;
                f.show();
                if (!year.isEmpty()) {
                    f.IgnoreChecked()->click();
                    f.YY()->setValue(year.toInt());
                }
                monthly(f, staff);
            },
            { QString(), oneYear } },
        { "monthly special",
            [](bool staff, const QString &type) {
                TSpecialMonthlyForm f;
                monthly(f, staff, type);
            },
            MonthlyAtt::AnalysisTypes() },
        { "leave application",
            [](bool, const QString &) {
                TLeaveReportForm f;
                f.show();
                for (QCheckBox *dontCare : f.findChildren<QCheckBox *>())
                    dontCare->setChecked(true);
                f.findChild<QDateEdit *>(QStringLiteral("StartDate"))->setDate(kFirstDay);
                f.findChild<QDateEdit *>(QStringLiteral("EndDate"))->setDate(kLastDay);
                f.bbnReportClick();
            },
            { QString() }, false },
        { "leave slip",
            [](bool, const QString &) {
                TSelectLeaveSlipForm f;
                f.show();
                f.findChild<QCheckBox *>(QStringLiteral("chbAllCard"))->setChecked(true);
                f.bbnOKClick();
            },
            { QString() }, false },
    };
    for (const auto &r : reports)
        for (const QString &choice : r.choices)
            for (const bool staff : { false, true }) {
                if (staff && !r.staffCode)
                    continue;
                QString name = QLatin1String(r.report);
                if (!choice.isEmpty())
                    name += QLatin1Char(' ') + QString(choice).replace(u'/', u'-');
                if (staff)
                    name += QStringLiteral(" with staff code");
                SCOPED_TRACE(name.toStdString());
                m_pages = ReportPages();
                r.print(staff, choice);
                ASSERT_FALSE(m_pages.isEmpty());
                // The reports keep the report layer's margins.
                const QRectF printable = QRectF(QPointF(), m_pages.paperSize()).marginsRemoved(Report().margins());
                for (int p = 0; p < m_pages.count(); ++p)
                    EXPECT_EQ(LayoutFaults(m_pages.page(p), printable).join(u'\n').toStdString(), "")
                        << "page " << p + 1;
                EXPECT_EQ(
                    PaperFaults(m_pages, m_out.filePath(name + QStringLiteral(".pdf"))).join(u'\n').toStdString(), "");
                EXPECT_EQ(PageBreakFaults(m_pages).join(u'\n').toStdString(), "");
            }
}

} // namespace
