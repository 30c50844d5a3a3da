#pragma once
// The program's title: the main window's caption starts with it, and the
// login dialog and the about box show it.

#include <QString>

inline QString TitleText()
{
    return QStringLiteral("Portalis Ovren Pro");
}
