#pragma once
// The files a fixture run writes, compared byte for byte with the files the
// same run wrote when a list of their digests was taken: work on the table
// engine or on a pass that is to change no result then changes no byte
// either. A list holds lines "run file digest"; '#' starts a comment line.

#include "platform/FileLookup.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <gtest/gtest.h>

#include <map>

// The SHA-256 of a file; of a table (.DBF), the date of its last change
// (header bytes 1 to 3) left out, as that is the day the test runs, and so
// are the change counter and the row of the last change it names (bytes 16
// to 27), which tell the edits and deletions that made the rows, not the
// rows.
inline QString fileDigest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(missing)");
    QByteArray bytes = file.readAll();
    if (QFileInfo(path).suffix().toUpper() == QLatin1String("DBF"))
        for (const int i : { 1, 2, 3, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27 })
            if (i < bytes.size())
                bytes[i] = '\0';
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Each of the files of folder (found whatever the case of its name) against
// the run's line for it in the list at listPath. A file that differs prints
// the line to paste when the change is meant.
inline void expectSameFiles(
    const QString &listPath, const QString &run, const QString &folder, const QStringList &files)
{
    std::map<QString, QString> listed;
    QFile list(listPath);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly | QIODevice::Text)) << qPrintable(listPath);
    QTextStream in(&list);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!line.startsWith(QLatin1Char('#')) && f.size() == 3 && f[0] == run)
            listed[f[1]] = f[2];
    }
    for (const QString &file : files) {
        const QString digest = fileDigest(FileLookup::resolve(folder, file));
        EXPECT_EQ(digest, listed[file]) << qPrintable(QFileInfo(listPath).fileName()) << " line: " << qPrintable(run)
                                        << " " << qPrintable(file) << " " << qPrintable(digest);
    }
}
