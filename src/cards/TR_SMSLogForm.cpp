/*
 * Lays out the SMS message listing over the caller's query, turning the stored priority code into
 * a translated word as each line prints.
 */
#include "cards/TR_SMSLogForm.h"

#include "report/Report.h"
#include "report/ReportDBText.h"
#include "report/ReportServices.h"

QString TR_SMSLogForm::PriorityText(const QString &type)
{
    if (type == u"0")
        return QStringLiteral("Normal");
    if (type == u"1")
        return QStringLiteral("Warning");
    if (type == u"2")
        return QStringLiteral("Important");
    return QStringLiteral("-");
}

TR_SMSLogForm::TR_SMSLogForm(DbfQuery &qryWork, QObject *owner)
    : ListingReport(QStringLiteral("SMS Message Setting Report"), owner)
    , m_rows(qryWork)
{
    setObjectName(QStringLiteral("R_SMSLogForm"));
    // Millimetres; the text takes what is left.
    addColumn(QStringLiteral("Tag Name"), QStringLiteral("T_NAME"), 32);
    addColumn(QStringLiteral("Message"), QStringLiteral("T_DESC"));
    addColumn(QStringLiteral("Message"), QStringLiteral("T_TYPE"), 30)
        ->setOnPrint([](ReportTextItem *, QString &value) {
            // Trimming comes first because PriorityText compares whole strings: "1 " would
            // otherwise print "-" instead of "Warning". Translation comes last, since PriorityText
            // returns the untranslated word.
            value = ReportServices::current().translate(PriorityText(value.trimmed()));
        });
    QuickReport1()->setDataSet(&m_rows);
}
