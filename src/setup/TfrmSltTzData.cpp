/*
 * Sets up the shared picker TfrmSelData for the time zone table and builds a panel with one line
 * per day. The table kTimeZoneDays drives it all: the same index picks a day's field, its grid
 * title, its edit and its details label. ShowDetail walks that table again to fill the panel from
 * the current row.
 */
#include "setup/TfrmSltTzData.h"

#include "setup/TimeZoneDays.h"
#include "store/Globals.h"
#include "store/TextUtils.h"
#include "store/Translate.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

TfrmSltTzData::TfrmSltTzData(QWidget *owner)
    : TfrmSelData(owner)
{
    setObjectName(QStringLiteral("frmSltTzData"));
    setWindowTitle(QStringLiteral("Time Zone List"));
    TableName = QStringLiteral("Kx7TIMEZONE.DBF");
    dbgSelData()->setObjectName(QStringLiteral("dbgTimeZone"));
    searchEdit()->setObjectName(QStringLiteral("ledSKey"));
    QList<TableGridModel::Column> columns { { QStringLiteral("T_NAME"), QStringLiteral("TZ No") },
        { QStringLiteral("T_DESC"), QStringLiteral("Description") } };
    // In the order of kTimeZoneDays, since both are read with one index. Like m_timeSets and
    // m_details this holds nine entries, so a longer day table would need all three enlarged.
    const char *titles[] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Hol 1", "Hol 2" };
    for (size_t d = 0; d < kTimeZoneDays.size(); ++d)
        columns.append({ QLatin1String(kTimeZoneDays[d].field), QLatin1String(titles[d]) });
    setColumns(columns);
    showAddNew(ItemRight(2, 1, 2));

    auto *panel = new QGroupBox(QStringLiteral("Time Set Setting"), detailArea());
    panel->setObjectName(QStringLiteral("pnlTimeSet"));
    auto *grid = new QGridLayout(panel);
    grid->addWidget(new QLabel(QStringLiteral("Day of Week"), panel), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Time Set"), panel), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Time Set Details"), panel), 0, 2);
    for (size_t d = 0; d < kTimeZoneDays.size(); ++d) {
        const TimeZoneDay &day = kTimeZoneDays[d];
        // Row 0 holds the headings, so day 0 goes to row 1 and day 8 to row 9.
        const int row = int(d) + 1;
        auto *edit = new QLineEdit(panel);
        edit->setObjectName(QLatin1String(day.pickerName) + QStringLiteral("TimeSet"));
        edit->setReadOnly(true);
        edit->setMaximumWidth(50);
        auto *details = new QLabel(panel);
        details->setObjectName(QLatin1String(day.pickerName) + QStringLiteral("TimeSetDetails"));
        details->setFrameShape(QFrame::Panel);
        details->setFrameShadow(QFrame::Sunken);
        // Kept by day index because ShowDetail fills the widgets through these arrays; the panel
        // owns them.
        m_timeSets[d] = edit;
        m_details[d] = details;
        grid->addWidget(new QLabel(QLatin1String(day.label), panel), row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(details, row, 2);
    }
    grid->setColumnStretch(2, 1);
    auto *layout = new QVBoxLayout(detailArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    layout->addStretch(1);
    resize(1100, 420);
}

void TfrmSltTzData::ShowDetail()
{
    for (size_t d = 0; d < kTimeZoneDays.size(); ++d) {
        const QString value = fieldValue(QLatin1String(kTimeZoneDays[d].field));
        m_timeSets[d]->setText(value);
        // The number is converted only when the text is not blank and passes IsAllDigits; "012"
        // then looks up time set 12. The edit beside it still shows the stored text unchanged.
        m_details[d]->setText(value.trimmed().isEmpty() || !IsAllDigits(value)
                ? Translate(QStringLiteral("No record found!"))
                : TimeSetIntervalText(value.toInt()));
    }
}
