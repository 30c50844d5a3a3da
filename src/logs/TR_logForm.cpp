/*
 * Builds the transaction listing from one table of columns. The constructor adds a report column
 * for each entry and, where the stored value is not printed as it is, a print hook that calls
 * shownText. Rows come from the work table through m_rows.
 */
#include "logs/TR_logForm.h"

#include "dbase/DbfTable.h"
#include "report/Report.h"
#include "report/ReportDBText.h"
#include "report/ReportLabel.h"
#include "report/ReportServices.h"

#include <functional>

namespace {

// How shownText turns a stored value into the printed one.
enum class Shown { AsStored, Date, Translated, Transaction };

struct LogColumn
{
    const char *title;
    const char *field;
    double width;
    Shown shown;
    Qt::Alignment alignment = Qt::AlignLeft;
};

const LogColumn kColumns[] = {
    { "Date", "DATE", 20, Shown::Date },
    { "Time", "TIME", 16, Shown::AsStored },
    { "Card No", "CARDNO", 22, Shown::AsStored },
    { "Name", "NAME", 38, Shown::Translated },
    { "Controller", "CONTNAME", 24, Shown::Translated },
    { "Door Name", "DRNAME", 24, Shown::Translated },
    { "Door No", "READERNO", 14, Shown::AsStored, Qt::AlignHCenter },
    { "Department", "DEPT", 24, Shown::Translated },
    { "Job Title", "JOB", 24, Shown::Translated },
    { "Transaction", "TRANS_CODE", 0, Shown::Transaction },
};

QString tr_(const QString &text)
{
    // Trimmed first, so that the blanks padding a table field do not become part of the text
    // looked up.
    return ReportServices::current().translate(text.trimmed());
}

// What a column prints of a row: value is its own field's, fieldValue reads
// another field of the same row.
QString shownText(const LogColumn &column, const QString &value, const std::function<QString(const char *)> &fieldValue)
{
    switch (column.shown) {
    case Shown::AsStored:
        return value;
    case Shown::Date:
        return TR_logForm::displayDate(value);
    case Shown::Translated:
        return tr_(value);
    case Shown::Transaction:
        // Code "12" with the text "Door open" prints as "(12):Door open".
        return QStringLiteral("(") + value + QStringLiteral("):") + tr_(fieldValue("TRANS_DESC"));
    }
    return value;
}

} // namespace

QString TR_logForm::displayDate(const QString &stored)
{
    // Cuts by fixed positions: in "2024/03/07" the day starts at 8 and the month at 5, giving
    // "07/03/2024".
    return stored.mid(8, 2) + u'/' + stored.mid(5, 2) + u'/' + stored.left(4);
}

TR_logForm::TR_logForm(DbfTable &work, QObject *owner)
    : ListingReport(QStringLiteral("Transaction Log Report"), owner)
    , m_rows(work)
{
    setObjectName(QStringLiteral("R_logForm"));
    setRowNumbers(false);
    for (const LogColumn &column : kColumns) {
        ReportDBText *field
            = addColumn(QLatin1String(column.title), QLatin1String(column.field), column.width, column.alignment);
        if (column.shown == Shown::AsStored)
            continue;
        // The hook keeps a reference to the column, which holds because kColumns lasts as long as
        // the program; a local copy would be gone when the report prints.
        field->setOnPrint([&column](ReportTextItem *item, QString &value) {
            value = shownText(
                column, value, [item](const char *name) { return item->report()->fieldValue(QLatin1String(name)); });
        });
    }
    QuickReport1()->setDataSet(&m_rows);
}
