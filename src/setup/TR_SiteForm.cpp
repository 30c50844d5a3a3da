/*
 * Sets up the columns of the site listing and binds them by field name to the rows of the query
 * passed in. Columns that hold a one-letter code get a print callback that puts a word in its
 * place, with a fallback for other values. Neighbouring columns are joined under group headings by
 * position, so the order of the addColumn calls matters.
 */
#include "setup/TR_SiteForm.h"

#include "report/Report.h"
#include "report/ReportDBText.h"

TR_SiteForm::TR_SiteForm(DbfQuery &qryWork, QObject *owner)
    : ListingReport(QStringLiteral("Site Code Setting Report"), owner)
    , m_rows(qryWork)
{
    setObjectName(QStringLiteral("R_SiteForm"));
    addColumn(QStringLiteral("Name"), QStringLiteral("T_NAME"), 30);
    addColumn(QStringLiteral("Description"), QStringLiteral("T_DESC"));
    addColumn(QStringLiteral("Site Type"), QStringLiteral("T_TYPE"), 22)
        ->setOnPrint([](ReportTextItem *, QString &value) {
            if (value == u'L')
                value = QStringLiteral("Local");
            else if (value == u'M')
                value = QStringLiteral("Modem");
            else if (value == u'N')
                value = QStringLiteral("Network");
            else
                value = QStringLiteral("Unknown");
        });
    addColumn(QStringLiteral("Phone No."), QStringLiteral("T_PHONE"), 45);
    addColumn(QStringLiteral("Prefix"), QStringLiteral("T_DIALMODE"), 20)
        ->setOnPrint([](ReportTextItem *sender, QString &value) {
            // The cell joins two fields: its own value gives Yes or No, and T_PREFIX is fetched
            // through the report. Y with a prefix of 9 prints "Yes (9)"; a blank prefix leaves
            // empty brackets.
            const QString prefix = sender->report()->fieldValue(QStringLiteral("T_PREFIX")).trimmed();
            value
                = (value == u'Y' ? QStringLiteral("Yes") : QStringLiteral("No")) + QStringLiteral(" (") + prefix + u')';
        });
    // First column, counted from 0, and number of columns: 3 and 2 cover Phone No. and Prefix. A
    // column inserted before them shifts this number and the one of the network group below.
    addColumnGroup(QStringLiteral("Modem Setting"), 3, 2);
    addColumn(QStringLiteral("IP Address"), QStringLiteral("T_IPADDR"), 32);
    addColumn(QStringLiteral("Remote Access"), QStringLiteral("T_REMOTE"), 26)
        ->setOnPrint([](ReportTextItem *, QString &value) {
            if (value == u'A')
                value = QStringLiteral("Agent");
            else if (value == u'C')
                value = QStringLiteral("WZ-73");
            else if (value == u'E')
                value = QStringLiteral("EM-100");
            else
                value = QStringLiteral("-N/A-");
        });
    addColumnGroup(QStringLiteral("Network Setting"), 5, 2);
    QuickReport1()->setDataSet(&m_rows);
}
