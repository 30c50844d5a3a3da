#pragma once
// File names are matched without regard to case, as on the Windows station the
// folders may have been copied from: "SYSDATA/Kx7USER.DBF" finds
// "sysdata/kx7user.dbf". A name that does not exist keeps the spelling given,
// so that new files get the canonical spelling.

#include <QHash>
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

// One listing of a folder for a run that looks up many names in it, most of
// them perhaps missing (the days of a range): the folder is listed once, when
// the listing is made, and each look-up then costs one probe of the exact
// spelling and one of the listing. A file another spelling of which appears
// after the listing was made is not seen.
class Listing
{
public:
    explicit Listing(const QString &folder);

    // The path of name in the folder: the exact spelling when it exists,
    // else the first listed spelling, else the name as given.
    QString resolve(const QString &name) const;
    bool exists(const QString &name) const;
    // The paths of every listed spelling of name, in byte order.
    QStringList spellings(const QString &name) const;

private:
    QString m_folder;
    QHash<QString, QStringList> m_names; // case-folded name -> its spellings
};

} // namespace FileLookup
