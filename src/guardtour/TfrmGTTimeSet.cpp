/*
 * Edits the 32 time windows of a time set, using the text of the start and end panels as the only
 * working copy. ShowRecord and ClearEntry fill the panels, the single-window editor and the quick
 * setup overwrite them, and WriteRecord turns them back into table fields. Because the times are
 * cut out of the text by position, whatever writes to a panel has to keep to the "HH:MM" form.
 */
#include "guardtour/TfrmGTTimeSet.h"

#include "guardtour/TfrmGTInterval.h"
#include "kit/IntervalRows.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/Translate.h"
#include "ui/FormRegistry.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

SetupFormDescriptor timeSetDescriptor()
{
    SetupFormDescriptor d;
    d.caption = QStringLiteral("Guard Tour Time Set Setting");
    d.component = QStringLiteral("GTTimeSet");
    d.table = &TPortalisDB::GTTimerTable;
    d.open = &TPortalisDB::OpenGTTimerTable;
    d.pack = &TPortalisDB::PackGTTimerTable;
    return d;
}

// Numbers are padded to two digits: "T_START" with 7 gives "T_START07".
QString fieldName(const char *kind, int n)
{
    return QString::asprintf("%s%02d", kind, n);
}

// "800" or "0800" shown as "08:00".
QString shownTime(const QString &stored)
{
    return stored.mid(0, 2).rightJustified(2, u'0') + u':' + stored.mid(2, 2).rightJustified(2, u'0');
}

// "08:00" stored as "0800".
QString storedTime(const QString &shown)
{
    // Takes characters 0-1 and 3-4 and skips the colon, so the text must be exactly five
    // characters with a two-digit hour.
    return shown.mid(0, 2) + shown.mid(3, 2);
}

} // namespace

TfrmGTTimeSet::TfrmGTTimeSet(QWidget *owner)
    : GuardTourSetupForm(timeSetDescriptor(), DownloadOp::SendGTTimeSet, DownloadOp::DeleteGTTimeSet, 32, owner)
{
    setObjectName(QStringLiteral("frmGTTimeSet"));
    m_bbnASetup = new QPushButton(QStringLiteral("&Quick Setup"), tbsSetup());
    m_bbnASetup->setObjectName(QStringLiteral("bbnASetup"));
    m_bbnASetup->setAutoDefault(false);
    connect(m_bbnASetup, &QPushButton::clicked, this, &TfrmGTTimeSet::bbnASetupClick);
    addDetailControl(m_bbnASetup);
    detailLayout()->addWidget(m_bbnASetup);
    detailLayout()->addStretch(1);

    for (int zone = 1; zone <= 4; ++zone) {
        auto *page = new QWidget(pageControl());
        page->setObjectName(QStringLiteral("tbsZone%1").arg(zone));
        auto *grid = new QGridLayout(page);
        grid->addWidget(new QLabel(QStringLiteral("From"), page), 0, 1, Qt::AlignHCenter);
        grid->addWidget(new QLabel(QStringLiteral("To"), page), 0, 2, Qt::AlignHCenter);
        for (int row = 1; row <= 8; ++row) {
            // Windows are numbered through all four pages: row 5 of zone 3 is (3 - 1) * 8 + 5 =
            // 21, kept at array index 20.
            const int n = (zone - 1) * 8 + row;
            const size_t i = size_t(n - 1);
            const IntervalRow r = AddIntervalRow(grid, row, page, n, QStringLiteral("bbnMod%1").arg(n));
            m_pnlStart[i] = r.start;
            m_pnlEnd[i] = r.end;
            m_bbnMod[i] = r.modify;
            // One slot serves all 32 buttons and tells them apart by their "tag" property.
            connect(r.modify, &QPushButton::clicked, this, &TfrmGTTimeSet::bbnMod1Click);
            addDetailControl(r.modify);
        }
        pageControl()->addTab(page, QStringLiteral("Zone #%1").arg(zone));
    }
}

// Empty fields are shown as "00:00", since both halves are padded with zeros.
void TfrmGTTimeSet::ShowRecord()
{
    GuardTourSetupForm::ShowRecord();
    StationTable &t = table();
    for (int n = 1; n <= 32; ++n) {
        pnlStart(n)->setText(shownTime(t.fieldByName(fieldName("T_START", n)).asString()));
        pnlEnd(n)->setText(shownTime(t.fieldByName(fieldName("T_END", n)).asString()));
    }
}

// Puts all windows at "00:00", so a new time set does not start with the times of the record shown
// before.
void TfrmGTTimeSet::ClearEntry()
{
    GuardTourSetupForm::ClearEntry();
    for (int n = 1; n <= 32; ++n) {
        pnlStart(n)->setText(QStringLiteral("00:00"));
        pnlEnd(n)->setText(QStringLiteral("00:00"));
    }
}

// Writes all 32 windows each time, whether or not they were changed, so the record matches the
// panels in full.
void TfrmGTTimeSet::WriteRecord(StationTable &t, bool adding)
{
    GuardTourSetupForm::WriteRecord(t, adding);
    for (int n = 1; n <= 32; ++n) {
        t.fieldByName(fieldName("T_START", n)).setAsString(storedTime(pnlStart(n)->text()));
        t.fieldByName(fieldName("T_END", n)).setAsString(storedTime(pnlEnd(n)->text()));
    }
}

GuardTourLines TfrmGTTimeSet::UploadLinesFor(
    const SettingRow &row, bool deleting, const QList<SettingRow> &controllers, const CommandSender &sender)
{
    return TimeSetLines(row, deleting, controllers, sender);
}

void TfrmGTTimeSet::bbnMod1Click()
{
    // Called without a signal there is no sender, and a sender without a tag gives 0; either way
    // the range check below ignores the call.
    const int n = sender() ? sender()->property("tag").toInt() : 0;
    if (n >= 1 && n <= 32)
        editWindow(n);
}

// Works on a copy of the window's times. The panels change only when the editor is accepted, and
// the table not before the record is written.
void TfrmGTTimeSet::editWindow(int n)
{
    const auto [startHour, startMin] = PanelHourAndMinute(pnlStart(n)->text());
    const auto [endHour, endMin] = PanelHourAndMinute(pnlEnd(n)->text());
    TimeInterval interval { startHour, startMin, endHour, endMin };
    // Only the words are translated and the number is put between them, for example "Interval Set
    // 5 - Modify".
    const QString caption = Translate(QStringLiteral("Interval Set")) + QStringLiteral(" %1 - ").arg(n)
        + Translate(QStringLiteral("Modify"));
    if (!EditInterval(this, caption, true, 0, interval))
        return;
    pnlStart(n)->setText(PanelTime(interval.startHour, interval.startMin));
    pnlEnd(n)->setText(PanelTime(interval.endHour, interval.endMin));
}

// Replaces all 32 windows at once from four values: hour, minute, timer and total points.
// Cancelling the dialog leaves the panels as they were.
void TfrmGTTimeSet::bbnASetupClick()
{
    if (!bbnASetup()->isEnabled())
        return;
    TfrmGTInterval dialog(this);
    dialog.setWindowTitle(BaseCaption + QStringLiteral(" - ") + Translate(QStringLiteral("Quick Setup")));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The values are read while the dialog still exists, as it is a local object. The list
    // returned must hold at least 32 pairs, because the loop below reads that many without
    // checking its length.
    const QList<GuardTourWindow> windows = QuickSetupWindows(
        dialog.speHH()->value(), dialog.speMM()->value(), dialog.speGtTimer()->value(), dialog.speGtTotPnt()->value());
    for (int n = 1; n <= 32; ++n) {
        pnlStart(n)->setText(windows.at(n - 1).first);
        pnlEnd(n)->setText(windows.at(n - 1).second);
    }
}
