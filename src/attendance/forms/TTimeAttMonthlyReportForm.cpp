/*
 * Adds an analysis type to the shared monthly form and prints in two stages. A click first copies
 * the selected rows into a work table, then prints one of four layouts, picked by analysis type
 * and by the staff code box.
 */
#include "attendance/forms/TTimeAttMonthlyReportForm.h"

#include "attendance/MonthlyAtt.h"
#include "attendance/forms/MonthlyLayouts.h"
#include "attendance/forms/MonthlyReportParts.h"
#include "store/StationTable.h"
#include "store/TableDataSource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>

#include <memory>

TTimeAttMonthlyReportForm::TTimeAttMonthlyReportForm(QWidget *owner)
    : MonthlyReportForm(
        owner, QStringLiteral("TTimeAttMonthlyReportForm"), QStringLiteral("Monthly Time Attendance Detail Report"))
{
    addDepartmentRow();
    m_anaType = new QComboBox(detail());
    m_anaType->setObjectName(QStringLiteral("cmbAnaType"));
    m_anaType->addItems({ QStringLiteral("Summary"), QStringLiteral("Detail") });
    detailRows()->addRow(QStringLiteral("Analysis Type"), m_anaType);
    addOptionRows(MonthlyAtt::SummarySortItems());
    finish("FrCardNo", "ToCardNo");
}

void TTimeAttMonthlyReportForm::showing()
{
    m_anaType->setCurrentIndex(0);
}

void TTimeAttMonthlyReportForm::bbtnReportClick()
{
    // Neither button can be pressed while the copy runs. Both come back before the result is
    // tested, so a failed copy leaves the form usable.
    m_report->setEnabled(false);
    m_close->setEnabled(false);
    const bool copied = copyToReport(QStringLiteral("Kx7MTIME"), selectionTests());
    m_report->setEnabled(true);
    m_close->setEnabled(true);
    if (!copied)
        return;
    const QString index = MonthlyAtt::SortIndex(m_sortBy->currentText());
    const bool staff = m_staffC->isChecked();
    if (m_anaType->currentIndex() == 0) {
        StationTable &rows = MonthlyReportParts::OpenReportRows(index);
        // Declared before the layout, so it is destroyed after the layout that points to it. The
        // rows stay open until Print returns.
        TableDataSource source(rows);
        std::unique_ptr<MonthlyLayout> layout;
        if (staff)
            layout = std::make_unique<TR_MTRptForm>();
        else
            layout = std::make_unique<TR_MTRpsForm>();
        layout->setRows(&source);
        MonthlyReportParts::Print(*layout, m_color->isChecked(), this);
        rows.close();
    } else {
        std::unique_ptr<MonthlyLayout> layout;
        if (staff)
            layout = std::make_unique<TR_MTARptForm>();
        else
            layout = std::make_unique<TR_MTARpsForm>();
        // The detail layouts get only the index name, whereas the summary layouts get an opened
        // row source.
        layout->setSortIndex(index);
        MonthlyReportParts::Print(*layout, m_color->isChecked(), this);
    }
    m_panel->hide();
}
