/*
 * Sets up the shared picker TfrmSelData for the working shift table and builds two groups of
 * read-only edits, one for working hours and one for meal breaks. Each edit is entered in m_edits
 * under the name of the field it shows, and ShowDetail fills them all by walking that map, so a
 * new field needs nothing but a makeEdit call.
 */
#include "setup/TfrmSltWSData.h"

#include "setup/TimeZoneDays.h"
#include "setup/WorkShiftTimes.h"
#include "ui/SectionWidth.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include <QHBoxLayout>
#include <algorithm>
#include <utility>

TfrmSltWSData::TfrmSltWSData(QWidget *owner)
    : TfrmSelData(owner)
{
    setObjectName(QStringLiteral("frmSltWSData"));
    setWindowTitle(QStringLiteral("Working Shift List"));
    TableName = QStringLiteral("Kx7SHIFT.DBF");
    dbgSelData()->setObjectName(QStringLiteral("dbgWorkShift"));
    searchEdit()->setObjectName(QStringLiteral("edtSKey"));
    showAddNew();

    QWidget *area = detailArea();
    // The field name serves as object name and as map key. Each field may be made once only: a
    // second edit of the same name would replace the first in the map, and the first would then
    // stay empty.
    const auto makeEdit = [this](QWidget *parent, const QString &field) {
        auto *edit = new QLineEdit(parent);
        edit->setObjectName(field);
        edit->setReadOnly(true);
        // Every value here is a time or a count of minutes: "00:00" is the widest.
        ShowWhole(edit, QStringLiteral("00:00"));
        // The cap is 60 or the edit's minimum width, whichever is larger: with a minimum of 72 the
        // cap is 72, so the widest value still fits.
        edit->setMaximumWidth(std::max(60, edit->minimumWidth()));
        m_edits.insert(field, edit);
        return edit;
    };
    // One group: a row per day type with the three fields of each.
    const auto makeGroup
        = [&](const char *name, const char *title, const char *third, QStringList (*fields)(const WorkShiftFields &)) {
              // The caller's function picks which three fields of a day the group shows. It is a
              // plain function pointer, so the lambdas given for it may not capture anything.
              auto *group = new QGroupBox(QLatin1String(title), area);
              group->setObjectName(QLatin1String(name));
              auto *grid = new QGridLayout(group);
              grid->addWidget(new QLabel(QStringLiteral("Start"), group), 0, 1);
              grid->addWidget(new QLabel(QStringLiteral("End"), group), 0, 2);
              grid->addWidget(new QLabel(QLatin1String(third), group), 0, 3);
              for (size_t d = 0; d < kTimeZoneDays.size(); ++d) {
                  const int row = int(d) + 1;
                  grid->addWidget(new QLabel(QLatin1String(kTimeZoneDays[d].label), group), row, 0);
                  // Three names fill columns 1 to 3, under the headings; column 0 holds the day's
                  // label.
                  const QStringList names = fields(WorkShiftDayFields(int(d)));
                  for (int c = 0; c < names.size(); ++c)
                      grid->addWidget(makeEdit(group, names.at(c)), row, c + 1);
              }
              // The grid is returned too because the working hour group gets one more row below;
              // the meal break call takes only the group.
              return std::pair { group, grid };
          };
    auto [hours, hoursGrid]
        = makeGroup("grpWorkHour", "Define Working Hour", "Min Work Time", [](const WorkShiftFields &f) {
              return QStringList { f.start, f.end, f.minimum };
          });
    // The first row below the days: with nine days in rows 1 to 9 the grace time goes to row 10.
    const int graceRow = int(kTimeZoneDays.size()) + 1;
    hoursGrid->addWidget(new QLabel(QStringLiteral("Out Grace (min)"), hours), graceRow, 0);
    hoursGrid->addWidget(makeEdit(hours, QStringLiteral("T_GRACE")), graceRow, 1);
    QGroupBox *breaks
        = makeGroup("grpMealBreak", "Define Meal Break Hour", "Deduction Time", [](const WorkShiftFields &f) {
              return QStringList { f.breakStart, f.breakEnd, f.deduction };
          }).first;

    auto *layout = new QHBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(hours, 0, Qt::AlignTop);
    layout->addWidget(breaks, 0, Qt::AlignTop);
    resize(1160, 460);
}

void TfrmSltWSData::ShowDetail()
{
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        it.value()->setText(fieldValue(it.key()));
}
