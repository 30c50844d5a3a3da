#include "attendance/forms/TMasterTimeAttMonthlyReportForm.h"

#include "attendance/MonthlyAtt.h"
#include "attendance/forms/CardSelectionGroup.h"
#include "attendance/forms/MonthlyLayouts.h"
#include "attendance/forms/MonthlyReportParts.h"
#include "platform/Clock.h"
#include "report/ReportLabel.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TableDataSource.h"
#include "store/TableStructures.h"
#include "store/Translate.h"
#include "ui/ApplyLanguage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <memory>

TMasterTimeAttMonthlyReportForm::TMasterTimeAttMonthlyReportForm(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("TMasterTimeAttMonthlyReportForm"));
    setWindowTitle(QStringLiteral("Monthly Time Attendance History Report"));
    auto *layout = new QVBoxLayout(this);

    auto *detail = new QGroupBox(QStringLiteral("Detail"), this);
    auto *form = new QFormLayout(detail);
    auto *yearRow = new QHBoxLayout;
    m_yy = new QSpinBox(detail);
    m_yy->setObjectName(QStringLiteral("YY"));
    m_yy->setRange(1900, 2099);
    m_yy->setEnabled(false);
    m_yy->installEventFilter(this);
    m_allYears = new QCheckBox(QStringLiteral("Don't Care"), detail);
    m_allYears->setObjectName(QStringLiteral("IgnoreChecked"));
    m_allYears->setChecked(true);
    yearRow->addWidget(m_yy, 1);
    yearRow->addWidget(m_allYears);
    form->addRow(QStringLiteral("Transaction Date"), yearRow);
    MonthlyReportParts::AddDepartmentRow(form, detail, m_dept, m_allDepts);
    m_sortBy = MonthlyReportParts::AddSortRow(form, detail, MonthlyAtt::HistorySortItems());
    MonthlyReportParts::AddPrintOptionRows(form, detail, m_color, m_staffC);
    layout->addWidget(detail);

    const CardSelectionGroup cards = MakeCardSelectionGroup(this, "bbnStartCard", "bbnEndCard");
    m_from = cards.from;
    m_to = cards.to;
    m_allCards = cards.all;
    layout->addWidget(cards.group);

    QPushButton *close = nullptr;
    layout->addLayout(MonthlyReportParts::ReportButtons(this, m_report, close));

    m_panel = MonthlyReportParts::ProgressPanel(this, m_gauge);
    layout->addWidget(m_panel);

    connect(m_allYears, &QCheckBox::clicked, this, &TMasterTimeAttMonthlyReportForm::IgnoreCheckedClick);
    connect(m_allDepts, &QCheckBox::clicked, this, &TMasterTimeAttMonthlyReportForm::DepartSelectAllClick);
    connect(m_dept, &QPushButton::clicked, this, &TMasterTimeAttMonthlyReportForm::spbDeptClick);
    connect(m_report, &QPushButton::clicked, this, &TMasterTimeAttMonthlyReportForm::bbtnReportClick);
}

void TMasterTimeAttMonthlyReportForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_yy->setValue(Clock::current().today().year());
    m_dept->setText(MonthlyReportParts::FirstDepartment());
    m_sortBy->setCurrentIndex(0);
    m_panel->hide();
    ApplyLanguage(this);
}

bool TMasterTimeAttMonthlyReportForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_yy && event->type() == QEvent::FocusOut)
        YYExit();
    return QDialog::eventFilter(watched, event);
}

void TMasterTimeAttMonthlyReportForm::IgnoreCheckedClick()
{
    m_yy->setEnabled(!m_allYears->isChecked());
}

void TMasterTimeAttMonthlyReportForm::DepartSelectAllClick()
{
    m_dept->setEnabled(!m_allDepts->isChecked());
}

void TMasterTimeAttMonthlyReportForm::YYExit()
{
    if (!m_yy->text().trimmed().isEmpty())
        return;
    ShowError(QStringLiteral("Invalid blank data entry!"), this);
    m_yy->setValue(Clock::current().today().year());
}

void TMasterTimeAttMonthlyReportForm::spbDeptClick()
{
    MonthlyReportParts::PickDepartment(m_dept, this);
}

void TMasterTimeAttMonthlyReportForm::bbtnReportClick()
{
    TPortalisDB &db = Station::current()->portalisDB();
    {
        // Every history row, whatever a viewer shows.
        DbfTable history;
        const TableDef *def = FindTableDef(QStringLiteral("Kx7ZTIME"));
        history.open(
            db.SysDataPath(), QStringLiteral("Kx7ZTIME.DBF"), def ? def->indexes : DbfIndexDefs(), DbfTable::ReadOnly);
        history.setIndex(QStringLiteral("I_DATE"));
        m_panel->show();
        m_gauge->setMaximum(history.recordCount());
        MonthlyAtt::RowTests tests;
        tests.allCards = m_allCards->isChecked();
        tests.fromCard = m_from->text();
        tests.toCard = m_to->text();
        tests.allYears = m_allYears->isChecked();
        tests.year = m_yy->value();
        tests.allDepts = m_allDepts->isChecked();
        tests.dept = m_dept->text();
        tests.trimDept = false;
        MonthlyAtt::CopyToReport(db, history, tests, [this](int done) { m_gauge->setValue(done); });
    }
    StationTable &rows = MonthlyReportParts::OpenReportRows(MonthlyAtt::SortIndex(m_sortBy->currentText()));
    {
        TableDataSource source(rows);
        std::unique_ptr<MonthlyLayout> layout;
        if (m_staffC->isChecked())
            layout = std::make_unique<TR_MTHRptForm>();
        else
            layout = std::make_unique<TR_MTHRpsForm>();
        layout->setRows(&source);
        if (!m_allYears->isChecked())
            layout->setTitle(Translate(QStringLiteral("Monthly Time Attendance History Report"))
                + QStringLiteral(" (%1)").arg(m_yy->value(), 4, 10, QLatin1Char('0')));
        MonthlyReportParts::Print(*layout, m_color->isChecked(), this);
    }
    rows.close();
    m_panel->hide();
}
