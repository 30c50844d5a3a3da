/*
 * Edits a start and an end time of day in four spin boxes. The static Edit fills a dialog on the
 * stack, runs it, and copies the boxes into the caller's interval only after OK. FormShow takes
 * the "tag" property into m_tag, and bbnOKClick uses it to choose how a reversed interval is put
 * right. A caller that builds the dialog itself must therefore set the tag before showing it.
 */
#include "setup/TEditTimeSetIntervalForm.h"

#include "ui/FormRegistry.h"

#include "store/MessageService.h"
#include "ui/FormParts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The box cannot give a value outside 0 to maximum, so readers of value() need no range check of
// their own.
QSpinBox *makeSpin(QWidget *parent, const char *name, int maximum)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(0, maximum);
    return spin;
}

} // namespace

TEditTimeSetIntervalForm::TEditTimeSetIntervalForm(QWidget *owner)
    : PromptDialog(owner)
    , m_startHour(makeSpin(this, "StartHour", 23))
    , m_startMin(makeSpin(this, "StartMin", 59))
    , m_endHour(makeSpin(this, "EndHour", 23))
    , m_endMin(makeSpin(this, "EndMin", 59))
{
    setObjectName(QStringLiteral("EditTimeSetIntervalForm"));
    setWindowTitle(QStringLiteral("Interval Time Setting"));
    setProperty("tag", 0);

    auto *grid = new QGridLayout;
    // Ties each label to its two boxes so that one loop can build both grid rows.
    const struct
    {
        const char *label;
        QSpinBox *hour;
        QSpinBox *minute;
    } rows[] = { { "From", m_startHour, m_startMin }, { "To", m_endHour, m_endMin } };
    for (int r = 0; r < 2; ++r) {
        grid->addWidget(new QLabel(QLatin1String(rows[r].label), this), r, 0);
        grid->addWidget(rows[r].hour, r, 1);
        grid->addWidget(new QLabel(QStringLiteral("hour"), this), r, 2);
        grid->addWidget(rows[r].minute, r, 3);
        grid->addWidget(new QLabel(QStringLiteral("minute"), this), r, 4);
        NameTimeBoxes(QLatin1String(rows[r].label), rows[r].hour, rows[r].minute);
    }

    // OK puts the interval in order before it closes.
    m_bbnOK = makeOkButton([this] { bbnOKClick(); });
    m_bbnCancel = makeCancelButton();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_bbnOK);
    buttons->addWidget(m_bbnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

// QSpinBox::setValue limits each number to the range of its box: an hour of 24 becomes 23.
void TEditTimeSetIntervalForm::setInterval(int startHour, int startMin, int endHour, int endMin)
{
    m_startHour->setValue(startHour);
    m_startMin->setValue(startMin);
    m_endHour->setValue(endHour);
    m_endMin->setValue(endMin);
}

void TEditTimeSetIntervalForm::FormShow()
{
    // Read at each show, because the caller sets the property after construction. A change made
    // while the dialog is open has no effect.
    m_tag = property("tag").toInt();
    PromptDialog::FormShow();
}

void TEditTimeSetIntervalForm::bbnOKClick()
{
    // Hour and minute become one number, so 22:30 gives 2230 and 06:15 gives 615. Minutes stay
    // below 100, so comparing the numbers compares the times.
    const int start = m_startHour->value() * 100 + m_startMin->value();
    const int end = m_endHour->value() * 100 + m_endMin->value();
    if (ValidateInterval && start > end) {
        // The || stops at its first true operand, so the question is put only when the tag is 1.
        const bool swap = m_tag != 1
            || AskYesNo(ProductName(),
                   { QStringLiteral("Invalid data entry!"),
                       QStringLiteral("Over Night Time Setting is not allowed. Continue?") },
                   0, this)
                == mrYes;
        // The four arguments are read before setInterval changes a box, so the exchange needs no
        // temporaries: 22:30 - 06:15 becomes 06:15 - 22:30.
        if (swap)
            setInterval(m_endHour->value(), m_endMin->value(), m_startHour->value(), m_startMin->value());
        else
            setInterval(0, 0, 0, 0);
    }
    accept();
}

bool TEditTimeSetIntervalForm::Edit(
    QWidget *owner, const QString &caption, bool validate, int tag, TimeInterval &interval)
{
    TEditTimeSetIntervalForm editor(owner);
    editor.setWindowTitle(caption);
    editor.ValidateInterval = validate;
    editor.setProperty("tag", tag);
    editor.setInterval(interval.startHour, interval.startMin, interval.endHour, interval.endMin);
    // After a cancel the caller's interval is left untouched.
    if (editor.exec() != QDialog::Accepted)
        return false;
    interval = { editor.StartHour()->value(), editor.StartMin()->value(), editor.EndHour()->value(),
        editor.EndMin()->value() };
    return true;
}
