#pragma once
// Day files for the transaction tool tests, written by the engine in a
// temporary folder, and the Python readers the tests compare with.

#include "dbase/DbfTable.h"
#include "logs/TransLogRecord.h"
#include "store/TableStructures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

#include <initializer_list>

// The record of the checks: 2005/09/15 08:00:01, "Ca" at bus 00, unit 03, reader 05.
inline TransLogRecord sampleRecord(const char *time = "08:00:01", const char *date = "2005/09/15")
{
    TransLogRecord r;
    r.DATE = QLatin1String(date);
    r.TIME = QLatin1String(time);
    r.TRANS_CODE = QStringLiteral("Ca");
    r.TRANS_DESC = QStringLiteral("Valid Card Entry");
    r.BUSNO = QStringLiteral("00");
    r.UNITNO = QStringLiteral("03");
    r.READERNO = QStringLiteral("05");
    r.CONTNAME = QStringLiteral("CTRL1");
    r.DRNAME = QStringLiteral("DOOR-A");
    r.CARDNO = QStringLiteral("0000000123");
    r.NAME = QStringLiteral("ALI");
    r.DEPT = QStringLiteral("IT");
    r.JOB = QStringLiteral("ENG");
    r.IFIELD = r.DATE + r.TIME + r.TRANS_CODE + r.BUSNO + r.UNITNO + r.READERNO;
    return r;
}

// folder/name (".DBF" included) as a day file holding records in that order
// (written without the unique index, so equal keys stay as given).
inline QString writeDayFile(const QString &folder, const QString &name, const QList<TransLogRecord> &records)
{
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name);
    DbfTable::create(path, TransLogTableDef(QStringLiteral("TR")).fields);
    DbfTable t;
    t.open(folder, name);
    for (const TransLogRecord &r : records) {
        t.append();
        r.write(t);
        t.post();
    }
    t.close();
    return path;
}

// Puts nameBytes (up to eleven, NUL-filled) in place of the stored name of a
// field of the table at path, as another program might have written it.
inline bool storeFieldName(const QString &path, const QByteArray &stored, const QByteArray &nameBytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    const qsizetype at = f.readAll().indexOf(stored.leftJustified(11, '\0'));
    return at > 0 && f.seek(at) && f.write(nameBytes.leftJustified(11, '\0')) == 11;
}

// A day file as another program may have left it: field stored under
// another name, so that the file has no field of that name.
inline QString writeDayFileWithout(
    const QString &folder, const QString &name, const QList<TransLogRecord> &records, const QByteArray &field)
{
    const QString path = writeDayFile(folder, name, records);
    storeFieldName(path, field, QByteArray("X_") + field.left(9));
    return path;
}

inline QList<TransLogRecord> readDayFile(const QString &path)
{
    const QFileInfo info(path);
    DbfTable t;
    t.open(info.absolutePath(), info.fileName());
    QList<TransLogRecord> out;
    for (t.first(); !t.eof(); t.next())
        out << TransLogRecord::read(t);
    return out;
}

// Runs python3 with the script and its arguments; standard output as text.
inline QString runPython(const QString &script, const QStringList &args = {})
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList { QStringLiteral("-c"), script } + args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}
