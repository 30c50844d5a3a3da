#pragma once
// Reads a table file back with another dBase reader (python3-dbfread): every
// row, in file order, as its chosen fields joined by "|" (numbers as Python
// prints them, text without trailing blanks); the rows not deleted, or with
// DbfDeletedRows the rows marked deleted. A field is found by the ten
// characters a dBase file keeps of its name.

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

enum DbfReadBackRows { DbfLiveRows, DbfDeletedRows };

inline QStringList DbfReadBack(const QString &path, const QStringList &fields, DbfReadBackRows which = DbfLiveRows)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"),
            QStringLiteral(
                "import sys, dbfread\n"
                "fields = sys.argv[2].split(',')\n"
                "table = dbfread.DBF(sys.argv[1], char_decode_errors='strict')\n"
                "for r in (table.deleted if sys.argv[3] == 'deleted' else table):\n"
                "    print('|'.join(str(r[f[:10]] if r[f[:10]] is not None else '').rstrip() for f in fields))\n"),
            path, fields.join(u','), which == DbfDeletedRows ? QStringLiteral("deleted") : QStringLiteral("live") });
    EXPECT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    QStringList rows = QString::fromLatin1(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    return rows;
}
