/*
 * Asks whether to clear everything or only a span of days, and leaves the answer in its controls
 * to be read after the dialog ends. The constructor ties the radio choice to the enabled state of
 * both dates. OK and Cancel only end the dialog with accepted or rejected; no record is touched
 * here.
 */
#include "attendance/forms/TTAttClearForm.h"

#include "platform/Clock.h"
#include "ui/ApplyLanguage.h"
#include "ui/RadioGroup.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TTAttClearForm::TTAttClearForm(QWidget *owner)
    : FormDialog(owner)
{
    setObjectName(QStringLiteral("TTAttClearForm"));
    auto *layout = new QVBoxLayout(this);
    m_options = new RadioGroup(QStringLiteral("Options"), this);
    m_options->setObjectName(QStringLiteral("RadioGroup1"));
    m_options->setItems({ QStringLiteral("Clear All"), QStringLiteral("Clear by Date") });
    m_options->setItemIndex(0);
    layout->addWidget(m_options);
    auto *dates = new QGroupBox(QStringLiteral("Date Selection"), this);
    dates->setObjectName(QStringLiteral("GroupBox1"));
    auto *form = new QFormLayout(dates);
    // Both pickers start on today's date from Clock, so an untouched range covers a single day.
    auto makeDate = [&](const char *name) {
        auto *picker = new QDateEdit(Clock::current().today(), dates);
        picker->setObjectName(QLatin1String(name));
        picker->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        picker->setCalendarPopup(true);
        return picker;
    };
    m_from = makeDate("startDateTimePicker");
    m_to = makeDate("endDateTimePicker");
    form->addRow(QStringLiteral("From"), m_from);
    form->addRow(QStringLiteral("To"), m_to);
    layout->addWidget(dates);
    auto *buttons = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("BitBtn1"));
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_options, &RadioGroup::clicked, this, &TTAttClearForm::RadioGroup1Click);
    // Only an operator's change swaps: a date set by code is taken as it is.
    connect(m_to, &QDateEdit::editingFinished, this, &TTAttClearForm::endDateTimePickerChange);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The index was set before the signal was connected, so the first state is applied by hand:
    // index 0 leaves both dates disabled.
    RadioGroup1Click();
}

bool TTAttClearForm::clearAll() const
{
    // Any index other than 1 counts as clearing all.
    return m_options->itemIndex() != 1;
}

void TTAttClearForm::RadioGroup1Click()
{
    const bool byDate = m_options->itemIndex() == 1;
    m_from->setEnabled(byDate);
    m_to->setEnabled(byDate);
}

void TTAttClearForm::endDateTimePickerChange()
{
    if (m_to->date() >= m_from->date())
        return;
    // From is saved before it is overwritten: 05/10 to 05/03 becomes 05/03 to 05/10. setDate()
    // does not emit editingFinished, so the swap cannot call itself again.
    const QDate from = m_from->date();
    m_from->setDate(m_to->date());
    m_to->setDate(from);
}

void TTAttClearForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ApplyLanguage(this);
}
