/*
 * Creates a report as its own child, so both are destroyed together, and passes preview calls on
 * to it. The header items are searched for by object name and type on each call, through all
 * levels of children, so items inside bands are found.
 */
#include "report/ReportForm.h"

#include "report/Report.h"
#include "report/ReportImage.h"
#include "report/ReportLabel.h"

ReportForm::ReportForm(QObject *parent, const QString &reportName)
    : QObject(parent)
    , m_report(new Report(this, reportName))
{ }

ReportLabel *ReportForm::ApplTitle() const
{
    return m_report->findChild<ReportLabel *>(QStringLiteral("ApplTitle"));
}

ReportLabel *ReportForm::CompanyName() const
{
    return m_report->findChild<ReportLabel *>(QStringLiteral("CompanyName"));
}

ReportImage *ReportForm::LogoImage() const
{
    return m_report->findChild<ReportImage *>(QStringLiteral("LogoImage"));
}

void ReportForm::Preview(QWidget *owner)
{
    m_report->Preview(owner);
}
