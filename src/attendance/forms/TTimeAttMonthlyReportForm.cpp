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
    auto *deptRow = new QHBoxLayout;
    m_dept = new QPushButton(detail);
    m_dept->setObjectName(QStringLiteral("spbDept"));
    m_dept->setEnabled(false);
    m_allDepts = new QCheckBox(QStringLiteral("Don't Care"), detail);
    m_allDepts->setObjectName(QStringLiteral("DepartSelectAll"));
    m_allDepts->setChecked(true);
    deptRow->addWidget(m_dept, 1);
    deptRow->addWidget(m_allDepts);
    form->addRow(QStringLiteral("Department"), deptRow);
    m_anaType = new QComboBox(detail);
    m_anaType->setObjectName(QStringLiteral("cmbAnaType"));
    m_anaType->addItems({ QStringLiteral("Summary"), QStringLiteral("Detail") });
    form->addRow(QStringLiteral("Analysis Type"), m_anaType);
    m_sortBy = new QComboBox(detail);
    m_sortBy->setObjectName(QStringLiteral("cmbSortBy"));
    m_sortBy->addItems(MonthlyAtt::SummarySortItems());
    form->addRow(QStringLiteral("Sort By:"), m_sortBy);
    m_color = new QCheckBox(QStringLiteral("with Colour Mode"), detail);
    m_color->setObjectName(QStringLiteral("cbxColor"));
    m_staffC = new QCheckBox(QStringLiteral("with Staff Code"), detail);
    m_staffC->setObjectName(QStringLiteral("chbStaffC"));
    form->addRow(m_color);
    form->addRow(m_staffC);
    layout->addWidget(detail);

    const CardSelectionGroup cards = MakeCardSelectionGroup(this, "FrCardNo", "ToCardNo");
    m_from = cards.from;
    m_to = cards.to;
    m_allCards = cards.all;
    layout->addWidget(cards.group);

    auto *buttons = new QHBoxLayout;
    m_report = new QPushButton(QStringLiteral("&Report"), this);
    m_report->setObjectName(QStringLiteral("bbtnReport"));
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("bbtnClose"));
    buttons->addStretch();
    buttons->addWidget(m_report);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);

    m_panel = MonthlyReportParts::ProgressPanel(this, m_gauge);
    layout->addWidget(m_panel);

    connect(m_allDepts, &QCheckBox::clicked, this, &TTimeAttMonthlyReportForm::DepartSelectAllClick);
    connect(m_dept, &QPushButton::clicked, this, &TTimeAttMonthlyReportForm::spbDeptClick);
    connect(m_report, &QPushButton::clicked, this, &TTimeAttMonthlyReportForm::bbtnReportClick);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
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
        StationTable &rows = db.TimeAttMonthlyReportTable;
        rows.close();
        rows.setDatabasePath(db.SysDataPath());
        rows.setTableName(QStringLiteral("Kx7MTRPT.DBF"));
        rows.setIndexName(index);
        rows.open();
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
