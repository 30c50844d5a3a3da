/*
 * Lets the user correct the times and the remark of one attendance record and accepts them only
 * when they fit together. preset fills the boxes, the getters read them back, and OK validates
 * before the dialog closes. In between, an event filter on the time boxes turns each loss of focus
 * into a leave handler, and both handlers end in orderRule, which fills a blank box or adjusts the
 * later hour. The dates are kept as text beside the disabled pickers, and that text is what
 * validation and the caller receive.
 */
#include "attendance/forms/TEditTimeSetIntervalRemarkForm.h"

#include "store/MessageService.h"
#include "ui/ApplyLanguage.h"
#include "ui/FormParts.h"

#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QString kDateFormat = QStringLiteral("yyyy/MM/dd");

// Reads by position and ignores the separators: "2024/03/15" gives 2024, 3 and 15. Blank text
// gives zeros and so an invalid date, which a QDateEdit does not take over.
QDate dateOf(const QString &text)
{
    return QDate(text.left(4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt());
}

QString timeText(const QSpinBox *hour, const QSpinBox *minute)
{
    // Pads both parts to two digits, so 7 and 5 give "07:05", the same form presetTime reads.
    return QStringLiteral("%1:%2")
        .arg(hour->value(), 2, 10, QLatin1Char('0'))
        .arg(minute->value(), 2, 10, QLatin1Char('0'));
}

void presetTime(QSpinBox *hour, QSpinBox *minute, const QString &hhmm)
{
    // "08:30" gives 8 and 30. Text that is no number counts as 0, and the box's range limits the
    // rest: "25:70" ends as 23 and 59.
    hour->setValue(hhmm.left(2).toInt());
    minute->setValue(hhmm.mid(3, 2).toInt());
}

} // namespace

TEditTimeSetIntervalRemarkForm::TEditTimeSetIntervalRemarkForm(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("TEditTimeSetIntervalRemarkForm"));
    setWindowTitle(QStringLiteral("Time Attendance Record Authorisation"));
    auto *layout = new QVBoxLayout(this);

    auto *dates = new QGroupBox(QStringLiteral("Date Setting"), this);
    auto *grid = new QGridLayout(dates);
    auto makeDate = [&](const char *name) {
        auto *picker = new QDateEdit(dates);
        picker->setObjectName(QLatin1String(name));
        picker->setDisplayFormat(kDateFormat);
        // Disabled because the dates are for display; a change made here would not reach dateIn()
        // or dateOut(), which return the preset text.
        picker->setEnabled(false);
        return picker;
    };
    m_sDate = makeDate("SDate");
    m_eDate = makeDate("EDate");
    m_startHour = makeBox(dates, "StartHour", 23);
    m_startMin = makeBox(dates, "StartMin", 59);
    m_endHour = makeBox(dates, "EndHour", 23);
    m_endMin = makeBox(dates, "EndMin", 59);
    grid->addWidget(new QLabel(QStringLiteral("Date In"), dates), 0, 0);
    grid->addWidget(m_sDate, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Time In"), dates), 0, 2);
    grid->addWidget(m_startHour, 0, 3);
    grid->addWidget(m_startMin, 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("Date Out"), dates), 1, 0);
    grid->addWidget(m_eDate, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Time Out"), dates), 1, 2);
    grid->addWidget(m_endHour, 1, 3);
    grid->addWidget(m_endMin, 1, 4);
    NameTimeBoxes(QStringLiteral("Time In"), m_startHour, m_startMin);
    NameTimeBoxes(QStringLiteral("Time Out"), m_endHour, m_endMin);
    layout->addWidget(dates);

    auto *meal = new QGroupBox(QStringLiteral("Meal Break"), this);
    auto *mealGrid = new QGridLayout(meal);
    m_startLBHour = makeBox(meal, "StartLBHour", 23);
    m_startLBMin = makeBox(meal, "StartLBMin", 59);
    m_endLBHour = makeBox(meal, "EndLBHour", 23);
    m_endLBMin = makeBox(meal, "EndLBMin", 59);
    // The order is the reverse of the group above: a break starts with going out, so "Time Out"
    // belongs to the first pair of boxes and "Time In" to the second.
    mealGrid->addWidget(new QLabel(QStringLiteral("Time Out"), meal), 0, 0);
    mealGrid->addWidget(m_startLBHour, 0, 1);
    mealGrid->addWidget(m_startLBMin, 0, 2);
    mealGrid->addWidget(new QLabel(QStringLiteral("Time In"), meal), 1, 0);
    mealGrid->addWidget(m_endLBHour, 1, 1);
    mealGrid->addWidget(m_endLBMin, 1, 2);
    NameTimeBoxes(QStringLiteral("Time Out"), m_startLBHour, m_startLBMin);
    NameTimeBoxes(QStringLiteral("Time In"), m_endLBHour, m_endLBMin);
    layout->addWidget(meal);

    auto *remarkRow = new QHBoxLayout;
    remarkRow->addWidget(new QLabel(QStringLiteral("Remark"), this));
    m_remark = new QLineEdit(this);
    m_remark->setObjectName(QStringLiteral("ledRemark"));
    // Applies to preset text as well: a remark of 40 characters is cut to 30 and comes back from
    // remark() that way.
    m_remark->setMaxLength(30);
    remarkRow->addWidget(m_remark);
    layout->addLayout(remarkRow);

    auto *buttons = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("OKBtn"));
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // OK goes through OKBtnClick and not straight to accept, so the dialog cannot be accepted by
    // this button without the checks.
    connect(m_ok, &QPushButton::clicked, this, &TEditTimeSetIntervalRemarkForm::OKBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_armed = false;
}

QSpinBox *TEditTimeSetIntervalRemarkForm::makeBox(QWidget *parent, const char *name, int maximum)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(0, maximum);
    // The leave handlers must see a box left blank before the box itself
    // puts its previous value back.
    box->installEventFilter(this);
    return box;
}

// Sorts the leave by group, since each group has its own pair of times to compare. Qt also sends
// FocusOut when the window loses activation, so switching to another window counts as a leave. The
// event is passed on afterwards, so the box still does its own work on losing focus.
bool TEditTimeSetIntervalRemarkForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        auto *box = qobject_cast<QSpinBox *>(watched);
        if (box == m_startHour || box == m_startMin || box == m_endHour || box == m_endMin)
            StartHourExit(box);
        else if (box == m_startLBHour || box == m_startLBMin || box == m_endLBHour || box == m_endLBMin)
            StartLBHourExit(box);
    }
    return QDialog::eventFilter(watched, event);
}

// Setting values moves no focus, so the order rule does not run here and the record's times appear
// as stored, even out of order. The break is given as out, then in.
void TEditTimeSetIntervalRemarkForm::preset(const QString &dateIn, const QString &dateOut, const QString &timeIn,
    const QString &timeOut, const QString &breakOut, const QString &breakIn, const QString &remark)
{
    m_dateIn = dateIn;
    m_dateOut = dateOut;
    m_sDate->setDate(dateOf(dateIn));
    m_eDate->setDate(dateOf(dateOut));
    presetTime(m_startHour, m_startMin, timeIn);
    presetTime(m_endHour, m_endMin, timeOut);
    presetTime(m_startLBHour, m_startLBMin, breakOut);
    presetTime(m_endLBHour, m_endLBMin, breakIn);
    m_remark->setText(remark);
}

QString TEditTimeSetIntervalRemarkForm::dateIn() const
{
    // The record's own text: a picker cannot show a missing or impossible
    // date and would give its default instead.
    return m_dateIn;
}

QString TEditTimeSetIntervalRemarkForm::dateOut() const
{
    return m_dateOut;
}

QString TEditTimeSetIntervalRemarkForm::timeIn() const
{
    return timeText(m_startHour, m_startMin);
}

QString TEditTimeSetIntervalRemarkForm::timeOut() const
{
    return timeText(m_endHour, m_endMin);
}

QString TEditTimeSetIntervalRemarkForm::breakOut() const
{
    return timeText(m_startLBHour, m_startLBMin);
}

QString TEditTimeSetIntervalRemarkForm::breakIn() const
{
    return timeText(m_endLBHour, m_endLBMin);
}

QString TEditTimeSetIntervalRemarkForm::remark() const
{
    return m_remark->text();
}

DailyAtt::AuthTimes TEditTimeSetIntervalRemarkForm::times() const
{
    // Filled by position: in, out, break out, break in, each as hour then minute. The values are
    // all ints, so a swapped pair would still compile.
    return { m_startHour->value(), m_startMin->value(), m_endHour->value(), m_endMin->value(), m_startLBHour->value(),
        m_startLBMin->value(), m_endLBHour->value(), m_endLBMin->value() };
}

// Runs in three stages: a blank box is set to 0, the first other leave only arms the rule, and
// later leaves compare the times. One flag serves both groups, so a first leave in "Date Setting"
// also arms "Meal Break". A null box skips just the blank test.
void TEditTimeSetIntervalRemarkForm::orderRule(
    QSpinBox *box, QSpinBox *firstHour, QSpinBox *firstMin, QSpinBox *secondHour, QSpinBox *secondMin)
{
    if (box && box->text().trimmed().isEmpty()) {
        // A minute box that held 45 and was cleared becomes 0 here; otherwise its own focus
        // handling would bring the 45 back. The return means such a leave neither arms the rule
        // nor compares times.
        box->setValue(0);
        return;
    }
    if (!m_armed) {
        m_armed = true;
        return;
    }
    // On one date the later time of a group must not come first, unless the
    // row's shift crosses midnight: then out (or back from the meal break)
    // before in is the night's ordinary entry.
    if (m_sDate->date() != m_eDate->date() || m_crossesMidnight)
        return;
    // Only the second hour can change; the first time and both minutes stay as entered. With
    // 2024/03/15 in and 2024/03/16 out, this line is not reached.
    secondHour->setValue(
        DailyAtt::OrderedHour(firstHour->value(), firstMin->value(), secondHour->value(), secondMin->value()));
}

void TEditTimeSetIntervalRemarkForm::StartHourExit(QSpinBox *box)
{
    orderRule(box, m_startHour, m_startMin, m_endHour, m_endMin);
}

void TEditTimeSetIntervalRemarkForm::StartLBHourExit(QSpinBox *box)
{
    orderRule(box, m_startLBHour, m_startLBMin, m_endLBHour, m_endLBMin);
}

void TEditTimeSetIntervalRemarkForm::OKBtnClick()
{
    // Comes first because times() reads the boxes' values, which can differ from the text they
    // show. Enter can press OK while a box still has the focus, so its leave handler may not have
    // run yet.
    if (!EntriesHoldWhatTheyShow(this))
        return;
    // Checks the preset date texts, not the pickers, together with the current times. A failure is
    // told and leaves the dialog open with its entries.
    if (!DailyAtt::AuthTimesValid(dateIn(), dateOut(), times(), m_crossesMidnight)) {
        ShowError(QStringLiteral("Invalid time range!"), this);
        return;
    }
    accept();
}

void TEditTimeSetIntervalRemarkForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs at each showing, after the constructor has built the whole form, so the captions set
    // there are in place for it.
    ApplyLanguage(this);
}
