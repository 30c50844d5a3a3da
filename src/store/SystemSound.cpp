/*
 * Plays sounds through two replaceable functions, each held in a function-local static so that it
 * exists before its first use.
 */
#include "store/SystemSound.h"

namespace {
SystemSoundPlayer &player()
{
    static SystemSoundPlayer p;
    return p;
}

PlainBeeper &beeper()
{
    static PlainBeeper b;
    return b;
}
} // namespace

void PlaySystemSound(const QString &name)
{
    // An empty function tests false; calling it would throw.
    if (const SystemSoundPlayer &p = player())
        p(name);
    else
        PlainBeep();
}

void SetSystemSoundPlayer(SystemSoundPlayer p)
{
    player() = std::move(p);
}

void PlainBeep()
{
    if (const PlainBeeper &b = beeper())
        b();
}

void SetPlainBeep(PlainBeeper b)
{
    beeper() = std::move(b);
}
