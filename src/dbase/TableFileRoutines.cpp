/*
 * Lists, names and removes table files whose names on disk may differ in case from those asked
 * for. Paths are cut into folder and name by splitPath; resolveFolder then finds the folder on
 * disk, and ListFiles and ExistingFileName look for the name inside it. The companion and backup
 * names are worked out from the text alone, without touching the disk. ShellDeleteFiles sends each
 * entry through ExistingFileName first, so a name in another case still finds its file.
 */
#include "dbase/TableFileRoutines.h"

#include "platform/FileLookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool endsWithDelimiter(const QString &path)
{
    return path.endsWith(u'/') || path.endsWith(u'\\');
}

// Folder part (with its delimiter, possibly empty) and name part of a path.
void splitPath(const QString &path, QString &folder, QString &name)
{
    // With no separator both searches give -1, so the folder comes out empty and the name is the
    // whole path. "SYSDATA/A.DBF" gives cut 7, hence "SYSDATA/" and "A.DBF".
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    folder = path.left(cut + 1);
    name = path.mid(cut + 1);
}

// The folder as it exists on disk (case-insensitive), "" for the current one.
QString resolveFolder(const QString &folder)
{
    if (folder.isEmpty())
        return folder;
    if (QFileInfo(folder).isDir())
        return folder;
    QString normal = folder;
    normal.replace(u'\\', u'/');
    if (normal.startsWith(u'/'))
        return QDir::cleanPath(FileLookup::resolve(QStringLiteral("/"), normal.mid(1))) + u'/';
    return FileLookup::resolve(QString(), normal) + u'/';
}

QString companion(const QString &tableFile, const QString &extension)
{
    QString folder, name;
    splitPath(tableFile, folder, name);
    // The dot is searched in the name part alone, so a dot in a folder name is not taken for the
    // start of an extension.
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = dot < 0 ? name : name.left(dot);
    return folder + base + extension;
}

QString freeTrashName(const QString &trash, const QString &name)
{
    QString candidate = trash + name;
    const qsizetype dot = name.lastIndexOf(u'.');
    // A name whose only dot comes first counts as having no extension: ".x" becomes ".x (2)".
    const QString base = dot <= 0 ? name : name.left(dot);
    const QString ext = dot <= 0 ? QString() : name.mid(dot);
    // exists() follows links and is false for a link whose target is gone, so isSymLink() is asked
    // too; otherwise such a name would count as free.
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = trash + base + QStringLiteral(" (%1)").arg(n) + ext;
    return candidate;
}

} // namespace

QString IncludePathDelimiter(const QString &path)
{
    if (path.isEmpty() || endsWithDelimiter(path))
        return path;
    return path + u'/';
}

void ListFiles(const QString &mask, QStringList &list, bool withPath)
{
    QString folder, pattern;
    splitPath(mask, folder, pattern);
    if (pattern.isEmpty())
        return;
    const QString found = resolveFolder(folder);
    // The "." serves the listing only. found stays empty, so names from the current folder get no
    // "./" before them.
    const QDir dir(found.isEmpty() ? QStringLiteral(".") : found);
    if (!dir.exists())
        return;
    // The name filter of QDir matches without regard to case unless told otherwise.
    const QStringList names
        = dir.entryList({ pattern }, QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        if (name.startsWith(u'.'))
            continue;
        list.append(withPath ? found + name : name);
    }
}

void SplitString(const QString &text, QChar delimiter, bool keepEmpty, QStringList &list)
{
    list.append(text.split(delimiter, keepEmpty ? Qt::KeepEmptyParts : Qt::SkipEmptyParts));
}

bool SameStringLists(const QStringList &a, const QStringList &b, bool ordered, bool caseSensitive)
{
    if (a.size() != b.size())
        return false;
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (ordered ? a.at(i).compare(b.at(i), cs) != 0 : !b.contains(a.at(i), cs))
            return false;
    }
    return true;
}

bool ListContainsText(const QString &text, const QStringList &list, bool caseSensitive)
{
    return list.contains(text, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

QString MemoFileName(const QString &tableFile)
{
    return tableFile.endsWith(QStringLiteral(".DBF"), Qt::CaseInsensitive)
        ? DBTFileName(tableFile)
        : companion(tableFile, QStringLiteral(".MB"));
}

QString DBTFileName(const QString &tableFile)
{
    return companion(tableFile, QStringLiteral(".DBT"));
}

QString MDXFileName(const QString &tableFile)
{
    return companion(tableFile, QStringLiteral(".MDX"));
}

QString BackupFileName(const QString &tableFile)
{
    QString folder, name;
    splitPath(tableFile, folder, name);
    const qsizetype firstDot = name.indexOf(u'.');
    const qsizetype lastDot = name.lastIndexOf(u'.');
    // "A.B.DBF" gives the head "A." and the extension ".DBF", so "OldA..DBF". Without a dot the
    // name is just cut: "ABCDEFGH" gives "OldABCDE".
    const QString head = firstDot < 0 ? name : name.left(firstDot + 1);
    const QString extension = lastDot < 0 ? QString() : name.mid(lastDot);
    return folder + QStringLiteral("Old") + head.left(5) + extension;
}

QString ExistingFileName(const QString &path)
{
    if (QFileInfo::exists(path))
        return path;
    QString folder, name;
    splitPath(path, folder, name);
    const QString found = resolveFolder(folder);
    const QDir dir(found.isEmpty() ? QStringLiteral(".") : found);
    // QDir::System makes Qt list links whose target is gone as well. The exists() test above
    // misses those, and ShellDeleteFiles needs their real names to remove them.
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return found + entry;
    }
    return found + name;
}

bool ShellDeleteFiles(const QStringList &files, bool toTrash, bool withDirectories, const QString &trashFolder)
{
    bool allGone = true;
    for (const QString &listed : files) {
        const QString path = ExistingFileName(listed);
        const QFileInfo info(path);
        // An entry that is not there makes the result false, but the loop goes on with the rest of
        // the list.
        if (!info.exists() && !info.isSymLink()) {
            allGone = false;
            continue;
        }
        // isDir() follows links, so a link to a folder needs withDirectories too.
        if (info.isDir() && !withDirectories) {
            allGone = false;
            continue;
        }
        if (toTrash) {
            // The default folder is worked out for each file, so a list that covers several
            // folders fills a TRASH in each of them.
            const QString trash = IncludePathDelimiter(
                trashFolder.isEmpty() ? info.absolutePath() + QStringLiteral("/TRASH") : trashFolder);
            if (!QDir().mkpath(trash) || !QDir().rename(path, freeTrashName(trash, info.fileName())))
                allGone = false;
        } else if (info.isDir() && !info.isSymLink()) {
            // A link to a folder does not come here but goes to QFile::remove, which deletes the
            // link and leaves the folder it points to.
            if (!QDir(path).removeRecursively())
                allGone = false;
        } else if (!QFile::remove(path)) {
            allGone = false;
        }
    }
    return allGone;
}
