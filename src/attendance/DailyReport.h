#pragma once
// The daily report selections apart from their widgets: the record test of
// the daily report forms (dates, card range, department, shift and the
// "Transaction Type" flags or one analysis type), the sort keys written into
// IFIELD, and the build of the report work table Kx7DTRPT from the daily
// table or the daily history, read through a handle of its own.

#include "dbase/DbfTable.h"

#include <QString>
#include <QStringList>

#include <array>

class TPortalisDB;

namespace DailyReport {

struct Selection
{
    QString from, to; // "yyyy/mm/dd", never reordered
    bool allCards = true;
    QString fromCard, toCard;
    bool allDepts = true;
    QString dept;
    bool allShifts = true;
    QString shift;
    // The ten "Transaction Type" flags: [0] all, [n] STATUS position n.
    std::array<bool, 10> types { true };
    // An analysis type's STATUS position instead of the flags (1 to 9), or
    // -1 for no status test at all; 0 uses the flags.
    int position = 0;
};

// True when the row of a daily table passes every test of the selection.
bool RecordPasses(DbfTable &row, const Selection &selection);

// "Card No", "Department", "Staff Code", "Staff Name".
const QStringList &SortItems();
// The IFIELD of the row for a sort item.
QString SortKey(DbfTable &row, const QString &sortItem);

// What a report copies into Kx7DTRPT.
enum class Kind { Detail, Analysis, MealBreak, Special };
QStringList CopiedFields(Kind kind);

struct AnalysisType
{
    QString item; // "Early In"
    int position; // STATUS position
    QString timeField; // EARLYIN..., empty: "00:00"
    QString titleName; // "In-Complete Swipe" for "In-Complete"
    QString heading; // "E.By", "L.By", empty: the layout's own
};
const QList<AnalysisType> &AnalysisTypes();
// The type of an item; the first for any other text.
const AnalysisType &AnalysisTypeOf(const QString &item);

// Re-creates Kx7DTRPT and fills it with the rows of source (from its first
// row) that pass; TATIME from the analysis type for Kind::Analysis. Returns
// the number of rows.
int Build(TPortalisDB &db, DbfTable &source, const Selection &selection, const QString &sortItem, Kind kind,
    const AnalysisType *analysis = nullptr);

// Whether the daily table file is in SYSDATA, in any spelling.
bool DailyFileExists(TPortalisDB &db);

} // namespace DailyReport
