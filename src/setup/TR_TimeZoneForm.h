#pragma once
// "Time Zone Setting Report": the listing of the time zones selected in the
// report options dialog. Under each zone's number and description, nine
// lines (Sunday to Saturday, holiday types I and II) give the day's time set
// number, "[" its description "]" and "[" its three intervals "]", looked up
// by the exact number in the time set file; a number with no time set prints
// "[-]" in both places.

#include "report/ListingReport.h"
#include "store/TableDataSource.h"

#include <QHash>
#include <QStringList>

#include <memory>
#include <optional>

class DbfQuery;
class DbfTable;

class TR_TimeZoneForm : public ListingReport
{
    Q_OBJECT
public:
    TR_TimeZoneForm(DbfQuery &qryWork, QObject *owner = nullptr);
    ~TR_TimeZoneForm() override;

private:
    struct TimeSet
    {
        QString description;
        QString intervals;
    };
    // The time set of that exact number; none when there is no such row.
    std::optional<TimeSet> timeSet(const QString &number);

    TableDataSource m_rows;
    std::unique_ptr<DbfTable> m_timeSets;
    QHash<QString, std::optional<TimeSet>> m_looked;
};
