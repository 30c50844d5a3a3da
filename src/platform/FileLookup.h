#pragma once
// File names are matched without regard to case, as on the Windows station the
// folders may have been copied from: "SYSDATA/Kx7USER.DBF" finds
// "sysdata/kx7user.dbf". A name that does not exist keeps the spelling given,
// so that new files get the canonical spelling.

#include <QString>
#include <QStringList>

namespace FileLookup {

// Resolves a relative path (components separated by '/' or '\\') under base, one
// component at a time. An exact match wins over a case-insensitive one.
QString resolve(const QString &base, const QString &relative);

// True when resolve() finds an existing file or folder.
bool exists(const QString &base, const QString &relative);

// The paths of every entry of folder whose name is name in some spelling
// (one file on Windows, several here), in the folder's order; empty when
// there is none.
QStringList spellings(const QString &folder, const QString &name);

} // namespace FileLookup
