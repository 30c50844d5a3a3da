#include "logs/BackupCopy.h"

#include "dbase/DbfError.h"
#include "dbase/DbfTable.h"
#include "platform/FileLookup.h"
#include "platform/FolderSync.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/SystemSound.h"
#include "store/TableStructures.h"
#include "store/Translate.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

#include <algorithm>
#include <cstdio>

#include <unistd.h>

namespace {

const QString kExclamation = QStringLiteral("SystemExclamation");

bool isTable(const QString &path)
{
    return path.endsWith(QStringLiteral(".DBF"), Qt::CaseInsensitive);
}

QString named(const char *message, const QString &path)
{
    return Translate(QLatin1String(message)) + QStringLiteral(" (") + path + u')';
}

quint32 le(const uchar *p, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

enum class CopyCheck {
    Same, // the copy holds the source's bytes
    SourceChanged, // the copy holds what was read, and the source is no longer that
    Damaged, // the copy does not hold what was read
};

// The copy read back: against the digest of what was written to it, and
// against the source as it is now.
CopyCheck checkCopy(const QString &source, const QString &copy, const QByteArray &written)
{
    QFile in(source);
    QFile out(copy);
    if (!out.open(QIODevice::ReadOnly))
        return CopyCheck::Damaged;
    bool same = in.open(QIODevice::ReadOnly) && in.size() == out.size();
    QCryptographicHash digest(QCryptographicHash::Sha256);
    while (!out.atEnd()) {
        const QByteArray block = out.read(64 * 1024);
        if (block.isEmpty())
            return CopyCheck::Damaged;
        digest.addData(block);
        same = same && in.read(block.size()) == block;
    }
    if (digest.result() != written)
        return CopyCheck::Damaged;
    return same && in.atEnd() ? CopyCheck::Same : CopyCheck::SourceChanged;
}

} // namespace

QString StationSpelling(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (info.suffix().compare(QLatin1String("DBF"), Qt::CaseInsensitive) != 0)
        return fileName;
    const QString base = info.completeBaseName();
    static const QRegularExpression dayFile(
        QStringLiteral("^(TR|TK|TC)[0-9]{8}$"), QRegularExpression::CaseInsensitiveOption);
    if (dayFile.match(base).hasMatch())
        return base.toUpper() + QStringLiteral(".DBF");
    if (const TableDef *def = FindTableDef(base); def && def->name.compare(base, Qt::CaseInsensitive) == 0)
        return def->name + QStringLiteral(".DBF");
    return fileName;
}

QString CopyPath(const QString &folder, const QString &fileName)
{
    return folder.endsWith(u'/') ? folder + fileName : folder + u'/' + fileName;
}

BackupCopier::BackupCopier(QWidget *owner)
    : m_owner(owner)
    , m_freeSpace([](const QString &folder) { return QStorageInfo(folder).bytesAvailable(); })
{ }

QString BackupCopier::TemporaryPath(const QString &target)
{
    const QFileInfo info(target);
    return CopyPath(info.path(), QStringLiteral(".~") + info.fileName() + QStringLiteral(".tmp"));
}

bool BackupCopier::TableReadable(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(12);
    if (header.size() < 12)
        return false;
    const auto *h = reinterpret_cast<const uchar *>(header.constData());
    const qint64 count = le(h + 4, 4);
    const qint64 headerLength = le(h + 8, 2);
    const qint64 recordLength = le(h + 10, 2);
    // A table cut short holds fewer whole records than its header counts.
    // The count takes in the deleted rows, which stay in the file until a
    // pack: the file's size is what tells.
    if (recordLength < 1 || file.size() < headerLength + count * recordLength)
        return false;
    file.close();
    try {
        const QFileInfo info(path);
        DbfTable table;
        table.open(info.path(), info.fileName(), {}, DbfTable::ReadOnly);
        return true;
    } catch (const DbfError &) {
        return false;
    }
}

void BackupCopier::error(const QString &message)
{
    ShowMessageBox(ProductName(), { QStringLiteral("Error :"), message }, 1, m_owner);
}

bool BackupCopier::Copy2File(const QString &source, const QString &targetAsGiven, bool &stop)
{
    // The station finds its files in any case: a target spelt otherwise is
    // the file to ask about and replace, so that no second table of the same
    // name is left beside it. Where the folder holds the name in several
    // spellings (one file on Windows), the one replaced is the one the
    // station opens by its own spelling, and the others go once it is in
    // place, so that none of them shadows it.
    const QFileInfo given(targetAsGiven);
    const QStringList spellings = FileLookup::spellings(given.path(), given.fileName());
    const QString target
        = spellings.isEmpty() ? targetAsGiven : FileLookup::resolve(given.path(), StationSpelling(given.fileName()));
    const QString sourcePath = QDir::cleanPath(QFileInfo(source).absoluteFilePath());
    const auto isSource = [&sourcePath](const QString &path) {
        const QString cleaned = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        return cleaned == sourcePath
            || (QFileInfo::exists(cleaned)
                && QFileInfo(sourcePath).canonicalFilePath() == QFileInfo(cleaned).canonicalFilePath());
    };
    if (isSource(target) || std::any_of(spellings.begin(), spellings.end(), isSource)) {
        error(QStringLiteral("Similar source and target selection!"));
        return false;
    }
    if (QFileInfo::exists(target) && !stop) {
        PlaySystemSound(kExclamation);
        if (AskYesNo(ProductName(),
                { named("Target file already existed!", source), QStringLiteral("Continue to overwrite?") }, 3, m_owner)
            != mrYes) {
            stop = true;
            return false;
        }
    }
    if (m_progress)
        m_progress(0, 0);

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly) || (isTable(source) && !TableReadable(source))) {
        error(named("Unable to open for read!", source));
        return false;
    }
    const qint64 size = in.size();
    in.close();
    const QString folder = QFileInfo(target).absolutePath();
    if (m_freeSpace && m_freeSpace(folder) < size) {
        error(QStringLiteral("Disk full!"));
        return false;
    }

    const QString temporary = TemporaryPath(target);
    // Another program may write a table while it is copied (the transaction
    // storage of another station on today's file): the copy is made again a
    // few times, and then the operator is told that the file changed.
    constexpr int kTries = 3;
    for (int tried = 1;; ++tried) {
        QByteArray written;
        if (!writeCopy(source, temporary, target, tried == 1 ? size : QFileInfo(source).size(), written)) {
            QFile::remove(temporary);
            return false;
        }
        // Only a copy that reads back as its source replaces the target.
        const CopyCheck check = checkCopy(source, temporary, written);
        if (check == CopyCheck::Same && (!isTable(target) || TableReadable(temporary)))
            break;
        QFile::remove(temporary);
        if (check != CopyCheck::SourceChanged) {
            error(named("Unable to open for write!", target));
            return false;
        }
        if (tried == kTries) {
            error(named("File changed while copying!", source));
            return false;
        }
    }
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(temporary);
        error(named("Unable to open for write!", target));
        return false;
    }
    // The new name reaches the disk with its folder: a power cut now must not
    // bring back the old file, or neither.
    FolderSync::sync(folder);
    bool shadowsRemoved = true;
    for (const QString &other : spellings) {
        if (QFileInfo(other).fileName() == QFileInfo(target).fileName() || QFile::remove(other))
            continue;
        shadowsRemoved = false;
        error(named("Unable to remove the other spelling of the file!", other));
    }
    if (spellings.size() > 1)
        FolderSync::sync(folder);
    if (m_progress)
        m_progress(size, size);
    return shadowsRemoved;
}

bool BackupCopier::writeCopy(
    const QString &source, const QString &temporary, const QString &target, qint64 size, QByteArray &written)
{
    QCryptographicHash digest(QCryptographicHash::Sha256);
    QFile in(source);
    QFile out(temporary);
    if (!in.open(QIODevice::ReadOnly)) {
        error(named("Unable to open for read!", source));
        return false;
    }
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        PlaySystemSound(kExclamation);
        error(named("Unable to open for write!", target));
        return false;
    }
    qint64 done = 0;
    const auto failed = [&] {
        error(named("Unable to open for write!", target));
        return false;
    };
    char block[BlockSize];
    for (;;) {
        const qint64 got = in.read(block, BlockSize);
        if (got < 0) {
            error(named("Unable to open for read!", source));
            return false;
        }
        if (got == 0)
            break;
        if (out.write(block, got) != got || !out.flush())
            return failed();
        digest.addData(QByteArrayView(block, got));
        done += got;
        if (m_progress)
            m_progress(done, size);
    }
    if (!out.flush() || ::fsync(out.handle()) != 0)
        return failed();
    out.close();
    written = digest.result();
    return out.error() == QFileDevice::NoError || failed();
}
