#include "dbase/DbfMaintenance.h"

#include "dbase/DbfError.h"
#include "dbase/DbfFile.h"
#include "dbase/DbfTable.h"

#include <QDate>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace DbfMaintenance {

namespace {

// Offsets in the header of a dBase III/IV file.
constexpr int kHeaderFixedSize = 32;
constexpr int kUpdateDateOffset = 1; // year - 1900, month, day
constexpr int kRecordCountOffset = 4;
constexpr int kHeaderLengthOffset = 8;
constexpr int kRecordLengthOffset = 10;
constexpr char kEndMarker = 0x1A;

// Writes the table again with only the rows of keep (record numbers from 1,
// in file order), into a file beside it that then takes its place while the
// table, open exclusively, keeps every other handle and program out.
void rewrite(DbfTable &table, const std::vector<int> &keep, const Progress &progress)
{
    const QString path = table.filePath();
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        throw DbfError(DbfError::ReadFailed, path, QStringLiteral("cannot read the table: %1").arg(in.errorString()));
    QByteArray header = in.read(kHeaderFixedSize);
    if (header.size() < kHeaderFixedSize)
        throw DbfError(DbfError::ReadFailed, path, QStringLiteral("the header could not be read"));
    const int headerLength = qFromLittleEndian<quint16>(header.constData() + kHeaderLengthOffset);
    const int recordLength = qFromLittleEndian<quint16>(header.constData() + kRecordLengthOffset);
    if (headerLength <= kHeaderFixedSize || recordLength < 1)
        throw DbfError(DbfError::NotDbfFile, path, QStringLiteral("the header is damaged"));
    in.seek(0);
    header = in.read(headerLength);
    if (header.size() != headerLength)
        throw DbfError(DbfError::ReadFailed, path, QStringLiteral("the header could not be read"));
    qToLittleEndian<quint32>(quint32(keep.size()), header.data() + kRecordCountOffset);
    const QDate today = QDate::currentDate();
    header[kUpdateDateOffset] = char(qBound(0, today.year() - 1900, 255));
    header[kUpdateDateOffset + 1] = char(today.month());
    header[kUpdateDateOffset + 2] = char(today.day());

    // One name per table, which only the program that has the table
    // exclusively writes: what a rewrite killed midway left there is taken
    // away by the next one (removed, not written over: another user of the
    // station's group may have left it).
    // It has the table's group and mode from its first byte: the table
    // (open exclusively) is the file the path names.
    const QString copy = path + QStringLiteral(".new");
    QFile::remove(copy);
    struct stat access;
    if (::stat(QFile::encodeName(path).constData(), &access) != 0)
        throw DbfError(DbfError::ReadFailed, path,
            QStringLiteral("cannot read the table: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    const int fd = DbfFile::createReplacement(QFile::encodeName(copy), &access);
    QFile out;
    // Unbuffered: every write is checked as it is made, none is left to a
    // last flush that could fail unnoticed.
    if (fd < 0 || !out.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        const QString reason = fd < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : out.errorString();
        if (fd >= 0) {
            ::close(fd);
            QFile::remove(copy);
        }
        throw DbfError(DbfError::CreateFailed, path,
            QStringLiteral("cannot write the new table beside the old one: %1").arg(reason));
    }
    // Whatever stops the rewrite (a failure, the progress callback) takes the
    // new file away.
    struct Discard
    {
        QFile &file;
        const QString &name;
        bool kept = false;
        ~Discard()
        {
            if (!kept) {
                file.close();
                QFile::remove(name);
            }
        }
    } discard { out, copy };
    // The reason is the system's, taken right after the call that failed.
    const auto failedWrite = [&] {
        const int error = errno;
        return DbfError(DbfError::WriteFailed, path,
            QStringLiteral("the new table could not be written (%1); the table is as it was")
                .arg(error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : out.errorString()));
    };
    errno = 0;
    if (out.write(header) != header.size())
        throw failedWrite();

    // Rows go out in chunks of about 64 KB, each write checked.
    constexpr qsizetype kChunk = 64 * 1024;
    QByteArray chunk;
    const auto writeChunk = [&] {
        errno = 0;
        if (out.write(chunk) != chunk.size())
            throw failedWrite();
        chunk.clear();
    };
    const int total = int(keep.size());
    QByteArray record;
    for (int i = 0; i < total; ++i) {
        if (!in.seek(qint64(headerLength) + qint64(keep[i] - 1) * recordLength))
            throw DbfError(DbfError::ReadFailed, path, QStringLiteral("row %1 could not be read").arg(keep[i]));
        record = in.read(recordLength);
        if (record.size() != recordLength)
            throw DbfError(DbfError::ReadFailed, path, QStringLiteral("row %1 could not be read").arg(keep[i]));
        chunk.append(record);
        if (chunk.size() >= kChunk)
            writeChunk();
        if (progress)
            progress(i + 1, total);
    }
    chunk.append(kEndMarker);
    writeChunk();
    errno = 0;
    out.close();
    if (out.error() != QFileDevice::NoError)
        throw failedWrite();
    in.close();
    table.replaceFile(copy);
    discard.kept = true;
}

} // namespace

bool createTable(const QString &path, const DbfFieldDefs &fields, const DbfIndexDefs &indexes,
    DbfTable::CreateMode mode, const CodePage::Page &codePage)
{
    checkIndexDefs(fields, indexes, path);
    return DbfTable::create(path, fields, mode, DbfFieldNames::Station, codePage);
}

void checkIndexDefs(const DbfFieldDefs &fields, const DbfIndexDefs &indexes, const QString &fileName)
{
    for (qsizetype i = 0; i < indexes.size(); ++i) {
        const DbfIndexDef &index = indexes.at(i);
        if (index.tagName.trimmed().isEmpty())
            throw DbfError(
                DbfError::BadIndexDef, fileName, QStringLiteral("index on %1 has no tag name").arg(index.fieldName));
        const bool hasField = std::any_of(
            fields.cbegin(), fields.cend(), [&](const DbfFieldDef &f) { return f.matches(index.fieldName); });
        if (index.fieldName.isEmpty() || !hasField)
            throw DbfError(DbfError::BadIndexDef, fileName,
                QStringLiteral("index %1: the table has no field \"%2\"").arg(index.tagName, index.fieldName));
        for (qsizetype j = 0; j < i; ++j) {
            if (indexes.at(j).tagName.compare(index.tagName, Qt::CaseInsensitive) == 0)
                throw DbfError(
                    DbfError::BadIndexDef, fileName, QStringLiteral("index %1 is declared twice").arg(index.tagName));
        }
    }
}

void copyStructure(const QString &folder, const QString &fileName, const QString &destinationPath)
{
    DbfTable source;
    source.open(folder, fileName, {}, DbfTable::ReadOnly);
    DbfTable::create(
        destinationPath, source.fieldDefs(), DbfTable::ReplaceExisting, DbfFieldNames::Station, source.codePage());
}

void pack(const QString &folder, const QString &fileName, const Progress &progress)
{
    // The exclusive handle keeps every other handle and program out until the
    // new file is in place.
    DbfTable table;
    table.open(folder, fileName, {}, DbfTable::Exclusive);
    std::vector<int> keep;
    keep.reserve(table.recordCount());
    for (table.first(); !table.eof(); table.next())
        keep.push_back(table.recNo());
    rewrite(table, keep, progress);
}

void empty(const QString &folder, const QString &fileName)
{
    DbfTable table;
    table.open(folder, fileName, {}, DbfTable::Exclusive);
    rewrite(table, {}, {});
}

int regenerateIndexes(const QString &folder, const QString &fileName, const DbfIndexDefs &indexes)
{
    DbfTable table;
    table.open(folder, fileName, indexes, DbfTable::Exclusive);
    return table.recordCount();
}

} // namespace DbfMaintenance
