/*
 * Builds a row for each day type and keeps the number of the chosen time set in that row's button
 * caption. The captions are the entry itself: ShowRecord, ClearEntry and a pick from the list all
 * go through showDay, and WriteRecord saves the captions as they stand. Position d in
 * kTimeZoneDays ties together the button, its details panel, the button's tag and the table field,
 * so the order of that table matters throughout.
 */
#include "setup/TfrmTimeZone.h"

#include "setup/TfrmSltTSData.h"
#include "setup/TimeZoneDays.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TextUtils.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

SetupFormDescriptor timeZoneDescriptor()
{
    SetupFormDescriptor d;
    d.caption = QStringLiteral("Time Zone Setting");
    d.component = QStringLiteral("TimeZone");
    d.table = &TPortalisDB::TimeZoneTable;
    d.open = &TPortalisDB::OpenTimeZoneTable;
    d.pack = &TPortalisDB::PackTimeZoneTable;
    d.upload = NumberedSetupForm::NumberedUpload(DownloadOp::SendTimeZone, timeZoneRecord, clearedTimeZoneRecord, 20);
    return d;
}

} // namespace

TfrmTimeZone::TfrmTimeZone(QWidget *owner)
    : NumberedSetupForm(timeZoneDescriptor(), QStringLiteral("medTZNo"), LevelRule(), owner)
{
    setObjectName(QStringLiteral("frmTimeZone"));

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Day of Week"), tbsSetup()), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Time Set"), tbsSetup()), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Time Set Details"), tbsSetup()), 0, 2);
    // The member arrays have nine places and are indexed here without a check, so kTimeZoneDays
    // must not outgrow them.
    for (int d = 0; d < int(kTimeZoneDays.size()); ++d) {
        const TimeZoneDay &day = kTimeZoneDays[size_t(d)];
        auto *label = new QLabel(QLatin1String(day.label), tbsSetup());
        label->setObjectName(QStringLiteral("pnl") + QLatin1String(day.suffix));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Raised);
        auto *button = new QPushButton(QStringLiteral("000"), tbsSetup());
        button->setObjectName(QStringLiteral("btnTS") + QLatin1String(day.suffix));
        // One slot serves all the day buttons and finds its day from this tag; without it the
        // property would read as 0, Sunday.
        button->setProperty("tag", d);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, &TfrmTimeZone::btnTSSunClick);
        addDetailControl(button);
        auto *details = new QLabel(tbsSetup());
        details->setObjectName(QStringLiteral("pnlTSDesc") + QLatin1String(day.suffix));
        details->setFrameShape(QFrame::Panel);
        details->setFrameShadow(QFrame::Sunken);
        details->setStyleSheet(QStringLiteral("QLabel { background: black; color: lime; }"));
        m_buttons[size_t(d)] = button;
        m_details[size_t(d)] = details;
        grid->addWidget(label, d + 1, 0);
        grid->addWidget(button, d + 1, 1);
        grid->addWidget(details, d + 1, 2);
    }
    grid->setColumnStretch(2, 1);
    detailLayout()->addLayout(grid);
    detailLayout()->addStretch(1);
    resize(820, 480);
}

void TfrmTimeZone::showDay(int d, const QString &value)
{
    // "7" gives 7, shown as "007"; "abc" gives 0, shown as "000". The details are looked up by the
    // same number, so caption and panel agree.
    const int number = IsAllDigits(value) ? value.toInt() : 0;
    const QString caption = QString::asprintf("%03d", number);
    m_buttons[size_t(d)]->setText(caption);
    m_details[size_t(d)]->setText(TimeSetIntervalText(number));
}

void TfrmTimeZone::ShowRecord()
{
    NumberedSetupForm::ShowRecord();
    StationTable &t = table();
    for (int d = 0; d < int(kTimeZoneDays.size()); ++d)
        showDay(d, t.fieldByName(QLatin1String(kTimeZoneDays[size_t(d)].field)).asString());
}

void TfrmTimeZone::ClearEntry()
{
    NumberedSetupForm::ClearEntry();
    // Goes through showDay so that the details panels are reset together with the captions.
    for (int d = 0; d < int(kTimeZoneDays.size()); ++d)
        showDay(d, QStringLiteral("0"));
}

void TfrmTimeZone::WriteRecord(StationTable &t, bool adding)
{
    NumberedSetupForm::WriteRecord(t, adding);
    // The caption's three-digit form is what gets stored, so a day read as "7" is saved back as
    // "007".
    for (int d = 0; d < int(kTimeZoneDays.size()); ++d)
        t.fieldByName(QLatin1String(kTimeZoneDays[size_t(d)].field)).setAsString(m_buttons[size_t(d)]->text());
}

void TfrmTimeZone::btnTSSunClick()
{
    // Day 0 is valid, so a missing sender is marked with -1 and not 0.
    const int d = sender() ? sender()->property("tag").toInt() : -1;
    if (d < 0 || d >= int(kTimeZoneDays.size()))
        return;
    TfrmSltTSData list(this);
    if (list.exec() != QDialog::Accepted)
        return;
    // An empty pick leaves the day as it was.
    const QString picked = list.fieldValue(QStringLiteral("T_NAME"));
    if (!picked.isEmpty())
        showDay(d, picked);
}
