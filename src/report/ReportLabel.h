#pragma once
// A fixed text of a report: column titles, captions, and the header labels
// (ApplTitle, CompanyName) the station fills before a report is shown.

#include "report/ReportPrintable.h"

class ReportLabel : public ReportTextItem
{
    Q_OBJECT
public:
    explicit ReportLabel(ReportBand *band, const QString &name = QString(), const QString &caption = QString());

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }

    QString text() const override { return m_caption; }

private:
    QString m_caption;
};
