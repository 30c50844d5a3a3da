/*
 * Finds files whose names may differ from the requested ones in case, on file systems that tell
 * case apart. resolve() walks a path one part at a time and lists a folder only when the exact
 * spelling is missing there. Listing reads one folder once into a hash keyed by case-folded name
 * and answers later look-ups from it. Both choose the smallest spelling in byte order when several
 * match.
 */
#include "platform/FileLookup.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace FileLookup {

namespace {

// Hidden and system entries are included so that a file is found whatever its attributes.
constexpr QDir::Filters kEveryEntry = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// The first spelling of name in folder, in byte order; empty when there is
// none. One pass over the folder, unsorted: a missing name costs one listing.
QString firstSpelling(const QString &folder, const QString &name)
{
    QString first;
    QDirIterator it(folder.isEmpty() ? QStringLiteral(".") : folder, kEveryEntry);
    while (it.hasNext()) {
        const QString entry = it.nextFileInfo().fileName();
        // Keeping the smallest match makes the result independent of the order the folder is read
        // in: "LOG.DBF" wins over "log.dbf".
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && (first.isEmpty() || entry < first))
            first = entry;
    }
    return first;
}

} // namespace

QString resolve(const QString &base, const QString &relative)
{
    QString path = base;
    const QStringList parts = QString(relative).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    // With data/sysdata/a.dbf on disk, "SYSDATA\A.DBF" under "data" becomes data/sysdata, then
    // data/sysdata/a.dbf.
    for (const QString &part : parts) {
        const QString exact = path.isEmpty() ? part : path + u'/' + part;
        // Without a folder to list, the part is taken as given, and so are the parts below it.
        if (QFileInfo::exists(exact) || !QFileInfo(path.isEmpty() ? QStringLiteral(".") : path).isDir()) {
            path = exact;
            continue;
        }
        const QString found = firstSpelling(path, part);
        // An empty path gets no slash in front, which would turn a relative name into one at the
        // root.
        path = path.isEmpty() ? (found.isEmpty() ? part : found) : path + u'/' + (found.isEmpty() ? part : found);
    }
    return path;
}

bool exists(const QString &base, const QString &relative)
{
    return QFileInfo::exists(resolve(base, relative));
}

QStringList spellings(const QString &folder, const QString &name)
{
    QStringList found;
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    for (const QString &entry : dir.entryList(kEveryEntry))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            found << dir.filePath(entry);
    return found;
}

Listing::Listing(const QString &folder)
    : m_folder(folder.isEmpty() ? QStringLiteral(".") : folder)
{
    QDirIterator it(m_folder, kEveryEntry);
    while (it.hasNext()) {
        const QString entry = it.nextFileInfo().fileName();
        m_names[entry.toCaseFolded()] << entry;
    }
    for (QStringList &names : m_names)
        std::sort(names.begin(), names.end());
}

QString Listing::resolve(const QString &name) const
{
    // This probe goes to the disk, so a file made after the listing is still found by its exact
    // spelling.
    const QString exact = m_folder + u'/' + name;
    if (QFileInfo::exists(exact))
        return exact;
    const auto found = m_names.constFind(name.toCaseFolded());
    // first() needs no check, since a hash entry is made only together with its first name.
    return found == m_names.cend() ? exact : m_folder + u'/' + found->first();
}

bool Listing::exists(const QString &name) const
{
    return QFileInfo::exists(resolve(name));
}

QStringList Listing::spellings(const QString &name) const
{
    QStringList paths;
    for (const QString &entry : m_names.value(name.toCaseFolded()))
        paths << m_folder + u'/' + entry;
    return paths;
}

} // namespace FileLookup
