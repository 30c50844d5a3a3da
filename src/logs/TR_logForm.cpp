#include "logs/TR_logForm.h"

#include "dbase/DbfTable.h"
#include "report/Report.h"
#include "report/ReportDBText.h"
#include "report/ReportLabel.h"
#include "report/ReportServices.h"

#include <QSet>

namespace {

const QStringList kFields = { QStringLiteral("DATE"), QStringLiteral("TIME"), QStringLiteral("CARDNO"),
    QStringLiteral("NAME"), QStringLiteral("CONTNAME"), QStringLiteral("DRNAME"), QStringLiteral("READERNO"),
    QStringLiteral("DEPT"), QStringLiteral("JOB"), QStringLiteral("TRANSACTION") };

QString tr_(const QString &text)
{
    return ReportServices::current().translate(text.trimmed());
}

} // namespace

QString TR_logForm::displayDate(const QString &stored)
{
    return stored.mid(8, 2) + u'/' + stored.mid(5, 2) + u'/' + stored.left(4);
}

TR_logForm::TR_logForm(DbfTable &work, QObject *owner)
    : ListingReport(QStringLiteral("Transaction Log Report"), owner)
    , m_rows(kFields)
{
    setObjectName(QStringLiteral("R_logForm"));
    setRowNumbers(false);
    // Each text a column prints, once, for fitting the columns to them.
    QList<QSet<QString>> texts(kFields.size());
    for (work.first(); !work.eof(); work.next()) {
        auto v = [&](const char *name) { return work.fieldByName(QLatin1String(name)).asString(); };
        const QStringList row { displayDate(v("DATE")), v("TIME"), v("CARDNO"), tr_(v("NAME")), tr_(v("CONTNAME")),
            tr_(v("DRNAME")), v("READERNO"), tr_(v("DEPT")), tr_(v("JOB")),
            QStringLiteral("(") + v("TRANS_CODE") + QStringLiteral("):") + tr_(v("TRANS_DESC")) };
        for (int c = 0; c < row.size(); ++c)
            texts[c].insert(row.at(c));
        m_rows.addRow(row);
    }
    addColumn(QStringLiteral("Date"), QStringLiteral("DATE"), 20);
    addColumn(QStringLiteral("Time"), QStringLiteral("TIME"), 16);
    addColumn(QStringLiteral("Card No"), QStringLiteral("CARDNO"), 22);
    addColumn(QStringLiteral("Name"), QStringLiteral("NAME"), 38);
    addColumn(QStringLiteral("Controller"), QStringLiteral("CONTNAME"), 24);
    addColumn(QStringLiteral("Door Name"), QStringLiteral("DRNAME"), 24);
    addColumn(QStringLiteral("Door No"), QStringLiteral("READERNO"), 14, Qt::AlignHCenter);
    addColumn(QStringLiteral("Department"), QStringLiteral("DEPT"), 24);
    addColumn(QStringLiteral("Job Title"), QStringLiteral("JOB"), 24);
    addColumn(QStringLiteral("Transaction"), QStringLiteral("TRANSACTION"));
    QList<QStringList> values;
    for (const QSet<QString> &column : std::as_const(texts))
        values << QStringList(column.cbegin(), column.cend());
    fitColumns(values);
    QuickReport1()->setDataSet(&m_rows);
}
