#include "store/SystemSound.h"

#include <QApplication>

namespace {
SystemSoundPlayer &player()
{
    static SystemSoundPlayer p;
    return p;
}
} // namespace

void PlaySystemSound(const QString &name)
{
    if (const SystemSoundPlayer &p = player())
        p(name);
    else
        QApplication::beep();
}

void SetSystemSoundPlayer(SystemSoundPlayer p)
{
    player() = std::move(p);
}
