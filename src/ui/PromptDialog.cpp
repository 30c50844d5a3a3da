#include "ui/PromptDialog.h"

#include "platform/Clock.h"
#include "ui/ApplyLanguage.h"
#include "ui/FormParts.h"
#include "ui/SectionWidth.h"

#include <QDateEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace {
Qt::WindowFlags frameFlags(PromptDialog::Frame frame)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint;
    if (frame == PromptDialog::FixedFrame)
        flags |= Qt::MSWindowsFixedSizeDialogHint;
    else if (frame == PromptDialog::MaximizableFrame)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}
} // namespace

PromptDialog::PromptDialog(QWidget *owner, Frame frame, bool centred)
    : FormDialog(owner, frameFlags(frame))
    , m_centred(centred)
{ }

QPushButton *PromptDialog::makeOkButton(std::function<void()> onOk)
{
    auto *button = new QPushButton(QStringLiteral("&OK"), this);
    button->setObjectName(QStringLiteral("bbnOK"));
    button->setDefault(true);
    button->setAutoDefault(true);
    // A box left showing what it cannot take (OK pressed by its shortcut,
    // the box not left) is named, not closed on with the box's last value.
    connect(button, &QPushButton::clicked, this, [this, onOk = std::move(onOk)] {
        if (!EntriesHoldWhatTheyShow(this))
            return;
        if (onOk)
            onOk();
        else
            accept();
    });
    return button;
}

QPushButton *PromptDialog::makeCancelButton()
{
    // Esc rejects any QDialog; the button only has to do the same.
    auto *button = new QPushButton(QStringLiteral("&Cancel"), this);
    button->setObjectName(QStringLiteral("bbnCancel"));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, &QDialog::reject);
    return button;
}

QDateEdit *PromptDialog::makeDatePicker(const char *name)
{
    auto *picker = new QDateEdit(this);
    picker->setObjectName(QLatin1String(name));
    picker->setDateRange(QDate(1900, 1, 1), QDate(2099, 12, 31));
    picker->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    picker->setCalendarPopup(true);
    picker->setDate(Clock::current().today());
    ShowEveryDate(picker);
    return picker;
}

void PromptDialog::FormShow()
{
    ApplyLanguage(this);
}

void PromptDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    if (m_centred) {
        CenterOnScreen(this);
    }
    FormShow();
    // As large as its pages need, once their texts are translated.
    const QSize shown = size();
    ShowScrolledPagesWhole(this);
    if (size() != shown && m_centred)
        CenterOnScreen(this);
}
