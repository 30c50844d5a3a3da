/*
 * Sets up the software user listing, with its columns bound by field name to the rows of the query
 * passed in and its two flag columns sharing one print callback.
 */
#include "setup/TR_SysUserForm.h"

#include "report/Report.h"
#include "report/ReportDBText.h"
#include "store/Translate.h"

TR_SysUserForm::TR_SysUserForm(DbfQuery &qryWork, QObject *owner)
    : ListingReport(QStringLiteral("Software User Setting Report"), owner)
    , m_rows(qryWork)
{
    setObjectName(QStringLiteral("R_SysUserForm"));
    addColumn(QStringLiteral("User ID"), QStringLiteral("T_USERID"), 22);
    addColumn(QStringLiteral("User Name"), QStringLiteral("T_USERN"));
    addColumn(QStringLiteral("Command Accessibility"), QStringLiteral("T_MENU"), 48);
    addColumn(QStringLiteral("Department"), QStringLiteral("T_DEPART"), 30);
    addColumn(QStringLiteral("Job Title"), QStringLiteral("T_TITLE"), 30);
    // Only a value of exactly Y prints as Yes; a blank or anything else prints as No. The lambda
    // captures nothing, so it can outlive this constructor.
    const auto yesNo = [](ReportTextItem *, QString &value) {
        value = Translate(value == QStringLiteral("Y") ? QStringLiteral("Yes") : QStringLiteral("No"));
    };
    addColumn(QStringLiteral("PIN Change"), QStringLiteral("T_CHGPIN"), 22)->setOnPrint(yesNo);
    addColumn(QStringLiteral("Remote Access"), QStringLiteral("T_REMOTE"), 25)->setOnPrint(yesNo);
    // The report is given the address of m_rows, so the source has to be a member and not a local.
    QuickReport1()->setDataSet(&m_rows);
}
