/*
 * Edits a working shift whose times live in m_times, one entry for each of nine day types, with
 * the buttons showing captions made from it. ShowRecord and ClearEntry fill m_times, the four edit
 * methods change one day of it after an accepted dialog, and showDay then refreshes that day's
 * four buttons. WriteRecord stores m_times and the grace spin, so no caption is ever parsed back.
 * The grace spin is also watched by an event filter that limits typing and refuses an empty text
 * when the focus leaves. Index d means the same day type in the buttons, m_times and the field
 * names.
 */
#include "setup/TfrmWorkShift.h"

#include "setup/TEditTimeSetIntervalForm.h"
#include "setup/TimeZoneDays.h"
#include "store/MessageService.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TextUtils.h"
#include "store/Translate.h"
#include "ui/TGetTimeForm.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

SetupFormDescriptor workShiftDescriptor()
{
    // No upload is set: the shifts are not sent to the controllers.
    SetupFormDescriptor d;
    d.caption = QStringLiteral("Working Shift Setting");
    d.component = QStringLiteral("WorkShift");
    d.table = &TPortalisDB::TimeAttSettingListTable;
    d.open = &TPortalisDB::OpenShiftTable;
    d.pack = &TPortalisDB::PackShiftTable;
    return d;
}

// For display alone. The joining word depends on the translation, so the text is no source for the
// times; read them from m_times.
QString rangeCaption(const QString &start, const QString &end)
{
    return start + u' ' + Translate(QStringLiteral("to")) + u' ' + end;
}

// Presets the prompt from an "HH:MM" text; gives what it shows.
ShiftTime preset(TGetTimeForm &prompt, const QString &shown)
{
    // The values are read back from the prompt, not taken from t, so the result is what the user
    // really sees. editDeduction compares against it to tell whether anything was changed.
    const ShiftTime t = ShiftTime::fromText(shown);
    prompt.HH()->setValue(t.hour);
    prompt.MM()->setValue(t.minute);
    return { prompt.HH()->value(), prompt.MM()->value() };
}

void preset(TEditTimeSetIntervalForm &editor, const QString &start, const QString &end)
{
    const ShiftTime s = ShiftTime::fromText(start);
    const ShiftTime e = ShiftTime::fromText(end);
    editor.setInterval(s.hour, s.minute, e.hour, e.minute);
}

} // namespace

TfrmWorkShift::TfrmWorkShift(QWidget *owner)
    : SetupForm(workShiftDescriptor(), owner)
{
    setObjectName(QStringLiteral("frmWorkShift"));
    buildSetupPage();
    // Both calls fill the button arrays passed by reference, so they must come before the loop
    // below, which connects those buttons and sets their captions.
    m_tbsDetail = buildTimesPage(
        QStringLiteral("De&tail"), "tbsDetail", "Working Hours", "Min Work Time", "btnWH", "btnMWT", m_btnWH, m_btnMWT);
    m_tbsMealBreak = buildTimesPage(QStringLiteral("Meal &Break"), "tbsMealBreak", "Meal Break", "Deduction Time",
        "btnMB", "btnDT", m_btnMB, m_btnDT);
    // The lambdas capture d by value because they run long after the loop has ended. showDay gives
    // the buttons their first captions from the default times in m_times.
    for (int d = 0; d < 9; ++d) {
        connect(btnWH(d), &QPushButton::clicked, this, [this, d] { editWorkingHours(d); });
        connect(btnMWT(d), &QPushButton::clicked, this, [this, d] { editMinimumTime(d); });
        connect(btnMB(d), &QPushButton::clicked, this, [this, d] { editMealBreak(d); });
        connect(btnDT(d), &QPushButton::clicked, this, [this, d] { editDeduction(d); });
        showDay(d);
    }
    resize(820, 460);
}

void TfrmWorkShift::buildSetupPage()
{
    QWidget *page = tbsSetup();
    const auto label = [page](const char *name, const char *text, QWidget *buddy) {
        auto *l = new QLabel(QLatin1String(text), page);
        l->setObjectName(QLatin1String(name));
        l->setBuddy(buddy);
        return l;
    };
    m_edtName = new QLineEdit(page);
    m_edtName->setObjectName(QStringLiteral("edtName"));
    m_edtName->setMaxLength(12);
    m_edtDesc = new QLineEdit(page);
    m_edtDesc->setObjectName(QStringLiteral("edtDesc"));
    m_edtDesc->setMaxLength(30);
    m_speOGrace = new QSpinBox(page);
    m_speOGrace->setObjectName(QStringLiteral("speOGrace"));
    // The upper limit has three digits, which fits the three-digit form SaveWorkShift stores.
    m_speOGrace->setRange(0, 180);
    m_speOGrace->setMaximumWidth(80);
    // QAbstractSpinBox keeps its lineEdit() protected, so the inner edit is found as a child. The
    // search may give null, which is why later uses of m_graceText test it first.
    m_graceText = m_speOGrace->findChild<QLineEdit *>();
    // Typing is watched on the spin and on its edit, whichever has the focus.
    m_speOGrace->installEventFilter(this);
    if (m_graceText)
        m_graceText->installEventFilter(this);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(label("lblName", "Tag Name", m_edtName));
    layout->addWidget(m_edtName);
    layout->addWidget(label("lblDesc", "Description", m_edtDesc));
    layout->addWidget(m_edtDesc);
    layout->addWidget(label("lblOGrace", "Out Grace Time (min)", m_speOGrace));
    layout->addWidget(m_speOGrace);
    layout->addStretch(1);

    bindKeyEdit(m_edtName, QStringLiteral("T_NAME"));
    // The description first: Modify gives the focus to the first writable control.
    bindDetailEdit(m_edtDesc, QStringLiteral("T_DESC"));
    // The spin is not bound to a field as the two edits are: ShowRecord reads T_GRACE into it and
    // SaveWorkShift writes it back.
    addDetailControl(m_speOGrace);
}

QWidget *TfrmWorkShift::buildTimesPage(const QString &caption, const char *name, const char *rangeTitle,
    const char *durationTitle, const char *rangePrefix, const char *durationPrefix,
    std::array<QPushButton *, 9> &ranges, std::array<QPushButton *, 9> &durations)
{
    auto *page = new QWidget(pageControl());
    page->setObjectName(QLatin1String(name));
    pageControl()->addTab(page, caption);
    auto *grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QLatin1String(rangeTitle), page), 0, 1, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QLatin1String(durationTitle), page), 0, 2, Qt::AlignHCenter);
    const auto makeButton = [page, this](const QString &objectName, int d) {
        auto *button = new QPushButton(page);
        button->setObjectName(objectName);
        button->setProperty("tag", d);
        button->setAutoDefault(false);
        addDetailControl(button);
        return button;
    };
    // The position in kTimeZoneDays becomes the day index d, which WorkShiftDayFields also takes.
    // A reordered table would put times beside the wrong day label.
    for (size_t d = 0; d < kTimeZoneDays.size(); ++d) {
        const QString suffix = QLatin1String(kTimeZoneDays[d].suffix);
        ranges[d] = makeButton(QLatin1String(rangePrefix) + suffix, int(d));
        durations[d] = makeButton(QLatin1String(durationPrefix) + suffix, int(d));
        // Row 0 holds the column titles, so day 0 stands in row 1 and day 8 in row 9.
        const int row = int(d) + 1;
        grid->addWidget(new QLabel(QLatin1String(kTimeZoneDays[d].label), page), row, 0);
        grid->addWidget(ranges[d], row, 1);
        grid->addWidget(durations[d], row, 2);
    }
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 1);
    // The empty row below the last day takes the spare height and keeps the day rows together at
    // the top.
    grid->setRowStretch(int(kTimeZoneDays.size()) + 1, 1);
    return page;
}

// ---------------------------------------------------------------- the entry

void TfrmWorkShift::showDay(int d)
{
    // Captions follow m_times and not the other way round, so call this after any change to a day.
    const WorkShiftDay &day = m_times.at(size_t(d));
    btnWH(d)->setText(rangeCaption(day.start, day.end));
    btnMWT(d)->setText(day.minimum);
    btnMB(d)->setText(rangeCaption(day.breakStart, day.breakEnd));
    btnDT(d)->setText(day.deduction);
}

void TfrmWorkShift::ShowRecord()
{
    SetupForm::ShowRecord();
    StationTable &t = table();
    const QString grace = t.fieldByName(QStringLiteral("T_GRACE")).asString();
    // The stored zeros in front do no harm: "045" is read as decimal 45. A number above 180 is
    // held at 180 by the spin's range.
    if (IsAllDigits(grace))
        m_speOGrace->setValue(grace.toInt());
    for (int d = 0; d < 9; ++d) {
        const WorkShiftFields f = WorkShiftDayFields(d);
        const auto text = [&t](const QString &field) { return t.fieldByName(field).asString(); };
        // The six texts are matched by position, so their order must stay that of WorkShiftDay's
        // members.
        m_times[size_t(d)]
            = { text(f.start), text(f.end), text(f.minimum), text(f.breakStart), text(f.breakEnd), text(f.deduction) };
        showDay(d);
    }
}

void TfrmWorkShift::ClearEntry()
{
    SetupForm::ClearEntry();
    m_speOGrace->setValue(0);
    for (int d = 0; d < 9; ++d) {
        // A new entry starts from the default values of WorkShiftDay, replacing whatever the last
        // shown shift left behind.
        m_times[size_t(d)] = WorkShiftDay();
        showDay(d);
    }
}

void TfrmWorkShift::WriteRecord(StationTable &t, bool adding)
{
    SetupForm::WriteRecord(t, adding);
    SaveWorkShift(t);
}

void TfrmWorkShift::SaveWorkShift(StationTable &t)
{
    // Padded to three digits: 5 is stored as "005" and 180 as "180".
    t.fieldByName(QStringLiteral("T_GRACE")).setAsString(QString::asprintf("%03d", m_speOGrace->value()));
    for (int d = 0; d < 9; ++d) {
        const WorkShiftFields f = WorkShiftDayFields(d);
        const WorkShiftDay &day = m_times.at(size_t(d));
        t.fieldByName(f.start).setAsString(day.start);
        t.fieldByName(f.end).setAsString(day.end);
        t.fieldByName(f.minimum).setAsString(day.minimum);
        t.fieldByName(f.breakStart).setAsString(day.breakStart);
        t.fieldByName(f.breakEnd).setAsString(day.breakEnd);
        t.fieldByName(f.deduction).setAsString(day.deduction);
    }
}

// ---------------------------------------------------------------- the grace spin

void TfrmWorkShift::speOGraceExit()
{
    // Nothing is done for a disabled spin, for a text that is not blank, or while an earlier call
    // is still showing its message. That last test matters because the box itself moves the focus
    // and could bring the filter back here.
    if (!m_speOGrace->isEnabled() || m_inGraceExit || !m_speOGrace->cleanText().trimmed().isEmpty())
        return;
    m_inGraceExit = true;
    // The spin is put right before the box, which takes the focus from it.
    m_speOGrace->setValue(0);
    // Covers the case where the edit still shows nothing after setValue, so that the user never
    // returns to a blank spin.
    if (m_graceText && m_graceText->text().isEmpty())
        m_graceText->setText(QStringLiteral("0"));
    ShowError(QStringLiteral("Invalid blank data entry"), this);
    m_inGraceExit = false;
}

bool TfrmWorkShift::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_speOGrace || (m_graceText && watched == m_graceText)) {
        if (event->type() == QEvent::KeyPress && m_graceText) {
            // Two characters at most are typed; the spin buttons reach 180.
            const QString text = static_cast<QKeyEvent *>(event)->text();
            // Counts the characters that stay once the key replaces the selection. With "18" and
            // nothing selected, 2 stay and a third digit is swallowed; with "18" fully selected, 0
            // stay and the digit is let through. Backspace and the arrow keys give no printable
            // text and pass.
            const qsizetype kept = m_graceText->text().size() - m_graceText->selectedText().size();
            if (!text.isEmpty() && text.at(0).isPrint() && kept >= 2)
                return true;
        } else if (event->type() == QEvent::FocusOut) {
            // A box or another window taking the focus is no leaving of the spin.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                speOGraceExit();
        }
    }
    // The focus event is passed on even after the check, because the spin still needs it for its
    // own handling.
    return SetupForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the times

void TfrmWorkShift::editWorkingHours(int d)
{
    WorkShiftDay &day = m_times[size_t(d)];
    TEditTimeSetIntervalForm editor(this);
    // No checks: a shift may end the next day.
    editor.ValidateInterval = false;
    preset(editor, day.start, day.end);
    if (editor.exec() != QDialog::Accepted)
        return;
    // Stored as entered, so 22:00 to 06:00 stays in that order and means an end on the next day.
    day.start = ShiftTime { editor.StartHour()->value(), editor.StartMin()->value() }.text();
    day.end = ShiftTime { editor.EndHour()->value(), editor.EndMin()->value() }.text();
    showDay(d);
}

void TfrmWorkShift::editMinimumTime(int d)
{
    // A reference into m_times: the accepted value changes the working copy directly, while a
    // cancelled prompt returns before anything is assigned.
    WorkShiftDay &day = m_times[size_t(d)];
    TGetTimeForm prompt(this);
    prompt.setWindowTitle(Translate(QStringLiteral("Minimum Work Time")));
    preset(prompt, day.minimum);
    if (prompt.exec() != QDialog::Accepted)
        return;
    day.minimum = ShiftTime { prompt.HH()->value(), prompt.MM()->value() }.text();
    showDay(d);
}

void TfrmWorkShift::editMealBreak(int d)
{
    WorkShiftDay &day = m_times[size_t(d)];
    TEditTimeSetIntervalForm editor(this);
    // Checks on, and the overnight question before a reversed break is turned round.
    editor.ValidateInterval = true;
    editor.setProperty("tag", 1);
    preset(editor, day.breakStart, day.breakEnd);
    if (editor.exec() != QDialog::Accepted)
        return;
    // Read after the dialog closes, since the editor may have turned the break round; the length
    // below must be worked out from the final order.
    const ShiftTime start { editor.StartHour()->value(), editor.StartMin()->value() };
    const ShiftTime end { editor.EndHour()->value(), editor.EndMin()->value() };
    day.breakStart = start.text();
    day.breakEnd = end.text();
    // Replaces any deduction set by hand before: a break from 12:00 to 13:00 gives "01:00".
    day.deduction = MealBreakLength(start, end).text();
    showDay(d);
}

void TfrmWorkShift::editDeduction(int d)
{
    WorkShiftDay &day = m_times[size_t(d)];
    TGetTimeForm prompt(this);
    prompt.setWindowTitle(Translate(QStringLiteral("Meal Break Deduction Time")));
    const ShiftTime before = preset(prompt, day.deduction);
    if (prompt.exec() != QDialog::Accepted)
        return;
    const ShiftTime deduction { prompt.HH()->value(), prompt.MM()->value() };
    // The question is asked only when the value differs from what the prompt first showed, so
    // pressing OK on an untouched prompt leaves the break alone.
    if (deduction != before
        && AskYesNo(ProductName(),
               { QStringLiteral("Confirm to synchronize with the Meal Break Time Set?"), QString() }, 3, this)
            == mrYes) {
        const ShiftTime start = ShiftTime::fromText(day.breakStart);
        // With a break starting at 12:00, a deduction of 00:45 moves the end to 12:45. Starting at
        // 23:30, the same deduction would pass 23:59, so there is no result and the old end stays.
        if (const std::optional<ShiftTime> end = SynchronisedBreakEnd(start, deduction))
            day.breakEnd = end->text();
        else
            ShowError(QStringLiteral("Invalid data entry!"), this);
    }
    // Reached after yes, no and a refused end alike, so break and deduction may differ in length
    // from here on.
    day.deduction = deduction.text();
    showDay(d);
}
