/*
 * Lets the operator pick a day by month list, year edit and month grid. The grid's selected date
 * is the one place the choice is kept: a change of month or year goes through setGridDate(), which
 * gets the other two parts from the grid itself. The year buttons only rewrite the year edit,
 * whose change signal runs medYearChange(), so typed and stepped years pass the same range check.
 * The constructor sets only the grid to today; the list and the edit are left for the caller to
 * set.
 */
#include "setup/TfrmCalendar.h"

#include "platform/Clock.h"
#include "ui/FormParts.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The order matters: cmbMonthChange() takes index + 1 as the month, so index 1, "(02) February",
// is month 2.
const char *const kMonths[] = { "(01) January", "(02) February", "(03) March", "(04) April", "(05) May", "(06) June",
    "(07) July", "(08) August", "(09) September", "(10) October", "(11) November", "(12) December" };

} // namespace

// The current year is read once here, so a dialog left open past New Year keeps its old lower
// bound.
TfrmCalendar::TfrmCalendar(QWidget *owner)
    : PromptDialog(owner)
    , m_currentYear(Clock::current().today().year())
{
    setObjectName(QStringLiteral("frmCalendar"));
    setWindowTitle(QStringLiteral("Holiday Calendar Setting"));

    m_cmbMonth = new QComboBox(this);
    m_cmbMonth->setObjectName(QStringLiteral("cmbMonth"));
    for (const char *month : kMonths)
        m_cmbMonth->addItem(QLatin1String(month));
    auto *monthLabel = new QLabel(QStringLiteral("Month"), this);
    monthLabel->setBuddy(m_cmbMonth);

    m_medYear = new QLineEdit(this);
    m_medYear->setObjectName(QStringLiteral("medYear"));
    // Four digit places, any of them left blank.
    SetDigitMask(m_medYear, QStringLiteral("9999;_"));
    auto *yearLabel = new QLabel(QStringLiteral("Year"), this);
    yearLabel->setBuddy(m_medYear);

    m_spbPrevious = new QToolButton(this);
    m_spbPrevious->setObjectName(QStringLiteral("spbPrevious"));
    m_spbPrevious->setArrowType(Qt::LeftArrow);
    m_spbPrevious->setToolTip(QStringLiteral("Previous year"));
    m_spbPrevious->setEnabled(false);
    m_spbNext = new QToolButton(this);
    m_spbNext->setObjectName(QStringLiteral("spbNext"));
    m_spbNext->setArrowType(Qt::RightArrow);
    m_spbNext->setToolTip(QStringLiteral("Next year"));

    m_cldDate = new QCalendarWidget(this);
    m_cldDate->setObjectName(QStringLiteral("cldDate"));
    m_cldDate->setFirstDayOfWeek(Qt::Sunday);
    m_cldDate->setNavigationBarVisible(false);
    m_cldDate->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_cldDate->setGridVisible(true);

    m_bbnOK = makeOkButton();
    m_bbnCancel = makeCancelButton();

    auto *choice = new QGridLayout;
    choice->addWidget(monthLabel, 0, 0);
    choice->addWidget(yearLabel, 0, 1);
    choice->addWidget(m_cmbMonth, 1, 0);
    auto *year = new QHBoxLayout;
    year->addWidget(m_medYear);
    year->addWidget(m_spbPrevious);
    year->addWidget(m_spbNext);
    choice->addLayout(year, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_bbnOK);
    buttons->addWidget(m_bbnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choice);
    layout->addWidget(m_cldDate, 1);
    layout->addLayout(buttons);

    const QDate today = Clock::current().today();
    setGridDate(today.year(), today.month(), today.day());
    // Connected last: adding the first month already makes it current and emits
    // currentIndexChanged, at a point where m_cldDate is not yet created.
    connect(m_cmbMonth, &QComboBox::currentIndexChanged, this, &TfrmCalendar::cmbMonthChange);
    connect(m_medYear, &QLineEdit::textChanged, this, &TfrmCalendar::medYearChange);
    connect(m_spbPrevious, &QToolButton::clicked, this, &TfrmCalendar::spbPreviousClick);
    connect(m_spbNext, &QToolButton::clicked, this, &TfrmCalendar::spbNextClick);
}

void TfrmCalendar::setGridDate(int year, int month, int day)
{
    // Year and month are clamped first, since the length of the month is asked of a date that must
    // be valid.
    year = std::clamp(year, 1, 9999);
    month = std::clamp(month, 1, 12);
    const QDate first(year, month, 1);
    // 31 January moved to February 2025 becomes the 28th. The lost day does not come back: a
    // further move to March starts from 28.
    const QDate date(year, month, std::clamp(day, 1, first.daysInMonth()));
    // The grid offers the days of its month only.
    m_cldDate->setDateRange(first, first.addDays(first.daysInMonth() - 1));
    // Selected only after the range has moved, because the calendar does not hold a selection
    // outside its range.
    m_cldDate->setSelectedDate(date);
    m_cldDate->setCurrentPage(year, month);
}

int TfrmCalendar::gridYear() const
{
    return m_cldDate->selectedDate().year();
}

int TfrmCalendar::gridMonth() const
{
    return m_cldDate->selectedDate().month();
}

int TfrmCalendar::gridDay() const
{
    return m_cldDate->selectedDate().day();
}

void TfrmCalendar::cmbMonthChange(int index)
{
    // An index of -1 means the list has no current item; the grid then keeps its month.
    if (index >= 0)
        setGridDate(gridYear(), index + 1, gridDay());
}

int TfrmCalendar::typedYear() const
{
    // displayText() keeps the blanks that text() leaves out, so each digit stays in its place:
    // "2_30" reads as 2030, where text() would give 230.
    const QString digits = m_medYear->displayText().replace(u'_', u'0').replace(u' ', u'0');
    bool ok = false;
    const int year = digits.toInt(&ok);
    return ok ? year : 0;
}

void TfrmCalendar::setYearText(int year)
{
    // Setting the text it already has changes nothing, as typing it would.
    const QString text = QString::asprintf("%04d", year);
    if (m_medYear->text() != text)
        m_medYear->setText(text);
}

void TfrmCalendar::medYearChange()
{
    m_spbPrevious->setEnabled(true);
    int year = typedYear();
    // The 0 of an unreadable year falls below the bound too. The check runs on each change of the
    // text, half-typed years included: "20__" reads as 2000 and, with 2025 as the current year, is
    // replaced at once.
    if (year < m_currentYear || year > LastYear) {
        year = m_currentYear;
        {
            // Blocked so that writing the corrected year does not call this slot again from within
            // itself.
            const QSignalBlocker quiet(m_medYear);
            m_medYear->setText(QString::asprintf("%04d", year));
        }
        m_spbPrevious->setEnabled(false);
    }
    setGridDate(year, gridMonth(), gridDay());
}

void TfrmCalendar::spbPreviousClick()
{
    // The edit's signal runs medYearChange() before this call returns, so the year read next is
    // the one its check has left.
    setYearText(typedYear() - 1);
    m_spbPrevious->setEnabled(typedYear() >= m_currentYear);
}

void TfrmCalendar::spbNextClick()
{
    // From 2099 this asks for 2100, which medYearChange() turns into the current year.
    setYearText(typedYear() + 1);
    m_spbNext->setEnabled(typedYear() <= LastYear);
}
