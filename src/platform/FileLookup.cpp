#include "platform/FileLookup.h"

#include <QDir>
#include <QFileInfo>

namespace FileLookup {

QString resolve(const QString &base, const QString &relative)
{
    QString path = base;
    const QStringList parts = QString(relative).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QString exact = path.isEmpty() ? part : path + u'/' + part;
        if (QFileInfo::exists(exact) || !QFileInfo(path.isEmpty() ? QStringLiteral(".") : path).isDir()) {
            path = exact;
            continue;
        }
        const QStringList matches = spellings(path, part);
        const QString found = matches.isEmpty() ? QString() : QFileInfo(matches.first()).fileName();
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
    for (const QString &entry : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            found << dir.filePath(entry);
    return found;
}

} // namespace FileLookup
