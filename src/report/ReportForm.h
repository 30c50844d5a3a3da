#pragma once
// Base of the station's report forms: holds the report (named QuickReport1
// unless the form says otherwise) and gives the station's report header
// routine the three header items every report form has, found by name: the
// application title label ApplTitle, the company name label CompanyName and
// the logo picture LogoImage.

#include <QObject>

class QWidget;
class Report;
class ReportImage;
class ReportLabel;

class ReportForm : public QObject
{
    Q_OBJECT
public:
    explicit ReportForm(QObject *parent = nullptr, const QString &reportName = QStringLiteral("QuickReport1"));

    Report *report() const { return m_report; }

    // nullptr when the report has no such item.
    ReportLabel *ApplTitle() const;
    ReportLabel *CompanyName() const;
    ReportImage *LogoImage() const;

    // Shows the report's preview; returns when it is closed.
    void Preview(QWidget *owner = nullptr);

private:
    Report *m_report;
};
