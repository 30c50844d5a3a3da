#pragma once
// A data field of a report: prints the named field of the row being printed.

#include "report/ReportPrintable.h"

class ReportDBText : public ReportTextItem
{
    Q_OBJECT
public:
    explicit ReportDBText(ReportBand *band, const QString &name = QString(), const QString &dataField = QString());

    QString dataField() const { return m_dataField; }
    void setDataField(const QString &fieldName) { m_dataField = fieldName; }

    QString text() const override;

private:
    QString m_dataField;
};
