#pragma once
// Copy2File: one file of the backup and restore copied so that the live
// file it replaces is never lost and never left half written. The copy is
// written beside the target under a temporary name, flushed to disk and
// compared with its source (size and every byte); a dBase table (.DBF) must
// also open in the engine with its header, record count and record length
// agreeing with the file's size. Only then does a rename put it in place of
// the target. A failure removes the temporary file, leaves the target as it
// was and shows the message of the step that failed. A source table the
// engine cannot read is refused as unreadable, so that a damaged backup
// never replaces a good table.
//
// The checks, in order: a source that is its own target, in any spelling
// ("Similar source and target selection!"); an existing target, found in
// any case and replaced under its own spelling (the exclamation sound and
// "Continue to overwrite?"; No stops the batch), and where the folder holds
// its name in several spellings, the one the station opens replaced and the
// others removed after it; the source unreadable ("Unable to open
// for read!"); too little free space for the whole copy beside the target
// ("Disk full!", for every file since the old target stays until the
// rename); the copy not written whole ("Unable to open for write!"); the
// source changed while it was copied, which another program writing a table
// does ("File changed while copying!", after the copy was made three times).

#include <QString>

#include <functional>

class QWidget;

class BackupCopier
{
public:
    // Bytes free for a new file in a folder; the station asks the file system.
    using FreeSpace = std::function<qint64(const QString &folder)>;
    // The gauge: position and maximum, in bytes.
    using Progress = std::function<void(qint64 position, qint64 maximum)>;

    static constexpr int BlockSize = 2048;

    explicit BackupCopier(QWidget *owner = nullptr);

    void setFreeSpace(FreeSpace freeSpace) { m_freeSpace = std::move(freeSpace); }
    void setProgress(Progress progress) { m_progress = std::move(progress); }

    // Copies source to target. stop is the batch's stop flag: the overwrite
    // question for an existing target is asked only while it is clear, and
    // No to it sets it, which ends the batch. True when the target now holds
    // the source's bytes and no other spelling of its name is left.
    bool Copy2File(const QString &source, const QString &target, bool &stop);

    // The temporary name beside a target.
    static QString TemporaryPath(const QString &target);
    // Whether the file is a dBase table the engine reads whole: a header it
    // accepts and a record count (deleted rows included) and length that fit
    // the file's size.
    static bool TableReadable(const QString &path);

private:
    void error(const QString &message);
    // written: the digest of the bytes written.
    bool writeCopy(
        const QString &source, const QString &temporary, const QString &target, qint64 size, QByteArray &written);

    QWidget *m_owner;
    FreeSpace m_freeSpace;
    Progress m_progress;
};

// The target path of a file: the folder, a separator unless it ends with
// one, and the name.
QString CopyPath(const QString &folder, const QString &fileName);

// The spelling by which the station opens a file of that name: one of its
// tables as its definition spells it ("Kx7" and the name in capitals), a day
// file in capitals; any other name as it is.
QString StationSpelling(const QString &fileName);
