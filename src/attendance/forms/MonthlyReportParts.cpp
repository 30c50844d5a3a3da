/*
 * Builds the widgets a monthly report form is put together from and handles both ends of its
 * report, the opening of the work table and the preview. The builders hand their widgets back
 * through reference parameters or the return value, so a caller's pointers are usable only after
 * the builder has run. The open table is the data module's own object, shared by whoever asks for
 * it, while the department lookup uses a handle of its own.
 */
#include "attendance/forms/MonthlyReportParts.h"

#include "attendance/forms/MonthlyLayouts.h"
#include "dbase/DbfTable.h"
#include "store/ReportHeader.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "ui/FormRegistry.h"
#include "ui/TSltTagDescForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace MonthlyReportParts {

// A table that cannot be opened and a table without rows both give the empty string, so the caller
// cannot tell the two apart and gets no message.
QString FirstDepartment()
{
    TPortalisDB &db = PortalisDB();
    DbfTable departs;
    try {
        departs.open(db.SysDataPath(), QStringLiteral("Kx7DEPART.DBF"), {}, DbfTable::ReadOnly);
    } catch (const std::exception &) {
        return QString();
    }
    departs.first();
    return departs.hasRecord() ? departs.fieldByName(QStringLiteral("T_NAME")).asString().trimmed() : QString();
}

QWidget *ProgressPanel(QWidget *owner, QProgressBar *&gauge)
{
    auto *panel = new QWidget(owner);
    panel->setObjectName(QStringLiteral("pnlProgress"));
    auto *row = new QHBoxLayout(panel);
    row->addWidget(new QLabel(QStringLiteral("Please wait ..."), panel));
    gauge = new QProgressBar(panel);
    gauge->setObjectName(QStringLiteral("Gauge1"));
    row->addWidget(gauge, 1);
    panel->hide();
    return panel;
}

void PickDepartment(QPushButton *button, QWidget *owner)
{
    // The button's text doubles as the stored choice: it goes in as the picker's starting point,
    // and a pick that returns nothing leaves it as it was.
    if (const std::optional<QString> name
        = TSltTagDescForm::Pick(TSltTagDescForm::List::Departments, button->text(), owner))
        button->setText(*name);
}

void AddDepartmentRow(QFormLayout *form, QWidget *parent, QPushButton *&dept, QCheckBox *&all)
{
    auto *row = new QHBoxLayout;
    dept = new QPushButton(parent);
    dept->setObjectName(QStringLiteral("spbDept"));
    // Off because the box beside it starts ticked. Nothing is connected here, so the form has to
    // enable the button itself when the box is unticked.
    dept->setEnabled(false);
    all = new QCheckBox(QStringLiteral("Don't Care"), parent);
    all->setObjectName(QStringLiteral("DepartSelectAll"));
    all->setChecked(true);
    row->addWidget(dept, 1);
    row->addWidget(all);
    form->addRow(QStringLiteral("Department"), row);
}

QComboBox *AddSortRow(QFormLayout *form, QWidget *parent, const QStringList &items)
{
    auto *sortBy = new QComboBox(parent);
    sortBy->setObjectName(QStringLiteral("cmbSortBy"));
    sortBy->addItems(items);
    form->addRow(QStringLiteral("Sort By:"), sortBy);
    return sortBy;
}

void AddPrintOptionRows(QFormLayout *form, QWidget *parent, QCheckBox *&colour, QCheckBox *&staff)
{
    colour = new QCheckBox(QStringLiteral("with Colour Mode"), parent);
    colour->setObjectName(QStringLiteral("cbxColor"));
    staff = new QCheckBox(QStringLiteral("with Staff Code"), parent);
    staff->setObjectName(QStringLiteral("chbStaffC"));
    form->addRow(colour);
    form->addRow(staff);
}

// Close is wired here, but the click of Report is left to the caller. The returned row has no
// parent until the caller adds it to a layout.
QHBoxLayout *ReportButtons(QDialog *owner, QPushButton *&report, QPushButton *&close)
{
    auto *buttons = new QHBoxLayout;
    report = new QPushButton(QStringLiteral("&Report"), owner);
    report->setObjectName(QStringLiteral("bbtnReport"));
    close = new QPushButton(QStringLiteral("&Close"), owner);
    close->setObjectName(QStringLiteral("bbtnClose"));
    buttons->addStretch();
    buttons->addWidget(report);
    buttons->addWidget(close);
    QObject::connect(close, &QPushButton::clicked, owner, &QDialog::reject);
    return buttons;
}

StationTable &OpenReportRows(const QString &index)
{
    TPortalisDB &db = PortalisDB();
    StationTable &rows = db.TimeAttMonthlyReportTable;
    // Closed before path, file and index are set, so that the open below starts from the new
    // settings and not from an earlier report's order. A reference kept from an earlier call names
    // this same table.
    rows.close();
    rows.setDatabasePath(db.SysDataPath());
    rows.setTableName(QStringLiteral("Kx7MTRPT.DBF"));
    rows.setIndexName(index);
    rows.open();
    return rows;
}

void Print(MonthlyLayout &layout, bool colourMode, QWidget *owner)
{
    layout.setColourMode(colourMode);
    SetReportHeader(layout);
    layout.Preview(owner);
}

} // namespace MonthlyReportParts
