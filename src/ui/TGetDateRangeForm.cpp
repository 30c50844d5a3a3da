/*
 * Builds a prompt with two date pickers and keeps the end from falling behind when the start
 * moves. Just the start's changes are watched, so an opener that needs an ordered range must
 * compare the dates after OK.
 */
#include "ui/TGetDateRangeForm.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TGetDateRangeForm::TGetDateRangeForm(QWidget *owner)
    : PromptDialog(owner)
{
    setObjectName(QStringLiteral("GetDateRangeForm"));
    setWindowTitle(QStringLiteral("Date Setting"));

    m_startDate = makeDatePicker("StartDate");
    m_endDate = makeDatePicker("EndDate");
    // Connected once both pickers exist, since the handler reads the end date too.
    connect(m_startDate, &QDateEdit::dateChanged, this, &TGetDateRangeForm::StartDateChange);

    auto *from = new QLabel(QStringLiteral("From"), this);
    from->setObjectName(QStringLiteral("Label1"));
    auto *to = new QLabel(QStringLiteral("To"), this);
    to->setObjectName(QStringLiteral("Label2"));
    auto *dates = new QFormLayout;
    dates->addRow(from, m_startDate);
    dates->addRow(to, m_endDate);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(makeOkButton());
    buttons->addWidget(makeCancelButton());

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(dates);
    layout->addLayout(buttons);
    m_startDate->setMinimumWidth(220);
    setFixedSize(sizeHint());
}

// Moving the start to 10 May with the end on 3 May sets the end to 10 May; with equal dates
// nothing moves.
void TGetDateRangeForm::StartDateChange()
{
    // Compared as yyyymmdd: the day alone counts.
    if (m_startDate->date() > m_endDate->date())
        m_endDate->setDate(m_startDate->date());
}
