/*
 * Describes the columns of the guard tour log reports as data and applies them to a listing.
 * addColumns turns a column list into report columns and gives each field the print handler its
 * Text kind calls for. translateTitles works on the columns already present, so it has to follow
 * addColumns. addLogGroups and addLegend add the headings and the explanation above the titles.
 */
#include "guardtour/GuardTourLogListing.h"

#include "guardtour/GuardTourLogTexts.h"
#include "report/ListingReport.h"
#include "report/Report.h"
#include "report/ReportBand.h"
#include "report/ReportDBText.h"
#include "report/ReportLabel.h"
#include "report/ReportServices.h"

namespace GuardTourLogListing {

const QList<LogColumn> &SummaryColumns()
{
    // The fixed widths add up to 124 mm; "Description", with width 0, takes the rest.
    static const QList<LogColumn> columns = {
        { "Date", "T_DATE", 22 },
        { "Schedule Set", "T_GTSCNO", 24, LogColumn::Day },
        { "Shift Set", "T_GTSHNO", 18 },
        { "Description", "T_GTSHDESC", 0 },
        { "A/B", "T_ABCOUNT", 12 },
        { "S/C", "T_SCCOUNT", 12 },
        { "E/C", "T_ECCOUNT", 12 },
        { "L/C", "T_LCCOUNT", 12 },
        { "D/A", "T_DACOUNT", 12 },
    };
    return columns;
}

// "Remarks" is the card number.
const QList<LogColumn> &CheckpointColumns()
{
    // CheckpointGroups refers to these columns by position, so inserting, removing or moving one
    // means adjusting the numbers there. The fixed widths add up to 219 mm, and "Remarks" gets
    // what remains.
    static const QList<LogColumn> columns = {
        { "Date", "T_DATE", 19 },
        { "Schedule Set", "T_GTSCNO", 19, LogColumn::Day },
        { "Shift Set", "T_GTSHNO", 11 },
        { "Route Set", "T_GTRTNO", 11 },
        { "Bus No", "T_BUSNO", 9 },
        { "Unit No", "T_UNITNO", 9 },
        { "Controller", "T_CTLTAG", 22 },
        { "Door No", "T_DOORNO", 9 },
        { "Tag Name", "T_DOORTAG", 22 },
        { "Time Set", "T_GTTSNO", 11 },
        { "Start", "T_GTSCSTIME", 11 },
        { "End", "T_GTSCETIME", 11 },
        { "Time", "T_TIME", 15 },
        { "Status", "T_STATUS", 15, LogColumn::Status },
        { "Remarks", "T_CARDNO", 0 },
        { "Time", "T_DTIME", 15, LogColumn::Duress },
        { "Count", "T_DCOUNT", 10 },
    };
    return columns;
}

void printAs(ReportDBText *field, LogColumn::Text text)
{
    switch (text) {
    case LogColumn::Day:
        // ScheduleDayText accepts a code of exactly one character, so padding from the table field
        // must go first; the status code below is trimmed for the same reason.
        field->setOnPrint([](ReportTextItem *, QString &value) { value = ScheduleDayText(value.trimmed()); });
        break;
    case LogColumn::Status:
        field->setOnPrint([](ReportTextItem *, QString &value) { value = CheckpointStatusText(value.trimmed()); });
        break;
    case LogColumn::Duress:
        // Passed on untrimmed: DuressTimeText does its own test for blanks and returns a real time
        // as stored.
        field->setOnPrint([](ReportTextItem *, QString &value) { value = DuressTimeText(value); });
        break;
    case LogColumn::Bracketed:
        field->setOnPrint([](ReportTextItem *, QString &value) { value = u'(' + value.trimmed() + u')'; });
        break;
    case LogColumn::AsStored:
        break;
    }
}

void addColumns(ListingReport &report, const QList<LogColumn> &columns)
{
    for (const LogColumn &c : columns)
        printAs(report.addColumn(QLatin1String(c.title), QLatin1String(c.field), c.width), c.text);
}

void translateTitles(ListingReport &report)
{
    // The title is trimmed before the lookup, so blanks around it do not keep the translation from
    // being found.
    for (int c = 0; c < report.columnCount(); ++c)
        report.columnTitle(c)->setOnPrint(
            [](ReportTextItem *, QString &value) { value = ReportServices::current().translate(value.trimmed()); });
}

const QList<LogGroup> &CheckpointGroups()
{
    // Positions count from 0 within CheckpointColumns: 10 and 11 are "Start" and "End", 12 and 13
    // "Time" and "Status", 15 and 16 the duress "Time" and "Count". Column 14, "Remarks", stays
    // without a heading. When the checkpoint columns start at column 2 of a report, addLogGroups
    // puts "Schedule" over 12 and 13.
    static const QList<LogGroup> groups = {
        { "Schedule", 10, 2 },
        { "Transaction", 12, 2 },
        { "Duress Alarm", 15, 2 },
    };
    return groups;
}

void addLogGroups(ListingReport &report, int first)
{
    for (const LogGroup &g : CheckpointGroups())
        report.addColumnGroup(QLatin1String(g.title), first + g.first, g.count);
}

void addLegend(ListingReport &report)
{
    // Above the column titles, so that every page tells what its count
    // columns mean.
    double top = 1;
    // The three legend lines land at 1, 6 and 11 mm, which leaves top at 16 and puts the column
    // titles at 17 mm.
    for (const QString &line : GuardTourLegend()) {
        auto *label = new ReportLabel(report.columnHeaderBand(), QString(), line);
        label->setGeometry(0, top, 160, kLine);
        label->setOnPrint([](ReportTextItem *, QString &value) { value = ReportServices::current().translate(value); });
        top += kLine;
    }
    report.setHeaderTop(top + 1);
}

} // namespace GuardTourLogListing
