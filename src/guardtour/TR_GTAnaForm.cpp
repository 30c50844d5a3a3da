#include "guardtour/TR_GTAnaForm.h"

#include "guardtour/GuardTourLogListing.h"
#include "report/Report.h"
#include "report/ReportBand.h"
#include "report/ReportDBText.h"
#include "report/ReportLabel.h"
#include "report/ReportServices.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"

#include <algorithm>

using namespace GuardTourLogListing;

namespace {

void openOwn(DbfTable &t, const QString &file, const QString &index)
{
    const TableDef *def = FindTableDef(file);
    t.open(
        Station::current()->portalisDB().SysDataPath(), file, def ? def->indexes : DbfIndexDefs(), DbfTable::ReadOnly);
    t.setIndex(index);
    t.first();
}

} // namespace

TR_GTAnaForm::TR_GTAnaForm(QObject *owner)
    : ListingReport(QStringLiteral("Guard Tour Transaction Analysis Report"), owner)
    , m_summaryRows(m_summary)
    , m_logRows(m_log)
{
    setObjectName(QStringLiteral("R_GTAnaForm"));
    setRowNumbers(false);
    openOwn(m_summary, QStringLiteral("Kx7GTSUM.DBF"), QStringLiteral("I_FIELD1"));
    // Station order: the order the builder wrote the checkpoints in.
    openOwn(m_log, QStringLiteral("Kx7GTLOG.DBF"), QString());

    const QList<LogColumn> anaColumns = {
        { "Date", "T_DATE", 22 },
        { "GT Schedule Set", "T_GTSCNO", 28, LogColumn::Day },
        { "GT Shift Set", "T_GTSHNO", 22 },
        { "Description", "T_GTSHDESC", 0 },
        { "A/B", "T_ABCOUNT", 12 },
        { "S/C", "T_SCCOUNT", 12 },
        { "E/C", "T_ECCOUNT", 12 },
        { "L/C", "T_LCCOUNT", 12 },
        { "D/A", "T_DACOUNT", 12 },
    };
    addColumns(*this, anaColumns);
    translateTitles(*this);

    // Under each summary row the checkpoint headings again (as a child band
    // would), then its checkpoints.
    ReportBand *detail = detailBand();
    const double headingTop = detail->height() + 1;
    const double width = QuickReport1()->printableRect().width();
    double total = 0;
    for (const LogColumn &c : CheckpointColumns())
        total += c.width;
    const double rest = std::max(20.0, width - total);
    ReportSubDetail *checkpoints = QuickReport1()->addSubDetail(
        &m_logRows, QStringLiteral("T_FIELD1"), QStringLiteral("T_FIELD1"), kLine, QStringLiteral("SubDetail1"));
    double x = 0;
    for (const LogColumn &c : CheckpointColumns()) {
        const double w = c.width > 0 ? c.width : rest;
        auto *heading = new ReportLabel(detail, QString(), QLatin1String(c.title));
        heading->setGeometry(x + 0.5, headingTop, w - 1, kLine);
        heading->setOnPrint(
            [](ReportTextItem *, QString &value) { value = ReportServices::current().translate(value.trimmed()); });
        auto *field = new ReportDBText(checkpoints, QString(), QLatin1String(c.field));
        field->setGeometry(x + 0.5, 0, w - 1, kLine);
        printAs(field, QLatin1String(c.field) == u"T_DCOUNT" ? LogColumn::Bracketed : c.text);
        x += w;
    }
    detail->setHeight(headingTop + kLine + 1);
    addLegend(QuickReport1());
    QuickReport1()->setDataSet(&m_summaryRows);
}

TR_GTAnaForm::~TR_GTAnaForm()
{
    m_summary.close();
    m_log.close();
}
