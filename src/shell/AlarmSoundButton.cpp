/*
 * Steps the alarm sound through its four modes with two buttons, one of them visible at a time. No
 * member holds the mode: showMode() puts it into spbBeeper's caption and a click reads it back
 * from there. A click then shows the new mode, saves it and tells the callback, in that order.
 */
#include "shell/AlarmSoundButton.h"

#include "platform/IniFile.h"
#include "store/MessageService.h"
#include "store/Translate.h"

#include <QToolButton>
#include <QWidget>

const char *const AlarmSoundButton::Captions[4] = { "Sound off", "Sound on", "10 secs", "15 mins" };

namespace {

QString caption(int mode)
{
    return Translate(QLatin1String(AlarmSoundButton::Captions[mode]));
}

QToolButton *makeButton(QWidget *parent, const char *name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(QStringLiteral("Alarm Sound Setting"));
    button->setAutoRaise(true);
    return button;
}

} // namespace

AlarmSoundButton::AlarmSoundButton(IniFile &settings, QWidget *parent, std::function<void(int mode)> changed)
    : QObject(parent)
    , m_settings(settings)
    , m_changed(std::move(changed))
    , m_beeper(makeButton(parent, "spbBeeper"))
    , m_noBeeper(makeButton(parent, "spbNoBeeper"))
{
    // Set once, since showMode() changes only the other button's text.
    m_noBeeper->setText(caption(0));
    connect(m_beeper, &QToolButton::clicked, this, &AlarmSoundButton::spbBeeperClick);
    connect(m_noBeeper, &QToolButton::clicked, this, &AlarmSoundButton::spbBeeperClick);
    showMode(0);
}

QToolButton *AlarmSoundButton::spbBeeper() const
{
    return m_beeper;
}

QToolButton *AlarmSoundButton::spbNoBeeper() const
{
    return m_noBeeper;
}

void AlarmSoundButton::showMode(int mode)
{
    // Also guards caption(), which indexes the four captions unchecked.
    if (mode < 0 || mode > 3)
        mode = 0;
    // Set even when the button is about to be hidden, because the next click finds the current
    // mode in this text.
    m_beeper->setText(caption(mode));
    m_beeper->setVisible(mode != 0);
    m_noBeeper->setVisible(mode == 0);
}

void AlarmSoundButton::spbBeeperClick()
{
    // Compared with translated captions, as showMode() wrote them. Modes run 0, 1, 2, 3 and back:
    // "15 mins" matches no case, so mode stays 0.
    const QString shown = m_beeper->text();
    int mode = 0;
    if (shown == caption(0))
        mode = 1;
    else if (shown == caption(1))
        mode = 2;
    else if (shown == caption(2))
        mode = 3;
    showMode(mode);
    if (mode == 0) {
        ShowMessageBox(ProductName(),
            TMsgBoxRec { QStringLiteral("Warning :"),
                QStringLiteral("PC speaker will not be turned on if any alarm triggered!") },
            2, m_beeper->window());
    }
    m_settings.writeInteger(QStringLiteral("Main"), QStringLiteral("Beeper"), mode);
    // As the other writers of the file: a file that cannot be written costs
    // the next run this mode, not this run.
    m_settings.save();
    // An empty callback is allowed; the mode is already saved when it runs.
    if (m_changed)
        m_changed(mode);
}
