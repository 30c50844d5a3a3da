#pragma once
// A value the report itself knows: the print date and time, the page number,
// the page count, the running number of the detail row, the report's title.
// The item's text is printed in front of the value ("Page #" gives "Page #3").
// A report title fits its box (ReportTextItem::setFitToBox).

#include "report/ReportPrintable.h"

class ReportSysData : public ReportTextItem
{
    Q_OBJECT
public:
    enum Data {
        Date, // print date, dd/mm/yyyy
        Time, // print time, hh:mm:ss
        DateTime, // dd/mm/yyyy hh:mm:ss
        PageNumber, // 1, 2, ...
        PageCount, // N
        PageNumberOfCount, // "n of N"
        DetailNo, // running number of the detail row
        ReportTitle, // the report's title
    };

    explicit ReportSysData(
        ReportBand *band, const QString &name = QString(), Data data = DateTime, const QString &prefix = QString());

    Data data() const { return m_data; }
    void setData(Data data);
    // The text printed in front of the value.
    QString prefix() const { return m_prefix; }
    void setPrefix(const QString &prefix) { m_prefix = prefix; }

    // For the page count kinds, the prefix and page number only: the count is
    // added when the whole report is laid out (the print handler sees no
    // count).
    QString text() const override;
    void print(const QPointF &origin, QList<ReportDrawOp> &ops) override;

private:
    Data m_data;
    QString m_prefix;
};
