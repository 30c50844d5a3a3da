/*
 * Shows, edits and downloads numbered floor zones of six ranges each. ShowRecord and ClearEntry
 * fill the twelve spin edits and WriteRecord puts their values back into the row as three-digit
 * texts. The download does not look at the spin edits: its record is built from the stored texts
 * of the row, so a zone goes out as it was last saved. Stored text passes through the same parser
 * in both directions, and a negative answer from it becomes 0. An event filter on every spin edit
 * keeps typing out and catches a blank text when the focus leaves.
 */
#include "access/TfrmFlrZoneSet.h"

#include "access/FloorNumbers.h"
#include "store/MessageService.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

using namespace FloorNumbers;

namespace {

// The range number is padded to two digits, so range 3 reads T_START03; endField must pad the same
// way to name the other half of the pair.
QString startField(int n)
{
    return QStringLiteral("T_START%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString endField(int n)
{
    return QStringLiteral("T_END%1").arg(n, 2, 10, QLatin1Char('0'));
}

// A floor of the record: two digits; "00" for a stored text that is no
// floor number, which would otherwise shift the record.
QString floorText(const QString &stored)
{
    // The limit is 99 and not kTopFloor: what matters here is that each floor fills exactly two
    // digits, since the record has no separators.
    const int floor = Stored(stored);
    return floor >= 0 && floor <= 99 ? Two(floor) : QStringLiteral("00");
}

SetupFormDescriptor floorZoneDescriptor()
{
    SetupFormDescriptor d;
    d.caption = QStringLiteral("Floor Zone Setting");
    d.component = QStringLiteral("FZone");
    d.table = &TPortalisDB::FlrZoneTable;
    d.open = &TPortalisDB::OpenFlrZoneTable;
    d.pack = &TPortalisDB::PackFlrZoneTable;
    d.upload = TfrmFlrZoneSet::FloorZoneUpload();
    return d;
}

} // namespace

TfrmFlrZoneSet::TfrmFlrZoneSet(QWidget *owner)
    // Nothing is checked on leaving the number; Save checks it.
    : NumberedSetupForm(floorZoneDescriptor(), QStringLiteral("medName"), { QStringLiteral("002"), 2, 99, 0 }, owner)
{
    setObjectName(QStringLiteral("frmFlrZoneSet"));
    QVBoxLayout *layout = detailLayout();
    auto *ranges = new QGridLayout;
    layout->addLayout(ranges);
    layout->addStretch();

    for (int n = 1; n <= kRanges; ++n) {
        auto *box = new QGroupBox(QStringLiteral("Range Set #%1").arg(n), tbsSetup());
        box->setObjectName(QStringLiteral("grbRange%1").arg(n));
        auto *grid = new QGridLayout(box);
        // Each edit gets the event filter and is registered as a detail control here, so a spin
        // edit created outside this lambda would accept typing and miss the blank check.
        const auto spin = [&](const QString &name, const QString &caption, int column) {
            auto *label = new QLabel(caption, box);
            auto *edit = new QSpinBox(box);
            edit->setObjectName(name);
            edit->setRange(0, kTopFloor);
            edit->installEventFilter(this);
            label->setBuddy(edit);
            grid->addWidget(label, 0, column);
            grid->addWidget(edit, 1, column);
            addDetailControl(edit);
            return edit;
        };
        m_from.at(size_t(n - 1)) = spin(QStringLiteral("speFrom%1").arg(n), QStringLiteral("From"), 0);
        m_to.at(size_t(n - 1)) = spin(QStringLiteral("speTo%1").arg(n), QStringLiteral("To"), 1);
        // Three boxes to a row: range 4 lands at row 1, column 0.
        ranges->addWidget(box, (n - 1) / 3, (n - 1) % 3);
    }

    EndDeleteOnFirstRow();
    resize(720, 520);
}

UploadDescriptor TfrmFlrZoneSet::FloorZoneUpload()
{
    UploadDescriptor upload;
    upload.operation = DownloadOp::SendFloorZone;
    upload.targets = UploadDescriptor::Targets::LiftControllers;
    upload.rightMain = 3;
    upload.rightSub = 1;
    upload.rightIndex = 43;
    // A record is always 2 + 4 * 6 = 26 characters. Zone 2 with a first range of 1 to 5 and the
    // others at 0 gives "02", "0105" and twenty zeros.
    upload.record = [](const SettingRow &row, const SettingTarget &, bool deleting) {
        const int zone = ZoneNumber(row.text(QStringLiteral("T_NAME")));
        // The zone has two digits in the record, so 100 and above yields an error text and no
        // record. A name that is not a number counts as zone 0 and passes this test.
        if (zone >= 100)
            return RecordResult { {}, QStringLiteral("Invalid data entry!") };
        QString record = Two(zone);
        if (deleting)
            return RecordResult { record + QString(4 * kRanges, u'0'), {} };
        for (int n = 1; n <= kRanges; ++n)
            record += floorText(row.text(startField(n))) + floorText(row.text(endField(n)));
        return RecordResult { record, {} };
    };
    return upload;
}

// Clamping the parser's negative answer to 0 lets the callers test the upper limit alone.
int TfrmFlrZoneSet::ZoneNumber(const QString &name)
{
    return std::max(Stored(name), 0);
}

// Works on the text and not on value(), because a spin edit whose text was emptied still holds its
// last valid value.
void TfrmFlrZoneSet::speFrom1Exit(QSpinBox *edit)
{
    if (!edit || !edit->text().trimmed().isEmpty())
        return;
    edit->setValue(0);
    // A blank text with the value unchanged is not redrawn by setValue.
    edit->setValue(1);
    edit->setValue(0);
    ShowError(QStringLiteral("Invalid data entry!"), this);
}

// A filter sees an event before the spin edit does. That lets it swallow a key before it reaches
// the text, and read a blank text before the edit's own focus handling can restore it.
bool TfrmFlrZoneSet::eventFilter(QObject *watched, QEvent *event)
{
    auto *spin = qobject_cast<QSpinBox *>(watched);
    if (spin && event->type() == QEvent::KeyPress) {
        // The floors are not typed: only the arrow keys step them.
        const auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            break;
        // Returning true ends the event here, so digits, Backspace, Delete and the page keys have
        // no effect. The keys let through above step the value, move the focus, or reach the
        // dialog as Enter and Escape.
        default:
            return true;
        }
    } else if (spin && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Switching to another window or opening a popup also takes the focus, but the operator
        // has not left the field, so no error is raised then.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            speFrom1Exit(spin);
    }
    return SetupForm::eventFilter(watched, event);
}

void TfrmFlrZoneSet::ShowRecord()
{
    NumberedSetupForm::ShowRecord();
    StationTable &t = table();
    for (int n = 1; n <= kRanges; ++n) {
        // The spin edit itself limits what it is given to 0 to 96, so a larger stored floor shows
        // as 96.
        speFrom(n)->setValue(std::max(Stored(t.fieldByName(startField(n)).asString()), 0));
        speTo(n)->setValue(std::max(Stored(t.fieldByName(endField(n)).asString()), 0));
    }
}

void TfrmFlrZoneSet::ClearEntry()
{
    NumberedSetupForm::ClearEntry();
    for (int n = 1; n <= kRanges; ++n) {
        speFrom(n)->setValue(0);
        speTo(n)->setValue(0);
    }
}

void TfrmFlrZoneSet::WriteRecord(StationTable &t, bool adding)
{
    NumberedSetupForm::WriteRecord(t, adding);
    SaveFloorZone(t);
}

// Floors are stored with three digits, 5 as "005", while the download shortens them to two.
void TfrmFlrZoneSet::SaveFloorZone(StationTable &t)
{
    for (int n = 1; n <= kRanges; ++n) {
        t.fieldByName(startField(n))
            .setAsString(QStringLiteral("%1").arg(speFrom(n)->value(), 3, 10, QLatin1Char('0')));
        t.fieldByName(endField(n)).setAsString(QStringLiteral("%1").arg(speTo(n)->value(), 3, 10, QLatin1Char('0')));
    }
}

// Tests the same limit as the upload record, for sending and deleting alike: "099" goes on to the
// base form, "100" stops here with a message.
void TfrmFlrZoneSet::SendToControllers(bool deleting)
{
    // A zone the lift controllers cannot hold is refused before anything is asked of them.
    if (ZoneNumber(currentKey()) >= 100) {
        ShowError(QStringLiteral("Invalid data entry!"), this);
        return;
    }
    SetupForm::SendToControllers(deleting);
}
