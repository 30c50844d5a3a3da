#include "attendance/forms/TTimeAttMonthlyReportForm.h"

#include "attendance/MonthlyAtt.h"
#include "attendance/forms/CardSelectionGroup.h"
#include "attendance/forms/MonthlyLayouts.h"
#include "attendance/forms/MonthlyReportParts.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TableDataSource.h"
#include "store/TableStructures.h"
#include "ui/ApplyLanguage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

TTimeAttMonthlyReportForm::TTimeAttMonthlyReportForm(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("TTimeAttMonthlyReportForm"));
    setWindowTitle(QStringLiteral("Monthly Time Attendance Detail Report"));
    auto *layout = new QVBoxLayout(this);

    auto *detail = new QGroupBox(QStringLiteral("Detail"), this);
    auto *form = new QFormLayout(detail);
    MonthlyReportParts::AddDepartmentRow(form, detail, m_dept, m_allDepts);
    m_anaType = new QComboBox(detail);
    m_anaType->setObjectName(QStringLiteral("cmbAnaType"));
    m_anaType->addItems({ QStringLiteral("Summary"), QStringLiteral("Detail") });
    form->addRow(QStringLiteral("Analysis Type"), m_anaType);
    m_sortBy = MonthlyReportParts::AddSortRow(form, detail, MonthlyAtt::SummarySortItems());
    MonthlyReportParts::AddPrintOptionRows(form, detail, m_color, m_staffC);
    layout->addWidget(detail);

    const CardSelectionGroup cards = MakeCardSelectionGroup(this, "FrCardNo", "ToCardNo");
    m_from = cards.from;
    m_to = cards.to;
    m_allCards = cards.all;
    layout->addWidget(cards.group);

    layout->addLayout(MonthlyReportParts::ReportButtons(this, m_report, m_close));

    m_panel = MonthlyReportParts::ProgressPanel(this, m_gauge);
    layout->addWidget(m_panel);

    connect(m_allDepts, &QCheckBox::clicked, this, &TTimeAttMonthlyReportForm::DepartSelectAllClick);
    connect(m_dept, &QPushButton::clicked, this, &TTimeAttMonthlyReportForm::spbDeptClick);
    connect(m_report, &QPushButton::clicked, this, &TTimeAttMonthlyReportForm::bbtnReportClick);
}

void TTimeAttMonthlyReportForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_dept->setText(MonthlyReportParts::FirstDepartment());
    m_anaType->setCurrentIndex(0);
    m_sortBy->setCurrentIndex(0);
    m_panel->hide();
    ApplyLanguage(this);
}

void TTimeAttMonthlyReportForm::DepartSelectAllClick()
{
    m_dept->setEnabled(!m_allDepts->isChecked());
}

void TTimeAttMonthlyReportForm::spbDeptClick()
{
    MonthlyReportParts::PickDepartment(m_dept, this);
}

void TTimeAttMonthlyReportForm::bbtnReportClick()
{
    m_report->setEnabled(false);
    m_close->setEnabled(false);
    TPortalisDB &db = Station::current()->portalisDB();
    {
        DbfTable work;
        const TableDef *def = FindTableDef(QStringLiteral("Kx7MTIME"));
        work.open(
            db.SysDataPath(), QStringLiteral("Kx7MTIME.DBF"), def ? def->indexes : DbfIndexDefs(), DbfTable::ReadOnly);
        work.setIndex(QStringLiteral("I_DATE"));
        m_panel->show();
        m_gauge->setMaximum(work.recordCount());
        MonthlyAtt::RowTests tests;
        tests.allCards = m_allCards->isChecked();
        tests.fromCard = m_from->text();
        tests.toCard = m_to->text();
        tests.allDepts = m_allDepts->isChecked();
        tests.dept = m_dept->text();
        MonthlyAtt::CopyToReport(db, work, tests, [this](int done) { m_gauge->setValue(done); });
    }
    const QString index = MonthlyAtt::SortIndex(m_sortBy->currentText());
    const bool staff = m_staffC->isChecked();
    if (m_anaType->currentIndex() == 0) {
        StationTable &rows = MonthlyReportParts::OpenReportRows(index);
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
        layout->setSortIndex(index);
        MonthlyReportParts::Print(*layout, m_color->isChecked(), this);
    }
    m_report->setEnabled(true);
    m_close->setEnabled(true);
    m_panel->hide();
}
