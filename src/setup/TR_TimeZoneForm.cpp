/*
 * Builds a listing in which a time zone takes one line for its columns and one more per day type,
 * placed by hand under the description. The number, description and intervals of a day line are
 * all bound to the same field, which holds a time set number; print hooks turn two of them into
 * text through timeSet(). That lookup opens the time set file on first use and remembers its
 * answers, so the two hooks of a line share one search.
 */
#include "setup/TR_TimeZoneForm.h"

#include "dbase/DbfError.h"
#include "dbase/DbfTable.h"
#include "report/Report.h"
#include "report/ReportBand.h"
#include "report/ReportDBText.h"
#include "report/ReportLabel.h"
#include "report/ReportServices.h"
#include "setup/TimeZoneDays.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"

namespace {
// Millimetres.
constexpr double kLine = 5.5;
constexpr double kDayLabel = 32;
constexpr double kNumber = 12;
constexpr double kDescription = 62;
} // namespace

TR_TimeZoneForm::TR_TimeZoneForm(DbfQuery &qryWork, QObject *owner)
    : ListingReport(QStringLiteral("Time Zone Setting Report"), owner)
    , m_rows(qryWork)
{
    setObjectName(QStringLiteral("R_TimeZoneForm"));
    addColumn(QStringLiteral("Tag Name"), QStringLiteral("T_NAME"), 22);
    addColumn(QStringLiteral("Description"), QStringLiteral("T_DESC"));

    ReportBand *detail = detailBand();
    // One line for the columns and one per day type: with nine of them, 10 * 5.5 = 55 mm.
    detail->setHeight(kLine * double(kTimeZoneDays.size() + 1));
    const QRectF below = columnField(1)->geometry();
    const double right = below.right();
    for (size_t d = 0; d < kTimeZoneDays.size(); ++d) {
        const TimeZoneDay &day = kTimeZoneDays[d];
        const double top = kLine * double(d + 1);
        double x = below.left();
        auto *label = new ReportLabel(
            detail, QStringLiteral("lbl") + QLatin1String(day.field).mid(2), QLatin1String(day.reportLabel));
        label->setGeometry(x, top, kDayLabel, kLine);
        followColumn(label, 1);
        // The last two characters come off before the translation and " :" is added after it, so
        // the text is looked up without its ending.
        label->setOnPrint([](ReportTextItem *, QString &value) {
            value = ReportServices::current().translate(value.chopped(2)) + QStringLiteral(" :");
        });
        x += kDayLabel;
        const QString field = QLatin1String(day.field);
        auto *number = new ReportDBText(detail, field + QStringLiteral("No"), field);
        number->setGeometry(x, top, kNumber, kLine);
        followColumn(number, 1);
        x += kNumber;
        auto *description = new ReportDBText(detail, field + QStringLiteral("Desc"), field);
        description->setGeometry(x, top, kDescription, kLine);
        followColumn(description, 1);
        // The hook receives the time set number from the field and replaces it with the
        // description.
        description->setOnPrint([this](ReportTextItem *, QString &value) {
            const std::optional<TimeSet> set = timeSet(value);
            value = set ? u'[' + set->description + u']' : QStringLiteral("[-]");
        });
        x += kDescription;
        auto *intervals = new ReportDBText(detail, field + QStringLiteral("Intervals"), field);
        // The items before it take 32 + 12 + 62 = 106 mm; the intervals get the rest of the
        // description column, but at least 20 mm.
        intervals->setGeometry(x, top, std::max(20.0, right - x), kLine);
        followColumn(intervals, 1);
        intervals->setOnPrint([this](ReportTextItem *, QString &value) {
            const std::optional<TimeSet> set = timeSet(value);
            value = set ? u'[' + set->intervals + u']' : QStringLiteral("[-]");
        });
    }
    QuickReport1()->setDataSet(&m_rows);
}

// Defined here, where DbfTable is a complete type: the header only declares it, and the unique_ptr
// needs the full type to delete it.
TR_TimeZoneForm::~TR_TimeZoneForm() = default;

std::optional<TR_TimeZoneForm::TimeSet> TR_TimeZoneForm::timeSet(const QString &number)
{
    // An empty optional in the hash is an answer too: a number known to have no time set is not
    // searched again.
    const auto known = m_looked.constFind(number);
    if (known != m_looked.cend())
        return *known;
    std::optional<TimeSet> found;
    try {
        if (!m_timeSets) {
            m_timeSets = std::make_unique<DbfTable>();
            TPortalisDB::AddTimeSetIntervals(*m_timeSets);
            m_timeSets->open(Station::current()->portalisDB().SysDataPath(), QStringLiteral("Kx7TIMESET.DBF"),
                { DbfIndexDef { QStringLiteral("I_NAME"), QStringLiteral("T_NAME"), true } }, DbfTable::ReadOnly);
            m_timeSets->setIndex(QStringLiteral("I_NAME"));
        }
        // A day without a number skips the search and prints as "[-]".
        if (!number.isEmpty() && m_timeSets->findKey(number)) {
            const auto text
                = [this](const char *field) { return m_timeSets->fieldByName(QLatin1String(field)).asString(); };
            found = TimeSet { text("T_DESC"), text("INTERVAL1") + u',' + text("INTERVAL2") + u',' + text("INTERVAL3") };
        }
    } catch (const DbfError &) {
        // A time set file that cannot be read prints as missing sets.
    }
    // Misses and failed reads are kept as well, so a number prints the same way throughout the
    // report.
    m_looked.insert(number, found);
    return found;
}
