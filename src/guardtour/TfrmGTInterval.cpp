/*
 * Runs a small dialog of linked number boxes for start time, total time, point to point time and
 * station count. An event filter on the boxes catches the loss of focus and passes the box to
 * speExit, which repairs a blank entry and recalculates the dependent box. The tag property of a
 * box chooses the rule there; the clear buttons carry tags of their own, read by spbClrClick.
 */
#include "guardtour/TfrmGTInterval.h"

#include "guardtour/GuardTourPlan.h"
#include "store/MessageService.h"
#include "ui/FormParts.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The range is set before the value, because a spin box limits any value to the range it has at
// that moment. The tag is read back by speExit to choose what to recalculate.
QSpinBox *makeSpin(QWidget *parent, const char *name, int minimum, int maximum, int value, int tag)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    spin->setProperty("tag", tag);
    return spin;
}

} // namespace

TfrmGTInterval::TfrmGTInterval(QWidget *owner)
    : PromptDialog(owner)
{
    setObjectName(QStringLiteral("frmGTInterval"));
    setWindowTitle(QStringLiteral("Interval Time Setting"));
    // Tag 1 marks the point to point time, whose change gives the station count. Tags 0 and 2 both
    // lead to a new point to point time and differ only in the default a blank entry brings back.
    m_speHH = makeSpin(this, "speHH", 0, 23, 0, 0);
    m_speMM = makeSpin(this, "speMM", 0, 59, 0, 0);
    m_speGtTimer = makeSpin(this, "speGtTimer", 0, 60, 60, 1);
    m_speGtInterval = makeSpin(this, "speGtInterval", 0, 1440, 60, 0);
    m_speGtTotPnt = makeSpin(this, "speGtTotPnt", 1, 32, 1, 2);

    auto *grid = new QGridLayout;
    // These tags number the clear buttons from 0 to 3 and are unrelated to the tags of the boxes:
    // 1 here is the total time, while 1 on a box is the point to point time.
    const auto clearButton = [this](const char *name, int tag) {
        auto *button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        button->setText(QStringLiteral("C"));
        button->setProperty("tag", tag);
        connect(button, &QToolButton::clicked, this, &TfrmGTInterval::spbClrClick);
        return button;
    };
    grid->addWidget(new QLabel(QStringLiteral("Start From"), this), 0, 0);
    grid->addWidget(m_speHH, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("hour"), this), 0, 2);
    grid->addWidget(m_speMM, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("min"), this), 0, 4);
    grid->addWidget(clearButton("spbClrStartTime", 0), 0, 5);
    NameTimeBoxes(QStringLiteral("Start From"), m_speHH, m_speMM);
    grid->addWidget(new QLabel(QStringLiteral("Total Travelling Time"), this), 1, 0);
    grid->addWidget(m_speGtInterval, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("min"), this), 1, 2);
    grid->addWidget(clearButton("spbClrInterval", 1), 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("Point To Point Travelling Time"), this), 2, 0);
    grid->addWidget(m_speGtTimer, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("min"), this), 2, 2);
    grid->addWidget(clearButton("spbClrTimeReq", 2), 2, 5);
    grid->addWidget(new QLabel(QStringLiteral("Total Station"), this), 3, 0);
    grid->addWidget(m_speGtTotPnt, 3, 1);
    grid->addWidget(clearButton("spbClrTotPnt", 3), 3, 5);

    QPushButton *ok = makeOkButton();
    QPushButton *cancel = makeCancelButton();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    for (QSpinBox *box : { m_speHH, m_speMM, m_speGtInterval, m_speGtTimer, m_speGtTotPnt })
        box->installEventFilter(this);
}

// The filter sees the event before the box handles it, so a text the user has emptied is still
// empty when speExit looks. The event is then passed on, so the box still finishes losing focus.
bool TfrmGTInterval::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut)
        if (auto *box = qobject_cast<QSpinBox *>(watched))
            speExit(box);
    return PromptDialog::eventFilter(watched, event);
}

void TfrmGTInterval::speExit(QSpinBox *box)
{
    const int tag = box->property("tag").toInt();
    if (box->cleanText().trimmed().isEmpty()) {
        ShowError(QStringLiteral("Invalid blank data entry!"), this);
        // The emptied box shows its value again.
        box->setValue(box->value());
        if (tag == 0)
            m_speGtInterval->setValue(60);
        else if (tag == 1)
            m_speGtTimer->setValue(60);
        else
            m_speGtTotPnt->setValue(1);
    }
    // One of the two linked boxes is always derived from the other and the total: 120 minutes over
    // 4 stations gives 30 minutes each. The boxes limit the result to their own ranges, 1 to 32
    // stations and 0 to 60 minutes. Setting a value moves no focus, so this does not call itself
    // again.
    if (tag == 1)
        m_speGtTotPnt->setValue(StationCount(m_speGtInterval->value(), m_speGtTimer->value(), m_speGtTotPnt->value()));
    else
        m_speGtTimer->setValue(
            PointToPointTime(m_speGtInterval->value(), m_speGtTotPnt->value(), m_speGtTimer->value()));
}

void TfrmGTInterval::spbClrClick()
{
    // A call that does not come from a signal has no sender; it gets -1 and changes nothing.
    // Clearing does not recalculate by itself; that waits until a box is left.
    switch (sender() ? sender()->property("tag").toInt() : -1) {
    case 0:
        m_speHH->setValue(0);
        m_speMM->setValue(0);
        break;
    case 1:
        m_speGtInterval->setValue(0);
        break;
    case 2:
        m_speGtTimer->setValue(0);
        break;
    case 3:
        m_speGtTotPnt->setValue(0); // shows its lowest value, 1
        break;
    default:
        break;
    }
}
