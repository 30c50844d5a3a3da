/*
 * Gives the monthly report dialogs their common frame: department, sorting and print options, card
 * range, buttons and progress panel. A form is put together in steps: the constructor makes the
 * empty group, the row methods fill it, and finish() adds the rest and connects the signals. On
 * opening, the defaults are set again. For a report the choices become row tests, and the matching
 * rows are copied to the report table while the gauge moves.
 */
#include "attendance/forms/MonthlyReportForm.h"

#include "attendance/forms/CardSelectionGroup.h"
#include "attendance/forms/MonthlyReportParts.h"
#include "dbase/DbfTable.h"
#include "store/RefusedWrite.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "ui/ApplyLanguage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

MonthlyReportForm::MonthlyReportForm(QWidget *owner, const QString &name, const QString &title)
    : QDialog(owner)
{
    setObjectName(name);
    setWindowTitle(title);
    m_layout = new QVBoxLayout(this);
    m_detail = new QGroupBox(QStringLiteral("Detail"), this);
    m_detailRows = new QFormLayout(m_detail);
}

void MonthlyReportForm::addDepartmentRow()
{
    MonthlyReportParts::AddDepartmentRow(m_detailRows, m_detail, m_dept, m_allDepts);
}

void MonthlyReportForm::addOptionRows(const QStringList &sortItems)
{
    m_sortBy = MonthlyReportParts::AddSortRow(m_detailRows, m_detail, sortItems);
    MonthlyReportParts::AddPrintOptionRows(m_detailRows, m_detail, m_color, m_staffC);
}

// Call it after addDepartmentRow(), which sets the department button and check box connected
// below. The group is added first, so it stands above the card range, the buttons and the progress
// panel.
void MonthlyReportForm::finish(const char *fromName, const char *toName)
{
    m_layout->addWidget(m_detail);

    const CardSelectionGroup cards = MakeCardSelectionGroup(this, fromName, toName);
    m_from = cards.from;
    m_to = cards.to;
    m_allCards = cards.all;
    m_layout->addWidget(cards.group);

    m_layout->addLayout(MonthlyReportParts::ReportButtons(this, m_report, m_close));

    m_panel = MonthlyReportParts::ProgressPanel(this, m_gauge);
    m_layout->addWidget(m_panel);

    connect(m_allDepts, &QCheckBox::clicked, this, &MonthlyReportForm::DepartSelectAllClick);
    connect(m_dept, &QPushButton::clicked, this, &MonthlyReportForm::spbDeptClick);
    connect(m_report, &QPushButton::clicked, this, &MonthlyReportForm::bbtnReportClick);
}

void MonthlyReportForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window system shows the form again when a window that covered it
    // closes (a preview, a box): no new opening, and what the operator chose
    // stays.
    if (event->spontaneous())
        return;
    // Runs before the defaults, so a department text or sort choice set in it is replaced by the
    // next lines.
    showing();
    m_dept->setText(MonthlyReportParts::FirstDepartment());
    m_sortBy->setCurrentIndex(0);
    m_panel->hide();
    ApplyLanguage(this);
}

void MonthlyReportForm::DepartSelectAllClick()
{
    // Ticking "all" locks the department button. It hangs on clicked, so a change made with
    // setChecked() does not come through here.
    m_dept->setEnabled(!m_allDepts->isChecked());
}

void MonthlyReportForm::spbDeptClick()
{
    MonthlyReportParts::PickDepartment(m_dept, this);
}

// The card range and department are passed on even when the matching "all" flag is set.
MonthlyAtt::RowTests MonthlyReportForm::selectionTests() const
{
    MonthlyAtt::RowTests tests;
    tests.allCards = m_allCards->isChecked();
    tests.fromCard = m_from->text();
    tests.toCard = m_to->text();
    tests.allDepts = m_allDepts->isChecked();
    tests.dept = m_dept->text();
    return tests;
}

// Copies the rows that pass the tests and returns true, with the progress panel still showing. On
// a table error it hides the panel, tells the operator and returns false.
bool MonthlyReportForm::copyToReport(const QString &tableName, const MonthlyAtt::RowTests &tests)
{
    TPortalisDB &db = Station::current()->portalisDB();
    try {
        DbfTable source;
        const TableDef *def = FindTableDef(tableName);
        source.open(db.SysDataPath(), tableName + QStringLiteral(".DBF"), def ? def->indexes : DbfIndexDefs(),
            DbfTable::ReadOnly);
        source.setIndex(QStringLiteral("I_DATE"));
        m_panel->show();
        // The full record count is the gauge's end, as the callback reports progress through the
        // source.
        m_gauge->setMaximum(source.recordCount());
        MonthlyAtt::CopyToReport(db, source, tests, [this](int done) { m_gauge->setValue(done); });
    } catch (const DbfError &error) {
        m_panel->hide();
        TellTableError(error, QStringLiteral("the report was not made."), this);
        return false;
    }
    return true;
}
