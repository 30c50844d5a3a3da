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
        QDir dir(path.isEmpty() ? QStringLiteral(".") : path);
        QString found;
        const QStringList entries
            = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &entry : entries) {
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                found = entry;
                break;
            }
        }
        path = path.isEmpty() ? (found.isEmpty() ? part : found) : path + u'/' + (found.isEmpty() ? part : found);
    }
    return path;
}

bool exists(const QString &base, const QString &relative)
{
    return QFileInfo::exists(resolve(base, relative));
}

} // namespace FileLookup
