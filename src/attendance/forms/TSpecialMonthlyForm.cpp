/*
 * Lists the monthly attendance rows of one month, ordered by a chosen figure, and shows the
 * current row's fields beside the list. Every change of month, year, analysis type or department
 * leads to runQuery, which selects again into m_query and attaches its table to the grid. Moving
 * in the grid leads to rowChanged, which copies the current record into the edits registered by
 * bind. The report prints from that same query, so list, detail pages and printout share one table
 * and one cursor.
 */
#include "attendance/forms/TSpecialMonthlyForm.h"

#include "attendance/MonthlyAtt.h"
#include "attendance/forms/MonthlyLayouts.h"
#include "attendance/forms/MonthlyReportParts.h"
#include "platform/Clock.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TableDataSource.h"
#include "store/Translate.h"
#include "ui/ApplyLanguage.h"
#include "ui/TableGrid.h"
#include "ui/TableGridModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

TSpecialMonthlyForm::TSpecialMonthlyForm(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("TSpecialMonthlyForm"));
    setWindowTitle(QStringLiteral("Monthly Time Attendance Special Report"));
    auto *layout = new QHBoxLayout(this);
    m_grid = new TableGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->gridModel()->setColumns({ { QStringLiteral("CMONTH"), QStringLiteral("Month") },
        { QStringLiteral("CARDNO"), QStringLiteral("Card No") },
        { QStringLiteral("NAME"), QStringLiteral("Staff Name") } });
    layout->addWidget(m_grid, 1);

    auto *right = new QVBoxLayout;
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    auto *setup = new QWidget(m_pages);
    auto *setupForm = new QFormLayout(setup);
    m_anaType = new QComboBox(setup);
    m_anaType->setObjectName(QStringLiteral("cmbAnaType"));
    m_anaType->addItems(MonthlyAtt::AnalysisTypes());
    setupForm->addRow(QStringLiteral("Analysis Type"), m_anaType);
    auto *deptRow = new QHBoxLayout;
    m_dept = new QPushButton(setup);
    m_dept->setObjectName(QStringLiteral("spbDept"));
    m_dept->setEnabled(false);
    m_allDepts = new QCheckBox(QStringLiteral("Don't Care"), setup);
    m_allDepts->setObjectName(QStringLiteral("AllDeptBox"));
    m_allDepts->setChecked(true);
    deptRow->addWidget(m_dept, 1);
    deptRow->addWidget(m_allDepts);
    setupForm->addRow(QStringLiteral("Department"), deptRow);
    auto *date = new QGroupBox(QStringLiteral("Transaction Date"), setup);
    auto *dateRow = new QHBoxLayout(date);
    m_mm = new QSpinBox(date);
    m_mm->setObjectName(QStringLiteral("MM"));
    m_mm->setRange(1, 12);
    m_yy = new QSpinBox(date);
    m_yy->setObjectName(QStringLiteral("YY"));
    // Wide enough for any year the monthly table holds, this one included.
    m_yy->setRange(1900, 2099);
    // The dialog watches both boxes for the loss of focus, which eventFilter passes to MMExit.
    for (QSpinBox *box : { m_mm, m_yy })
        box->installEventFilter(this);
    dateRow->addWidget(m_mm);
    dateRow->addWidget(m_yy);
    setupForm->addRow(date);
    m_color = new QCheckBox(QStringLiteral("with Colour Mode"), setup);
    m_color->setObjectName(QStringLiteral("cbxColor"));
    m_staffC = new QCheckBox(QStringLiteral("with Staff Code"), setup);
    m_staffC->setObjectName(QStringLiteral("chbStaffC"));
    setupForm->addRow(m_color);
    setupForm->addRow(m_staffC);
    setupForm->addRow(QStringLiteral("Staff Code"), bind(setup, "STAFF"));
    setupForm->addRow(QStringLiteral("Staff Name"), bind(setup, "NAME"));
    setupForm->addRow(QStringLiteral("Department"), bind(setup, "DEPT"));
    setupForm->addRow(QStringLiteral("Job Title"), bind(setup, "JOB"));
    m_pages->addTab(setup, QStringLiteral("S&etup"));

    auto *detail = new QWidget(m_pages);
    auto *detailForm = new QFormLayout(detail);
    // Each pair is a caption and the table field shown beside it. Because bind registers the
    // field, a new pair here is filled by rowChanged without further code.
    const char *rows[][2]
        = { { "Total Worked Hour", "TOTALWH" }, { "Over Time Count", "OTCOUNT" }, { "Over Time Duration", "TOTALOT" },
              { "Early In", "EICOUNT" }, { "Early In Duration", "EITIME" }, { "Early Out", "EOCOUNT" },
              { "Early Out Duration", "EOTIME" }, { "Late In", "LICOUNT" }, { "Late In Duration", "LITIME" },
              { "Late Out", "LOCOUNT" }, { "Late Out Duration", "LOTIME" }, { "I/Complete Count", "ICCOUNT" },
              { "Absent Count", "ABCOUNT" }, { "N/Work Count", "NWCOUNT" }, { "On-Leave Count", "LVCOUNT" } };
    for (const auto &r : rows)
        detailForm->addRow(QLatin1String(r[0]), bind(detail, r[1]));
    m_pages->addTab(detail, QStringLiteral("De&tail"));
    right->addWidget(m_pages);

    auto *buttons = new QHBoxLayout;
    m_report = new QPushButton(QStringLiteral("&Report"), this);
    m_report->setObjectName(QStringLiteral("bbtnReport"));
    m_report->setVisible(false);
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("bbtnClose"));
    buttons->addStretch();
    buttons->addWidget(m_report);
    buttons->addWidget(close);
    right->addLayout(buttons);
    layout->addLayout(right);

    connect(m_anaType, &QComboBox::currentIndexChanged, this, &TSpecialMonthlyForm::runQuery);
    connect(m_mm, &QSpinBox::valueChanged, this, &TSpecialMonthlyForm::runQuery);
    connect(m_yy, &QSpinBox::valueChanged, this, &TSpecialMonthlyForm::runQuery);
    // Uses clicked and not toggled, so only the operator's click runs the handler, not a
    // setChecked from code.
    connect(m_allDepts, &QCheckBox::clicked, this, &TSpecialMonthlyForm::AllDeptBoxClick);
    connect(m_dept, &QPushButton::clicked, this, &TSpecialMonthlyForm::spbDeptClick);
    connect(m_report, &QPushButton::clicked, this, &TSpecialMonthlyForm::bbtnReportClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &TableGrid::rowMoved, this, &TSpecialMonthlyForm::rowChanged);

    // Starting values: the first department, the first count, this month;
    // then the first list.
    m_dept->setText(MonthlyReportParts::FirstDepartment());
    m_anaType->setCurrentIndex(0);
    const QDate today = Clock::current().today();
    m_mm->setValue(today.month());
    m_yy->setValue(today.year());
    // Setting the starting values above can fire the change signals of the month and year boxes,
    // and runQuery ignores them while m_creating is true. Clearing the flag only now gives one
    // query with all values in place, in place of several with half of them set.
    m_creating = false;
    runQuery();
}

TSpecialMonthlyForm::~TSpecialMonthlyForm()
{
    // The grid is a child widget and outlives the member m_query, so it has to let go of the table
    // before the query closes.
    m_grid->setTable(nullptr);
    m_query.close();
}

// Makes a read-only edit for one field and registers it under the field name, which must be a
// column of the monthly table. The name has to be unique in the form: binding a field twice would
// replace the first edit in m_bound, and that one would no longer be filled.
QLineEdit *TSpecialMonthlyForm::bind(QWidget *parent, const char *field)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("DBEdit") + QLatin1String(field));
    edit->setReadOnly(true);
    m_bound.insert(QLatin1String(field), edit);
    return edit;
}

void TSpecialMonthlyForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window system shows the form again when a window that covered it
    // closes (a preview, a box): no new opening, and what the operator chose
    // stays.
    if (event->spontaneous())
        return;
    m_pages->setCurrentIndex(0);
    ApplyLanguage(this);
}

bool TSpecialMonthlyForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && (watched == m_mm || watched == m_yy))
        MMExit(static_cast<QSpinBox *>(watched));
    return QDialog::eventFilter(watched, event);
}

// Rebuilds the list from the present state of the controls. The order matters: the grid is
// detached before the old result closes, and gets the table back only when the new result is
// there.
void TSpecialMonthlyForm::runQuery()
{
    if (m_creating)
        return;
    m_grid->setTable(nullptr);
    m_query.close();
    m_query.select(PortalisDB().SysDataPath(), QStringLiteral("Kx7MTIME.DBF"),
        MonthlyAtt::SpecialCondition(m_yy->value(), m_mm->value(), m_allDepts->isChecked(), m_dept->text()),
        { MonthlyAtt::AnalysisField(m_anaType->currentText()) });
    m_grid->setTable(&m_query.table());
    m_grid->reload();
    m_grid->followTable();
    // Called directly so that the edits match the new result, also when it is empty and they must
    // be blanked.
    rowChanged();
}

// Copies the current record into all bound edits. With no open table or no record they are
// emptied, so no figures of an earlier row stay on the pages.
void TSpecialMonthlyForm::rowChanged()
{
    DbfTable &t = m_query.table();
    const bool rows = t.isOpen() && t.hasRecord();
    for (auto it = m_bound.cbegin(); it != m_bound.cend(); ++it)
        it.value()->setText(rows ? t.fieldByName(it.key()).asString() : QString());
}

void TSpecialMonthlyForm::AllDeptBoxClick()
{
    // The department button can be used only while the "Don't Care" box is unticked.
    m_dept->setEnabled(!m_allDepts->isChecked());
    runQuery();
}

// Handles leaving the month or year box. A filled box runs the query again; a blank one is
// reported and gets a default, the current year for YY and 1 for the month.
void TSpecialMonthlyForm::MMExit(QSpinBox *box)
{
    if (!box)
        return;
    if (!box->text().trimmed().isEmpty()) {
        runQuery();
        return;
    }
    ShowError(QStringLiteral("Invalid blank data entry!"), this);
    // No query is called here, because a changed value starts it through valueChanged. A month box
    // that held 3 goes to 1 and the list follows; one that already held 1 sends no signal, and the
    // list still fits.
    box->setValue(box->objectName() == QLatin1String("YY") ? Clock::current().today().year() : 1);
}

void TSpecialMonthlyForm::spbDeptClick()
{
    // The picker leaves its result in the button's text, so comparing the text before and after
    // shows whether a new query is needed.
    const QString before = m_dept->text();
    MonthlyReportParts::PickDepartment(m_dept, this);
    if (m_dept->text() != before)
        runQuery();
}

void TSpecialMonthlyForm::bbtnReportClick()
{
    m_pages->setCurrentIndex(0);
    std::unique_ptr<MonthlyLayout> layout;
    // The staff code box chooses between two layout classes; both are used through MonthlyLayout
    // from here on.
    if (m_staffC->isChecked())
        layout = std::make_unique<TR_MTSRptForm>();
    else
        layout = std::make_unique<TR_MTSRpsForm>();
    layout->setTitle(Translate(QStringLiteral("Monthly Time Attendance Special Report")) + QStringLiteral(" (")
        + m_anaType->currentText() + QLatin1Char(')'));
    // The layout keeps only a pointer to this local source, so the source has to exist until Print
    // returns.
    TableDataSource rows(m_query);
    layout->setRows(&rows);
    MonthlyReportParts::Print(*layout, m_color->isChecked(), this);
    // The printout reads the same query as the grid, so the cursor is put back on the first row
    // afterwards.
    m_query.table().first();
}
