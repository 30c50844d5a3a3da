#include "attendance/forms/MonthlyReportParts.h"

#include "attendance/forms/MonthlyLayouts.h"
#include "dbase/DbfTable.h"
#include "store/ReportHeader.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "ui/FormRegistry.h"
#include "ui/TSltTagDescForm.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace MonthlyReportParts {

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
    if (const std::optional<QString> name
        = TSltTagDescForm::Pick(TSltTagDescForm::List::Departments, button->text(), owner))
        button->setText(*name);
}

void Print(MonthlyLayout &layout, bool colourMode, QWidget *owner)
{
    layout.setColourMode(colourMode);
    SetReportHeader(layout);
    layout.Preview(owner);
}

} // namespace MonthlyReportParts
