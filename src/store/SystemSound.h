#pragma once
// Named system sounds the station plays, such as "SystemExclamation" when a
// message box opens. They never block the caller. Until a player is
// installed the sound is the plain beep; tests install a recorder.

#include <QString>
#include <functional>

// Plays the named sound without waiting for it to end.
void PlaySystemSound(const QString &name);

using SystemSoundPlayer = std::function<void(const QString &name)>;
// Installs the player; an empty function restores the plain beep.
void SetSystemSoundPlayer(SystemSoundPlayer player);

// The desktop's plain beep. The ui layer installs it (it needs the widget
// application); until then, as in programs and tests without windows, it is
// silent.
void PlainBeep();
using PlainBeeper = std::function<void()>;
// Installs the beep; an empty function makes it silent again.
void SetPlainBeep(PlainBeeper beep);
