#pragma once
// The role rows a role owns and the names of the commands of its option
// groups. A group's code is m * 10 + s of the row that holds it; the position
// of a name in its list is the character of the row that grants it.

#include <QStringList>

#include <array>

struct RoleRow
{
    int main;
    int sub;
};

// The 20 rows every role owns, in the order they are written.
const std::array<RoleRow, 20> &RoleRows();

// The nine option groups, in the order of their buttons.
const std::array<int, 9> &OptionGroups();
bool IsOptionGroup(int group);

// The untranslated option names of a group; empty for any other code.
QStringList OptionNames(int group);
