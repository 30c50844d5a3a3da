#pragma once
// "Leave Application Slip": per card user its leave figures (brought
// forward, entitlement, balance, total medical fee) and below them its leave
// days in date order, each with type, paid, full or half day, fee, remarks
// and annual mode. Money prints with two decimals. The report reads the card
// users and the leave through table handles of its own.

#include "report/ListingReport.h"
#include "report/MemoryDataSource.h"
#include "store/TableDataSource.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

class DbfTable;

struct LeaveSlipSelection
{
    std::optional<std::pair<QString, QString>> cards; // none: every card user
    std::optional<QString> department; // none: every department
    QString startDate; // "yyyy/mm/dd"; both empty: every day
    QString endDate;
};

class TR_LeaveSlipForm : public ListingReport
{
    Q_OBJECT
public:
    explicit TR_LeaveSlipForm(QObject *owner = nullptr);
    ~TR_LeaveSlipForm() override;

    // Opens the tables of the station's folder on the selection.
    void select(const LeaveSlipSelection &selection);

private:
    std::unique_ptr<DbfTable> m_users;
    std::unique_ptr<DbfTable> m_leave;
    TableDataSource m_userRows;
    TableDataSource m_leaveRows;
    MemoryDataSource m_headings;
    QList<ReportTextItem *> m_leaveValues;
};
