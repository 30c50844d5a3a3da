#pragma once
// What the three guard tour log reports share: the summary columns, the
// checkpoint columns (and their headings "Schedule", "Transaction" and "Duress
// Alarm" over two columns each), codes printed as their texts
// (GuardTourLogTexts.h), headings trimmed and translated, and the legend of
// the count columns above the column titles.

#include <QList>

class ListingReport;
class ReportDBText;

namespace GuardTourLogListing {

constexpr double kLine = 5;

struct LogColumn
{
    const char *title;
    const char *field;
    double width; // millimetres; 0 takes what the others leave
    enum Text { AsStored, Day, Status, Duress, Bracketed } text = AsStored;
};

const QList<LogColumn> &SummaryColumns();
const QList<LogColumn> &CheckpointColumns();

// A heading over checkpoint columns: count of them from column first.
struct LogGroup
{
    const char *title;
    int first;
    int count;
};
// "Schedule" over the window, "Transaction" over time and status, "Duress
// Alarm" over its time and count.
const QList<LogGroup> &CheckpointGroups();

void printAs(ReportDBText *field, LogColumn::Text text);
void addColumns(ListingReport &report, const QList<LogColumn> &columns);
void translateTitles(ListingReport &report);
// The column groups over the checkpoint columns that start at column first.
void addLogGroups(ListingReport &report, int first);
// The legend's lines in the column header band, above the titles.
void addLegend(ListingReport &report);

} // namespace GuardTourLogListing
