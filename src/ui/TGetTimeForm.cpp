/*
 * Builds a prompt for a time of day from two number boxes, one for the hour and one for the
 * minute. The limits of the boxes keep the time valid, so the form has no check of its own on OK.
 */
#include "ui/TGetTimeForm.h"

#include "ui/FormParts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Both boxes count from 0 and also start there; the maximum is the last value allowed, hence 23
// and 59 rather than 24 and 60.
QSpinBox *makeSpin(QWidget *parent, const char *name, int maximum)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(0, maximum);
    return spin;
}
} // namespace

TGetTimeForm::TGetTimeForm(QWidget *owner)
    : PromptDialog(owner)
{
    setObjectName(QStringLiteral("GetTimeForm"));
    setWindowTitle(QStringLiteral("Time Setting"));

    auto *panel = new QLabel(QStringLiteral("Time"), this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAlignment(Qt::AlignCenter);
    m_hh = makeSpin(this, "HH", 23);
    m_mm = makeSpin(this, "MM", 59);
    auto *hour = new QLabel(QStringLiteral("hour"), this);
    hour->setObjectName(QStringLiteral("Label1"));
    auto *minute = new QLabel(QStringLiteral("minute"), this);
    minute->setObjectName(QStringLiteral("Label2"));
    // Called once both boxes exist, with the panel's own text so that the wording is written in
    // one place.
    NameTimeBoxes(panel->text(), m_hh, m_mm);

    auto *time = new QHBoxLayout;
    time->addWidget(panel);
    time->addWidget(m_hh);
    time->addWidget(hour);
    time->addWidget(m_mm);
    time->addWidget(minute);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(makeOkButton());
    buttons->addWidget(makeCancelButton());

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(time);
    layout->addLayout(buttons);
    // Measured after all rows are in the layout, as the size is fixed from here on.
    setFixedSize(sizeHint());
}

TGetTimeForm::~TGetTimeForm() = default;
