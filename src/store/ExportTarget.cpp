/*
 * Decides by folder and file name whether an export would overwrite a station table, and tells the
 * user when it refuses.
 */
#include "store/ExportTarget.h"

#include "store/MessageService.h"
#include "store/Station.h"
#include "store/TableStructures.h"
#include "store/Translate.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

bool sameFolder(const QString &a, const QString &b)
{
    // The canonical path resolves links but is empty for a folder that does not exist; then the
    // cleaned texts are compared instead.
    const QString left = QFileInfo(a).canonicalFilePath();
    return !left.isEmpty() ? left == QFileInfo(b).canonicalFilePath() : QDir::cleanPath(a) == QDir::cleanPath(b);
}

} // namespace

bool IsStationTableFile(const Station &station, const QString &path)
{
    const QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if (info.suffix().compare(QLatin1String("DBF"), Qt::CaseInsensitive) != 0)
        return false;
    const QString base = info.completeBaseName();
    static const QRegularExpression dayFile(
        QStringLiteral("^(TR|TK|TC)[0-9]{8}$"), QRegularExpression::CaseInsensitiveOption);
    // In LOGDATA the name alone decides: "tr20240131.dbf" is refused, while "TR2024.DBF" is
    // allowed.
    if (sameFolder(info.path(), station.filePath(QStringLiteral("LOGDATA"))))
        return dayFile.match(base).hasMatch();
    if (!sameFolder(info.path(), station.filePath(QStringLiteral("SYSDATA"))))
        return false;
    // The report work table has no fixed layout of its own; every other
    // table of the folder is known by its definition.
    if (base.compare(QLatin1String("Kx7REPORT"), Qt::CaseInsensitive) == 0)
        return true;
    // The definition found must bear this very name, so a looser match by the lookup does not
    // refuse the file.
    const TableDef *def = FindTableDef(base);
    return def && def->name.compare(base, Qt::CaseInsensitive) == 0;
}

QString ExportNotDone()
{
    return QStringLiteral("nothing was exported.");
}

bool ExportTargetRefused(const QString &path, QWidget *owner)
{
    const Station *station = Station::current();
    // Without a station there are no tables to protect, so the path is accepted.
    if (!station || !IsStationTableFile(*station, path))
        return false;
    ShowError(Translate(QStringLiteral("%1 is a table of the station;")).arg(QFileInfo(path).fileName()) + u' '
            + Translate(ExportNotDone()),
        owner);
    return true;
}
