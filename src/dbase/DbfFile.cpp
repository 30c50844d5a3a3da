#include "dbase/DbfFile.h"

#include "dbase/DbfError.h"
#include "dbase/DbfIndex.h"
#include "dbase/DbfSync.h"
#include "platform/CodePage.h"
#include "platform/FileLookup.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>

#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

constexpr int kHeaderSize = 32;
constexpr int kDescriptorSize = 32;
constexpr char kFieldTerminator = 0x0D;
constexpr char kEndMarker = 0x1A;
constexpr quint8 kVersionDbase3 = 0x03;
constexpr int kLanguageByteOffset = 29;
constexpr int kMaxFields = 255;
constexpr int kStoredNameLength = 10;
// The header's bytes 16 to 27 are kept for programs that share a table
// (other dBase readers pass over them): the change counter, the row the
// change that moved it to its value changed (its number from 1; 0: none
// named) and that value again, which tells that the row is named for this
// value of the counter, not left there from an earlier one by a writer
// that moves the counter alone (DbfFile.h).
constexpr int kChangeCounterOffset = 16;
constexpr int kChangedRowOffset = 20;
constexpr int kChangedAtOffset = 24;
constexpr int kChangeEnd = 28;

std::mutex &registryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<std::pair<quint64, quint64>, DbfFile *> &registry()
{
    static std::map<std::pair<quint64, quint64>, DbfFile *> files;
    return files;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

struct CodePageNotices
{
    std::mutex mutex;
    DbfFile::UnknownCodePageNotice notice;
    QSet<QString> told;
};

CodePageNotices &codePageNotices()
{
    static CodePageNotices notices;
    return notices;
}

// The code page the language byte of the table at path names; the
// station's, told once per table, for a byte that names none known here.
const CodePage::Page *codePageOf(const QString &path, quint8 languageByte)
{
    if (const CodePage::Page *page = CodePage::Page::forLanguageByte(languageByte))
        return page;
    DbfFile::UnknownCodePageNotice notice;
    {
        CodePageNotices &n = codePageNotices();
        const std::lock_guard lock(n.mutex);
        const QString told = path + u'|' + QString::number(languageByte);
        if (n.notice && !n.told.contains(told)) {
            n.told.insert(told);
            notice = n.notice;
        }
    }
    if (notice)
        notice(path, languageByte);
    return &CodePage::Page::station();
}

constexpr off_t kAppendLockByte = DbfFile::kAppendLockByte;
constexpr off_t kOpenLockByte = DbfFile::kOpenLockByte;
// How long a program waits for another that holds what it needs (a cut
// takes a few writes, an append or a run of them a few more) before it gives
// up: past it the other is taken to be stopped or stuck.
std::atomic<qint64> otherProgramWaitMs { 5000 };

int otherProgramWaitSeconds()
{
    return int(qMax<qint64>(1, (otherProgramWaitMs.load() + 999) / 1000));
}

std::chrono::steady_clock::time_point otherProgramDeadline()
{
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(otherProgramWaitMs.load());
}

// The end of every wait for another program, or another handle of this one,
// that holds what a table needs past its bound: the holder is taken to be
// stopped or stuck, and the table is in use (nothing was written).
[[noreturn]] void waitedTooLong(const QString &path, const QString &holder)
{
    throw DbfError(
        DbfError::FileInUse, path, QStringLiteral("%1 for %2 s; try again").arg(holder).arg(otherProgramWaitSeconds()));
}

bool pastDeadline(std::chrono::steady_clock::time_point deadline)
{
    return std::chrono::steady_clock::now() >= deadline;
}

bool ofdLock(int fd, short type, off_t byte)
{
    struct flock lock;
    std::memset(&lock, 0, sizeof lock);
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

// A file system that keeps no such locks (a share mounted without them)
// cannot order the programs by them: the engine then goes on as one program
// would (README).
bool locksUnsupported(int error)
{
    return error == ENOLCK || error == EINVAL || error == EOPNOTSUPP || error == ENOSYS;
}

// Whether the path still names the file fd holds: another program may have
// renamed a new file over it (a pack, a rebuild) or moved it away since it
// was opened, and rows written to it then would be lost with it.
bool namesFile(const QByteArray &native, int fd)
{
    struct stat named;
    struct stat held;
    return ::stat(native.constData(), &named) == 0 && ::fstat(fd, &held) == 0 && named.st_dev == held.st_dev
        && named.st_ino == held.st_ino && held.st_nlink > 0;
}

// Gives the file at fd the group and mode of the file at from, which it is to
// replace: another station run by another user of the group writes it too,
// and a table kept from other users stays so. A group the program may not
// set is left as it is (the mode after the group, which may clear bits).
void takeAccessOf(int fd, int from)
{
    struct stat old;
    if (::fstat(from, &old) != 0)
        return;
    (void)::fchown(fd, uid_t(-1), old.st_gid);
    (void)::fchmod(fd, old.st_mode & 07777);
}

// Takes the lock of one of the bytes above, trying until the deadline (a
// wait without a bound would hang on a program that is stopped while it
// holds the byte), where the file system keeps such locks. Past the deadline
// the table is in use, held by holder; another failure raises failure.
void lockByteUntil(int fd, short type, off_t byte, std::chrono::steady_clock::time_point deadline, const QString &path,
    const QString &holder, DbfError::Code failure)
{
    // The others hold a byte for a few writes: tried again soon at first,
    // then less often.
    auto pause = std::chrono::microseconds(20);
    while (!ofdLock(fd, type, byte) && !locksUnsupported(errno)) {
        if (errno != EAGAIN && errno != EACCES)
            throw DbfError(failure, path, systemError(errno));
        if (pastDeadline(deadline))
            waitedTooLong(path, holder);
        std::this_thread::sleep_for(pause);
        pause = qMin(pause * 2, std::chrono::microseconds(2000));
    }
}

quint32 readLe32(const char *p)
{
    return quint32(quint8(p[0])) | quint32(quint8(p[1])) << 8 | quint32(quint8(p[2])) << 16
        | quint32(quint8(p[3])) << 24;
}

quint16 readLe16(const char *p)
{
    return quint16(quint8(p[0]) | quint8(p[1]) << 8);
}

void writeLe32(char *p, quint32 v)
{
    for (int i = 0; i < 4; ++i, v >>= 8)
        p[i] = char(v & 0xFF);
}

void writeLe16(char *p, quint16 v)
{
    p[0] = char(v & 0xFF);
    p[1] = char(v >> 8);
}

void currentDateBytes(char *out)
{
    const QDate today = QDate::currentDate();
    out[0] = char(qBound(0, today.year() - 1900, 255));
    out[1] = char(today.month());
    out[2] = char(today.day());
}

bool readAll(int fd, char *data, size_t size, off_t offset)
{
    while (size > 0) {
        const ssize_t n = ::pread(fd, data, size, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
        offset += n;
    }
    return true;
}

// Writes the pieces one after another from offset on, as one write where the
// system takes them whole. The pieces are consumed.
bool writeAllv(int fd, iovec *pieces, size_t count, off_t offset)
{
    size_t first = 0;
    while (first < count && pieces[first].iov_len == 0)
        ++first;
    while (first < count) {
        const int n = int(qMin<size_t>(count - first, IOV_MAX));
        const ssize_t written = ::pwritev(fd, pieces + first, n, offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        offset += written;
        for (size_t left = size_t(written); left > 0;) {
            iovec &piece = pieces[first];
            const size_t step = qMin(left, piece.iov_len);
            piece.iov_base = static_cast<char *>(piece.iov_base) + step;
            piece.iov_len -= step;
            left -= step;
            if (piece.iov_len == 0)
                ++first;
        }
        while (first < count && pieces[first].iov_len == 0)
            ++first;
    }
    return true;
}

bool writeAll(int fd, const char *data, size_t size, off_t offset)
{
    iovec piece { const_cast<char *>(data), size };
    return writeAllv(fd, &piece, 1, offset);
}

// Versions whose header and records are laid out as dBase III/IV lays them out:
// dBase III/IV/V with or without memo, FoxPro and Visual FoxPro.
bool isKnownVersion(quint8 version)
{
    return (version & 0x07) == 3 || version == 0x30 || version == 0x31 || version == 0x32 || version == 0xF5
        || version == 0xFB;
}

bool isKnownType(char type)
{
    return std::strchr("CNFDLMIO+", type) != nullptr && type != '\0';
}

// The bytes a field's name is stored as: the station's names as dBase keeps
// them, or a name as another table's reader read it, as it was.
QByteArray nameBytes(const DbfFieldDef &field, DbfFieldNames names)
{
    return names == DbfFieldNames::AsRead ? CodePage::encode(field.name) : field.storedName().toLatin1();
}

void validateFields(const QString &path, const DbfFieldDefs &fields, DbfFieldNames names)
{
    auto bad = [&](const QString &detail) { throw DbfError(DbfError::BadFieldDef, path, detail); };
    if (fields.isEmpty() || fields.size() > kMaxFields)
        bad(QStringLiteral("a table has 1 to %1 fields, not %2").arg(kMaxFields).arg(fields.size()));
    if (names == DbfFieldNames::AsRead) {
        // Stored as they are, they must read back as they are, each apart.
        QList<QByteArray> stored;
        QStringList given;
        for (const DbfFieldDef &f : fields) {
            stored << nameBytes(f, names);
            given << f.name;
        }
        const QStringList read = DbfFieldDef::readStoredNames(stored);
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (read[i].isEmpty() || read[i] != given[i])
                bad(QStringLiteral("field name \"%1\" would not read back as given").arg(given[i]));
            for (qsizetype j = 0; j < i; ++j)
                if (read[j].toUpper() == read[i].toUpper())
                    bad(QStringLiteral("fields %1 and %2 read as one name").arg(given[j], given[i]));
        }
    }
    QHash<QString, QString> stored;
    int recordLength = 1;
    for (const DbfFieldDef &f : fields) {
        if (names == DbfFieldNames::Station) {
            if (!DbfFieldDef::isDbaseName(f.name))
                bad(QStringLiteral("\"%1\" is not a dBase field name").arg(f.name));
            const QString key = f.storedName();
            if (stored.contains(key))
                bad(QStringLiteral("fields %1 and %2 are both stored as %3").arg(stored.value(key), f.name, key));
            stored.insert(key, f.name);
        }
        bool sizeOk = false;
        switch (f.type) {
        case DbfFieldDef::Character:
            sizeOk = f.width >= 1 && f.width <= 255 && f.decimals == 0;
            break;
        case DbfFieldDef::Numeric:
        case DbfFieldDef::Float:
            sizeOk = f.width >= 1 && f.width <= 20 && f.decimals >= 0 && f.decimals <= 15
                && (f.decimals == 0 || f.decimals <= f.width - 2);
            break;
        case DbfFieldDef::Date:
            sizeOk = f.width == 8 && f.decimals == 0;
            break;
        case DbfFieldDef::Logical:
            sizeOk = f.width == 1 && f.decimals == 0;
            break;
        default:
            bad(QStringLiteral("field %1: type %2 is read, not written").arg(f.name).arg(QChar(f.type)));
        }
        if (!sizeOk)
            bad(QStringLiteral("field %1: width %2.%3 does not suit type %4")
                    .arg(f.name)
                    .arg(f.width)
                    .arg(f.decimals)
                    .arg(QChar(f.type)));
        recordLength += f.width;
    }
    if (recordLength > 0xFFFF)
        bad(QStringLiteral("the record is %1 bytes long, more than a dBase record holds").arg(recordLength));
}

} // namespace

namespace {

std::atomic<DbfFile::WriteStepHook> writeStepHook { nullptr };

void writeStep(DbfFile::WriteStep step)
{
    if (const DbfFile::WriteStepHook hook = writeStepHook.load(std::memory_order_relaxed))
        hook(step);
}

} // namespace

void DbfFile::setWriteStepHook(WriteStepHook hook)
{
    writeStepHook.store(hook);
}

std::chrono::milliseconds DbfFile::otherProgramWait()
{
    return std::chrono::milliseconds(otherProgramWaitMs.load());
}

void DbfFile::setOtherProgramWait(std::chrono::milliseconds wait)
{
    otherProgramWaitMs.store(wait.count());
}

DbfFile::DbfFile(const QString &path, int fd, bool writable, bool exclusive)
    : m_path(path)
    , m_fd(fd)
    , m_writable(writable)
    , m_exclusive(exclusive)
    , m_unsynced(writable)
{ }

DbfFile::~DbfFile()
{
    ::close(m_fd); // releases the flock() lock
}

DbfFile *DbfFile::acquire(const QString &path, bool exclusive, bool writing)
{
    const QByteArray native = QFile::encodeName(path);
    const auto deadline = otherProgramDeadline();
    for (;;) {
        bool writable = true;
        int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
            writable = false;
            fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
        }
        if (fd < 0) {
            const int error = errno;
            if (error == ENOENT || error == ENOTDIR)
                throw DbfError(DbfError::FileNotFound, path, QStringLiteral("no such table file"));
            if (error == EISDIR)
                throw DbfError(DbfError::NotDbfFile, path, QStringLiteral("a folder, not a table file"));
            throw DbfError(DbfError::ReadFailed, path, systemError(error));
        }
        struct stat st;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            throw DbfError(DbfError::NotDbfFile, path, QStringLiteral("not a regular file"));
        }
        const std::pair<quint64, quint64> identity { quint64(st.st_dev), quint64(st.st_ino) };
        if (DbfFile *file = join(identity, path, exclusive)) {
            ::close(fd);
            return file;
        }
        // The lock of the open, its wait for another program's cut and the
        // load go without the registry: the opens and closes of the other
        // tables of this program go on meanwhile. A thread of this program
        // that opens the same file at once loads it too; the first to be
        // done keeps its load, the other joins it.
        DbfFile *file = nullptr;
        try {
            const bool cut = lockForOpen(fd, path, exclusive, writing && writable, deadline);
            // Replaced or moved between our open and our lock: the path is
            // opened again.
            if (!namesFile(native, fd)) {
                ::close(fd);
                fd = -1;
                if (pastDeadline(deadline))
                    waitedTooLong(
                        path, QStringLiteral("another program holds the table and has kept replacing its file"));
                continue;
            }
            file = new DbfFile(path, fd, writable, exclusive);
            fd = -1;
            file->m_identity = identity;
            // The cut goes to the disk with the next flush, as every write does.
            if (cut)
                file->m_unsynced.store(true, std::memory_order_release);
            file->load();
        } catch (...) {
            if (fd >= 0)
                ::close(fd);
            delete file;
            throw;
        }
        {
            std::lock_guard registryLock(registryMutex());
            if (registry().count(identity) == 0) {
                registry()[identity] = file;
                return file;
            }
        }
        delete file;
    }
}

DbfFile *DbfFile::join(const std::pair<quint64, quint64> &identity, const QString &path, bool exclusive)
{
    std::lock_guard registryLock(registryMutex());
    auto found = registry().find(identity);
    if (found == registry().end())
        return nullptr;
    DbfFile *file = found->second;
    if (exclusive || file->m_exclusive)
        throw DbfError(DbfError::FileInUse, path,
            file->m_exclusive ? QStringLiteral("the table is open exclusively")
                              : QStringLiteral("the table is open elsewhere; no exclusive access"));
    ++file->m_handles;
    return file;
}

bool DbfFile::lockForOpen(
    int fd, const QString &path, bool exclusive, bool writing, std::chrono::steady_clock::time_point deadline)
{
    // A shared writer that finds bytes past the counted rows cuts them when
    // no other program has the file open (then no append is on its way). It
    // holds the file to itself only for the cut, and the open byte meanwhile,
    // so that other opens wait for it instead of finding the file taken.
    const bool cut = writing && !exclusive && looseTail(fd) >= 0;
    lockByteUntil(fd, cut ? F_WRLCK : F_RDLCK, kOpenLockByte, deadline, path,
        QStringLiteral("another program holds the table while it cuts its loose end, and has not let go of it"),
        DbfError::ReadFailed);
    // Let go of once the open has its flock() lock, or has failed.
    const struct OpenByte
    {
        int fd;
        ~OpenByte() { ofdLock(fd, F_UNLCK, kOpenLockByte); }
    } openByte { fd };
    if (cut && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        const bool didCut = cutLooseTail(fd);
        // Down to the lock of a shared open: no other open of this engine
        // can take the file between, as each waits for the open byte.
        if (::flock(fd, LOCK_SH | LOCK_NB) == 0)
            return didCut;
    } else if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) {
        return false;
    }
    const int error = errno;
    if (error == EWOULDBLOCK)
        throw DbfError(DbfError::FileInUse, path,
            exclusive ? QStringLiteral("another program has the table open")
                      : QStringLiteral("another program has the table open exclusively"));
    throw DbfError(DbfError::ReadFailed, path, systemError(error));
}

void DbfFile::release(DbfFile *file)
{
    if (!file)
        return;
    std::lock_guard registryLock(registryMutex());
    if (--file->m_handles > 0)
        return;
    registry().erase(file->m_identity);
    delete file;
}

void DbfFile::load()
{
    auto notDbf = [&](const QString &detail) { throw DbfError(DbfError::NotDbfFile, m_path, detail); };
    // The header before the size: another program appends a row before it
    // counts it, so the size taken after the count holds every counted row
    // (taken before, it may lack the rows counted meanwhile, and the table
    // would look cut short).
    char header[kHeaderSize];
    struct stat st;
    if (!readAll(m_fd, header, kHeaderSize, 0))
        notDbf(QStringLiteral("too short for a dBase table"));
    if (::fstat(m_fd, &st) != 0)
        throw DbfError(DbfError::ReadFailed, m_path, systemError(errno));
    const qint64 fileSize = st.st_size;
    if (fileSize < kHeaderSize + kDescriptorSize + 1)
        notDbf(QStringLiteral("too short for a dBase table"));
    const quint8 version = quint8(header[0]);
    if (!isKnownVersion(version))
        notDbf(QStringLiteral("version byte 0x%1 is not a dBase III/IV table").arg(version, 2, 16, QLatin1Char('0')));
    const quint32 headerCount = readLe32(header + 4);
    m_headerLength = readLe16(header + 8);
    m_recordLength = readLe16(header + 10);
    std::memcpy(m_headerDate, header + 1, 3);
    // Read with the count, before any row: a change another program makes
    // after this is told by the counter at this program's next write.
    m_changes = readLe32(header + kChangeCounterOffset);
    m_codePage = codePageOf(m_path, quint8(header[kLanguageByteOffset]));
    if (m_headerLength < kHeaderSize + kDescriptorSize + 1 || m_headerLength > fileSize || m_recordLength < 2)
        notDbf(QStringLiteral("damaged header"));

    std::vector<char> descriptors(size_t(m_headerLength - kHeaderSize));
    if (!readAll(m_fd, descriptors.data(), descriptors.size(), kHeaderSize))
        throw DbfError(DbfError::ReadFailed, m_path, systemError(errno));
    std::vector<const char *> found;
    QList<QByteArray> storedNames;
    for (size_t pos = 0; pos < descriptors.size() && descriptors[pos] != kFieldTerminator; pos += kDescriptorSize) {
        if (pos + kDescriptorSize > descriptors.size())
            notDbf(QStringLiteral("field descriptors run past the header"));
        found.push_back(descriptors.data() + pos);
        storedNames << QByteArray(found.back(), kStoredNameLength + 1);
    }
    const QStringList names = DbfFieldDef::readStoredNames(storedNames);
    int offset = 1;
    for (const char *d : found) {
        DbfFieldDef f;
        f.name = names[m_fields.size()];
        // A name no lookup could find, or one another field answers to as
        // well, would have readers of the table disagree about its fields.
        if (f.name.isEmpty())
            notDbf(QStringLiteral("field %1 has no name").arg(m_fields.size() + 1));
        if (const auto same = m_fieldsByName.constFind(f.name.toUpper()); same != m_fieldsByName.constEnd())
            notDbf(QStringLiteral("fields %1 and %2 are both named %3")
                       .arg(QString::number(same.value() + 1), QString::number(m_fields.size() + 1), same.key()));
        f.type = DbfFieldDef::Type(d[11]);
        f.width = quint8(d[16]);
        f.decimals = quint8(d[17]);
        if (f.type == DbfFieldDef::Character) {
            // Clipper and FoxPro keep the high byte of a long text's width here.
            f.width |= f.decimals << 8;
            f.decimals = 0;
        }
        // A width that does not suit the type (a date 2 wide, in a foreign or
        // damaged table) would have every value of the field read and written
        // at the type's own width, past the field.
        if (f.width == 0 || !isKnownType(d[11])
            || ((f.type == DbfFieldDef::Integer || f.type == DbfFieldDef::AutoIncrement) && f.width != 4)
            || (f.type == DbfFieldDef::Double && f.width != 8) || (f.type == DbfFieldDef::Date && f.width != 8)
            || (f.type == DbfFieldDef::Logical && f.width != 1))
            notDbf(QStringLiteral("field %1 (%2) has type %3 width %4, which this engine does not read")
                       .arg(QString::number(m_fields.size() + 1), f.name, QString(QChar(QLatin1Char(d[11]))),
                           QString::number(f.width)));
        m_fieldsByName.insert(f.name.toUpper(), int(m_fields.size()));
        m_fields.append(f);
        m_offsets.push_back(offset);
        offset += f.width;
    }
    if (m_fields.isEmpty())
        notDbf(QStringLiteral("no fields"));
    if (offset != m_recordLength)
        notDbf(QStringLiteral("the fields fill %1 bytes of a %2-byte record").arg(offset).arg(m_recordLength));

    // The header's count is the table; a file cut short (a write that never
    // finished) holds only the records that are complete.
    const quint64 complete = quint64(fileSize - m_headerLength) / quint64(m_recordLength);
    m_count = quint32(qMin<quint64>(headerCount, complete));
    m_headerCount = headerCount;
    // An exclusive open has the file to itself all along: it cuts here.
    if (m_exclusive && m_writable && cutLooseTail(m_fd))
        m_unsynced.store(true, std::memory_order_release);
    m_blockRows = quint32(qMax(1, kBlockBytes / m_recordLength));
    m_keptLimit = size_t(qMax<qint64>(1, kKeptBytes / (qint64(m_blockRows) * m_recordLength)));
    // Only the deleted flags are kept: the rows are read again as they are
    // asked for.
    const quint32 rows = m_count;
    m_count = 0;
    m_live.reserve(rows);
    scanRows(0, rows, [this](quint32 recno, const char *row) { admitRow(recno, row); });
    m_count = rows;
    m_written = m_count;
    // An exclusive file writes its appended rows in runs of about this size.
    constexpr int kRunBytes = 256 * 1024;
    m_runRows = m_exclusive && m_writable ? quint32(qMax(1, kRunBytes / m_recordLength)) : 1;
}

qint64 DbfFile::looseTail(int fd)
{
    char header[12];
    struct stat st;
    if (!readAll(fd, header, sizeof header, 0) || ::fstat(fd, &st) != 0)
        return -1;
    const int headerLength = readLe16(header + 8);
    const int recordLength = readLe16(header + 10);
    if (headerLength < kHeaderSize + kDescriptorSize + 1 || recordLength < 2)
        return -1;
    const qint64 end = qint64(headerLength) + qint64(readLe32(header + 4)) * recordLength;
    if (st.st_size < end)
        return -1; // a counted row cut short: nothing is cut of it
    char marker = 0;
    if (st.st_size == end + 1 && readAll(fd, &marker, 1, end) && marker == kEndMarker)
        return -1;
    return end;
}

bool DbfFile::cutLooseTail(int fd)
{
    // A killed append leaves the rows it wrote (whole or in part) after the
    // counted ones, the count not yet raised, and sometimes no end marker.
    // Readers that go by the marker or by the file's size would take them
    // for rows; here they are cut, as a failed append cuts its own. The
    // header is read again, under the lock that keeps every other writer
    // out. A row the header counts is never cut, even one cut short. A file
    // that cannot take the marker keeps its tail: the engine reads by the
    // count all the same.
    const qint64 end = looseTail(fd);
    const char marker = kEndMarker;
    if (end < 0 || !writeAll(fd, &marker, 1, end))
        return false;
    (void)::ftruncate(fd, end + 1);
    return true;
}

int DbfFile::findField(const QString &name) const
{
    // Callers name fields as they are stored nearly always: that costs one
    // hash look-up and no copy of the name.
    const auto stored = m_fieldsByName.constFind(name);
    if (stored != m_fieldsByName.constEnd())
        return stored.value();
    std::lock_guard lock(m_lookupMutex);
    const auto known = m_lookups.constFind(name);
    if (known != m_lookups.constEnd())
        return known.value();
    int found = m_fieldsByName.value(name.toUpper(), -1);
    for (int i = 0; found < 0 && i < m_fields.size(); ++i)
        if (m_fields[i].matches(name))
            found = i;
    m_lookups.insert(name, found);
    return found;
}

DbfIndex *DbfFile::index(const DbfIndexDef &def)
{
    for (const auto &existing : m_indexes) {
        if (existing->def().tagName.compare(def.tagName, Qt::CaseInsensitive) != 0)
            continue;
        if (existing->def().unique == def.unique && fields()[existing->fieldNumber()].matches(def.fieldName))
            return existing.get();
        throw DbfError(DbfError::BadIndexDef, m_path,
            QStringLiteral("tag %1 is already declared on %2%3")
                .arg(def.tagName, existing->def().fieldName,
                    existing->def().unique ? QStringLiteral(" (unique)") : QString()));
    }
    const int field = findField(def.fieldName);
    if (def.tagName.isEmpty() || field < 0)
        throw DbfError(DbfError::BadIndexDef, m_path,
            QStringLiteral("tag \"%1\": the table has no field \"%2\"").arg(def.tagName, def.fieldName));
    auto index = std::make_unique<DbfIndex>(def, field, fields()[field], m_offsets[field]);
    index->build(
        m_count, [this](quint32 r) { return record(r); }, [](const char *record) { return record[0] == ' '; });
    m_indexes.push_back(std::move(index));
    return m_indexes.back().get();
}

DbfFile::FoundBy DbfFile::foundBy(quint32 recno, const DbfIndex *index) const
{
    FoundBy found { index, {} };
    if (index)
        found.key.assign(index->key(recno), index->key(recno) + index->keyWidth());
    return found;
}

bool DbfFile::stillFound(const char *row, const FoundBy &found) const
{
    return row[0] == ' ' && !(found.index && found.index->keyDiffers(found.key.data(), row));
}

const char *DbfFile::blockHolding(quint32 recno)
{
    const quint32 block = recno / m_blockRows;
    const quint32 row = recno - block * m_blockRows;
    if (block >= m_keptSlot.size())
        m_keptSlot.resize(size_t(block) + 1, -1);
    int slot = m_keptSlot[block];
    if (slot < 0 || row >= m_kept[size_t(slot)].rows) {
        // Read from the file: into a new place while there is room, else over
        // the block used longest ago. A read that fails leaves no block behind.
        m_lastBlock = kNoBlock;
        m_lastRows = 0;
        if (slot < 0 && m_kept.size() < m_keptLimit) {
            slot = int(m_kept.size());
            m_kept.emplace_back();
            m_kept.back().data = std::make_unique_for_overwrite<char[]>(size_t(m_blockRows) * m_recordLength);
            makeNewest(slot);
        } else if (slot < 0) {
            slot = m_oldest;
        }
        KeptBlock &kept = m_kept[size_t(slot)];
        if (m_keptSlot[kept.block] == slot)
            m_keptSlot[kept.block] = -1;
        kept.rows = 0;
        const quint32 first = block * m_blockRows;
        const quint32 rows = qMin(m_blockRows, m_written - first);
        errno = 0;
        if (!readAll(
                m_fd, kept.data.get(), size_t(rows) * m_recordLength, m_headerLength + off_t(first) * m_recordLength))
            throw DbfError(DbfError::ReadFailed, m_path,
                errno != 0 ? systemError(errno) : QStringLiteral("the file ends before row %1").arg(first + rows));
        kept.block = block;
        kept.rows = rows;
        m_keptSlot[block] = slot;
        // Another program may have deleted these rows or changed their keys
        // since this one read them: what the program reads, its walks and
        // look-ups see too. No other program writes an exclusive file.
        if (!m_exclusive)
            for (quint32 r = first; r < qMin<quint64>(first + rows, m_live.size()); ++r)
                takeIn(r, kept.data.get() + size_t(r - first) * m_recordLength);
    }
    KeptBlock &kept = m_kept[size_t(slot)];
    if (slot != m_newest) {
        unlinkKept(slot);
        makeNewest(slot);
    }
    m_lastBlock = block;
    m_lastFirst = block * m_blockRows;
    m_lastRows = kept.rows;
    m_lastData = kept.data.get();
    return m_lastData + size_t(row) * m_recordLength;
}

void DbfFile::unlinkKept(int slot)
{
    KeptBlock &kept = m_kept[size_t(slot)];
    (kept.older >= 0 ? m_kept[size_t(kept.older)].newer : m_oldest) = kept.newer;
    (kept.newer >= 0 ? m_kept[size_t(kept.newer)].older : m_newest) = kept.older;
    kept.newer = kept.older = -1;
}

void DbfFile::makeNewest(int slot)
{
    KeptBlock &kept = m_kept[size_t(slot)];
    kept.older = m_newest;
    kept.newer = -1;
    if (m_newest >= 0)
        m_kept[size_t(m_newest)].newer = slot;
    m_newest = slot;
    if (m_oldest < 0)
        m_oldest = slot;
}

void DbfFile::keep(quint32 recno, const char *record)
{
    const quint32 block = recno / m_blockRows;
    if (block >= m_keptSlot.size() || m_keptSlot[block] < 0)
        return;
    KeptBlock &kept = m_kept[size_t(m_keptSlot[block])];
    const quint32 row = recno - block * m_blockRows;
    // A row past the end of what was read is read with the rest when asked.
    if (row > kept.rows)
        return;
    std::memcpy(kept.data.get() + size_t(row) * m_recordLength, record, m_recordLength);
    if (row == kept.rows)
        ++kept.rows;
    if (block == m_lastBlock)
        m_lastRows = kept.rows;
}

void DbfFile::keepPending(quint32 written)
{
    for (quint32 r = m_written; r < m_count; ++r)
        keep(r, m_pending.data() + size_t(r - m_written) * m_recordLength);
    m_pending.clear();
    m_written = written;
}

void DbfFile::todayBytes(char *out)
{
    // The date of the header changes at most once a day; asking the clock's
    // time zone for every row would cost more than writing the row.
    const qint64 minute = qint64(::time(nullptr)) / 60;
    if (minute != m_todayMinute) {
        currentDateBytes(m_today);
        m_todayMinute = minute;
    }
    std::memcpy(out, m_today, 3);
}

void DbfFile::checkWritable() const
{
    if (!m_writable)
        throw DbfError(DbfError::ReadOnly, m_path, QStringLiteral("the file may not be written"));
}

void DbfFile::writeFailed(qint64 appendOffset, int error)
{
    // Part of the write may have reached the file, and the repair below does.
    m_unsynced.store(true, std::memory_order_release);
    if (appendOffset >= 0) {
        // Put the end marker back where it was and drop what was half written,
        // so that readers which go by the marker see the table as before.
        const char marker = kEndMarker;
        if (writeAll(m_fd, &marker, 1, appendOffset))
            (void)::ftruncate(m_fd, appendOffset + 1);
    }
    throw DbfError(DbfError::WriteFailed, m_path, systemError(error));
}

void DbfFile::beginWrite(std::unique_lock<std::mutex> &state, const void *owner)
{
    if (m_writer == owner) {
        ++m_writeDepth;
        return;
    }
    checkWritable();
    // Another handle of this program writing the file (a run of its posts)
    // is waited for as long as another program would be.
    const auto deadline = otherProgramDeadline();
    if (!m_writerGone.wait_until(state, deadline, [this] { return m_writer == nullptr; }))
        waitedTooLong(m_path, QStringLiteral("another window or task of this program has been writing the table"));
    m_writer = owner;
    m_writeDepth = 1;
    if (m_exclusive)
        return;
    // The other program is waited for without the mutex: the readers of the
    // file in this program go on meanwhile, and its other writers wait above.
    state.unlock();
    try {
        lockByteUntil(m_fd, F_WRLCK, kAppendLockByte, deadline, m_path,
            QStringLiteral("another program holds the table and has not let go of it"), DbfError::WriteFailed);
    } catch (...) {
        state.lock();
        m_writer = nullptr;
        m_writeDepth = 0;
        m_writerGone.notify_all();
        throw;
    }
    state.lock();
    try {
        takeInOthersWrites();
    } catch (...) {
        endWrite();
        throw;
    }
}

void DbfFile::endWrite()
{
    if (--m_writeDepth > 0)
        return;
    if (!m_exclusive)
        ofdLock(m_fd, F_UNLCK, kAppendLockByte);
    m_writer = nullptr;
    m_writerGone.notify_all();
}

quint32 DbfFile::append(const char *record)
{
    checkWritable();
    // A shared file gets every row at once, where others may read it. An
    // exclusive one, which no one else reads until it is flushed or closed,
    // gathers its rows and writes them a run at a time.
    const bool written = m_count + 1 - m_written >= m_runRows;
    if (written) {
        // The rows and a fresh end marker first, the count after: a crash in
        // between leaves the old count, which still describes a whole table.
        // A failure leaves the file, the gathered rows and the new row as
        // they were.
        const qint64 offset = m_headerLength + qint64(m_written) * m_recordLength;
        std::vector<iovec> pieces;
        if (!m_pending.empty())
            pieces.push_back({ m_pending.data(), m_pending.size() });
        char marker = kEndMarker;
        pieces.push_back({ const_cast<char *>(record), size_t(m_recordLength) });
        pieces.push_back({ &marker, 1 });
        writeStep(WriteStep::Row);
        if (!writeAllv(m_fd, pieces.data(), pieces.size(), offset))
            writeFailed(offset, errno);
        writeStep(WriteStep::Header);
        writeCount(offset, m_count + 1);
        writeStep(WriteStep::Done);
        keepPending(m_count + 1);
    }

    const quint32 recno = m_count;
    if (written)
        keep(recno, record);
    else
        m_pending.insert(m_pending.end(), record, record + m_recordLength);
    ++m_count;
    admitRow(recno, record);
    m_version.fetch_add(1, std::memory_order_release);
    return recno;
}

void DbfFile::admitRow(quint32 recno, const char *row)
{
    const bool live = row[0] == ' ';
    m_live.push_back(live);
    if (live)
        ++m_liveCount;
    for (const auto &index : m_indexes) {
        index->setKey(recno, row);
        if (live)
            index->insert(recno);
    }
}

void DbfFile::takeIn(quint32 recno, const char *row)
{
    const bool wasLive = isLive(recno);
    const bool live = row[0] == ' ';
    bool changed = live != wasLive;
    for (const auto &index : m_indexes) {
        const bool moved = index->keyDiffers(index->key(recno), row);
        if (wasLive && (moved || !live))
            index->erase(recno);
        if (moved)
            index->setKey(recno, row);
        if (live && (moved || !wasLive))
            index->insert(recno);
        changed = changed || moved;
    }
    m_live[recno] = live;
    m_liveCount += int(live) - int(wasLive);
    if (changed)
        m_version.fetch_add(1, std::memory_order_release);
}

void DbfFile::takeInOthersWrites()
{
    char header[kChangeEnd];
    if (!readAll(m_fd, header, sizeof header, 0))
        throw DbfError(DbfError::ReadFailed, m_path, systemError(errno));
    const quint32 headerCount = readLe32(header + 4);
    const quint32 changes = readLe32(header + kChangeCounterOffset);
    const quint32 named = readLe32(header + kChangedRowOffset);
    if (changes == m_changes + 1 && readLe32(header + kChangedAtOffset) == changes && named > 0) {
        // One change since this program last knew the counter, and the
        // header names its row: that row alone is read again (a row past
        // the known ones comes in with the appended rows below).
        if (named <= m_count) {
            std::vector<char> row(static_cast<size_t>(m_recordLength));
            if (!readAll(m_fd, row.data(), row.size(), m_headerLength + off_t(named - 1) * m_recordLength))
                throw DbfError(DbfError::ReadFailed, m_path, systemError(errno));
            keep(named - 1, row.data());
            takeIn(named - 1, row.data());
        }
        m_changes = changes;
    } else if (changes != m_changes) {
        // Rows another program edited or deleted, more than one or not
        // named: every kept block is read again when asked, and the deleted
        // flags and keys are taken in from the file as it is. The counter is
        // taken only once that is done, so that a read that fails leaves it
        // to the next write to do again.
        for (KeptBlock &kept : m_kept)
            kept.rows = 0;
        m_lastBlock = kNoBlock;
        m_lastRows = 0;
        scanRows(0, m_count, [this](quint32 recno, const char *row) { takeIn(recno, row); });
        m_changes = changes;
    }
    if (headerCount <= m_count)
        return;
    // The rows another program appended, as many as the file holds whole.
    m_headerCount = headerCount;
    struct stat st;
    if (::fstat(m_fd, &st) != 0)
        throw DbfError(DbfError::ReadFailed, m_path, systemError(errno));
    const quint64 complete = quint64(qMax<qint64>(0, st.st_size - m_headerLength)) / quint64(m_recordLength);
    const quint32 rows = quint32(qMin<quint64>(headerCount, complete));
    if (rows <= m_count)
        return;
    const quint32 first = m_count;
    try {
        scanRows(first, rows, [this](quint32 recno, const char *row) {
            admitRow(recno, row);
            ++m_count;
        });
    } catch (...) {
        // The rows not taken in stay outside, for the next write to try again.
        m_written = m_count;
        throw;
    }
    m_written = m_count;
    m_version.fetch_add(1, std::memory_order_release);
}

template<typename Take> void DbfFile::scanRows(quint32 from, quint32 to, Take take)
{
    // In pieces of about a megabyte: far fewer reads than a block at a time,
    // and no copy of the table in memory.
    const quint32 pieceRows = quint32(qMax(1, (1 << 20) / m_recordLength));
    std::vector<char> piece(size_t(qMin(pieceRows, to - qMin(from, to))) * m_recordLength);
    for (quint32 first = from; first < to; first += pieceRows) {
        const quint32 n = qMin(to - first, pieceRows);
        if (!readAll(m_fd, piece.data(), size_t(n) * m_recordLength, m_headerLength + off_t(first) * m_recordLength))
            throw DbfError(DbfError::ReadFailed, m_path, systemError(errno));
        for (quint32 i = 0; i < n; ++i)
            take(first + i, piece.data() + size_t(i) * m_recordLength);
    }
}

void DbfFile::writeCount(qint64 appendOffset, quint32 count)
{
    char header[7];
    todayBytes(header);
    writeLe32(header + 3, count);
    if (!writeAll(m_fd, header, sizeof header, 1))
        writeFailed(appendOffset, errno);
    m_unsynced.store(true, std::memory_order_release);
    std::memcpy(m_headerDate, header, 3);
    m_headerCount = count;
}

void DbfFile::writePending()
{
    if (m_written >= m_count)
        return;
    const qint64 offset = m_headerLength + qint64(m_written) * m_recordLength;
    char marker = kEndMarker;
    std::vector<iovec> pieces { { m_pending.data(), m_pending.size() }, { &marker, 1 } };
    writeStep(WriteStep::Row);
    if (!writeAllv(m_fd, pieces.data(), pieces.size(), offset))
        writeFailed(offset, errno);
    writeStep(WriteStep::Header);
    writeCount(offset, m_count);
    writeStep(WriteStep::Done);
    keepPending(m_count);
}

void DbfFile::sync()
{
    // The descriptor stays open while any handle holds the file, so no lock
    // is needed, and taking none lets readers on through the wait. Only what
    // was written since the last sync needs the wait. The mark is taken off
    // before the sync, so that a write made meanwhile through another handle
    // is left for the next one; a sync that fails puts it back, so that the
    // next flush tries again.
    if (!m_unsynced.exchange(false, std::memory_order_acq_rel))
        return;
    const int error = DbfSync::sync(m_fd, m_path);
    if (error != 0) {
        m_unsynced.store(true, std::memory_order_release);
        throw DbfError(DbfError::WriteFailed, m_path, systemError(error));
    }
}

char *DbfFile::currentRow(quint32 recno)
{
    // Under the lock of writes no other program of the engine writes, but a
    // kept row may still be older than the file: another program killed
    // between a row and the change counter, or a tool that writes the file
    // without the engine, changed it without a word. So the row is read from
    // the file (one read of one row) and, when it is not the row kept, taken
    // in, into its kept block and the indexes. No other program writes an
    // exclusive file, and rows still gathered are not in the file yet.
    m_row.resize(size_t(m_recordLength));
    if (m_exclusive || recno >= m_written) {
        const char *row = record(recno);
        std::memcpy(m_row.data(), row, m_row.size());
        return m_row.data();
    }
    errno = 0;
    if (!readAll(m_fd, m_row.data(), m_row.size(), m_headerLength + off_t(recno) * m_recordLength))
        throw DbfError(DbfError::ReadFailed, m_path,
            errno != 0 ? systemError(errno) : QStringLiteral("the file ends before row %1").arg(recno + 1));
    const char *kept = keptRow(recno);
    if (!kept || std::memcmp(kept, m_row.data(), m_row.size()) != 0) {
        keep(recno, m_row.data());
        takeIn(recno, m_row.data());
    }
    return m_row.data();
}

const char *DbfFile::keptRow(quint32 recno) const
{
    const quint32 block = recno / m_blockRows;
    if (block >= m_keptSlot.size() || m_keptSlot[block] < 0)
        return nullptr;
    const KeptBlock &kept = m_kept[size_t(m_keptSlot[block])];
    const quint32 row = recno - block * m_blockRows;
    return row < kept.rows ? kept.data.get() + size_t(row) * m_recordLength : nullptr;
}

void DbfFile::update(quint32 recno, const char *record, const std::vector<bool> &assigned, const FoundBy &found)
{
    checkWritable();
    writePending();
    char *row = currentRow(recno);
    if (!stillFound(row, found))
        failGone(recno);
    // The fields the edit assigned go over the row as the file holds it, in
    // one write from the first of them to the last: the bytes of the fields
    // between are those just read, which no program changes while the lock
    // is held (a write each would cost more than the rest of the edit), and
    // the deleted flag is never written.
    const DbfFieldDefs &defs = fields();
    int from = m_recordLength;
    int to = 0;
    for (int f = 0; f < defs.size(); ++f) {
        if (!assigned[size_t(f)])
            continue;
        const int at = m_offsets[size_t(f)];
        std::memcpy(row + at, record + at, size_t(defs[f].width));
        from = qMin(from, at);
        to = at + defs[f].width;
    }
    writeStep(WriteStep::Row);
    if (!writeAll(m_fd, row + from, size_t(to - from), m_headerLength + qint64(recno) * m_recordLength + from))
        writeFailed(-1, errno);
    writeStep(WriteStep::Header);
    countChange(recno);
    writeStep(WriteStep::Done);

    keep(recno, row);
    takeIn(recno, row);
    m_version.fetch_add(1, std::memory_order_release);
}

void DbfFile::markDeleted(quint32 recno, const FoundBy &found)
{
    checkWritable();
    writePending();
    char *row = currentRow(recno);
    // A row another program deleted already is as this one would leave it.
    if (row[0] != ' ')
        return;
    if (!stillFound(row, found))
        failGone(recno);
    row[0] = '*';
    writeStep(WriteStep::Row);
    if (!writeAll(m_fd, row, 1, m_headerLength + qint64(recno) * m_recordLength))
        writeFailed(-1, errno);
    writeStep(WriteStep::Header);
    countChange(recno);
    writeStep(WriteStep::Done);
    keep(recno, row);
    takeIn(recno, row);
    m_version.fetch_add(1, std::memory_order_release);
}

void DbfFile::countChange(quint32 recno)
{
    m_unsynced.store(true, std::memory_order_release);
    // After the row, so that a program that reads the counter and then the
    // rows (an open) never holds an old row under the new counter. A table
    // opened exclusively moves it too, so that its file is the one shared
    // writes would have made. A counter that cannot be written leaves the
    // change to be seen when the block is read again, as the date is left.
    char today[3];
    todayBytes(today);
    if (std::memcmp(today, m_headerDate, 3) != 0 && writeAll(m_fd, today, 3, 1))
        std::memcpy(m_headerDate, today, 3);
    // The counter, the row and the counter again in one write: a program
    // that finds the counter one past what it knew reads that row alone.
    char counter[kChangeEnd - kChangeCounterOffset];
    writeLe32(counter, m_changes + 1);
    writeLe32(counter + (kChangedRowOffset - kChangeCounterOffset), recno + 1);
    writeLe32(counter + (kChangedAtOffset - kChangeCounterOffset), m_changes + 1);
    if (writeAll(m_fd, counter, sizeof counter, kChangeCounterOffset))
        ++m_changes;
}

void DbfFile::failGone(quint32 recno) const
{
    throw DbfError(DbfError::RecordGone, m_path,
        QStringLiteral("row %1 was deleted or given another key by another program").arg(recno + 1));
}

const void *DbfFile::lockOwner(quint32 recno) const
{
    auto it = m_locks.find(recno);
    return it == m_locks.end() ? nullptr : it->second;
}

void DbfFile::lockRecord(quint32 recno, const void *owner)
{
    m_locks[recno] = owner;
}

void DbfFile::unlockRecord(quint32 recno)
{
    m_locks.erase(recno);
}

void DbfFile::setUnknownCodePageNotice(UnknownCodePageNotice notice)
{
    CodePageNotices &n = codePageNotices();
    const std::lock_guard lock(n.mutex);
    n.notice = std::move(notice);
    n.told.clear();
}

bool DbfFile::create(
    const QString &path, const DbfFieldDefs &fields, bool replace, DbfFieldNames names, const CodePage::Page &codePage)
{
    validateFields(path, fields, names);

    // Without the registry: the wait for another program (holdAlone) holds
    // no open or close of another table of this program.
    const QByteArray native = QFile::encodeName(path);
    // The table being replaced may be spelt otherwise ("kx7user.dbf"): it is
    // the same table, and it must not stay beside the new one.
    const QFileInfo info(path);
    const QString found = FileLookup::resolve(info.path(), info.fileName());
    if (!replace && QFileInfo::exists(found))
        return false;
    const QByteArray replaced = QFile::encodeName(found);
    // A file we replace must be free: no handle here, no other program.
    const int existing = replace ? holdAlone(replaced, path) : -1;

    const int headerLength = kHeaderSize + kDescriptorSize * int(fields.size()) + 1;
    int recordLength = 1;
    for (const DbfFieldDef &f : fields)
        recordLength += f.width;
    QByteArray bytes(headerLength + 1, '\0');
    char *h = bytes.data();
    h[0] = char(kVersionDbase3);
    currentDateBytes(h + 1);
    writeLe16(h + 8, quint16(headerLength));
    writeLe16(h + 10, quint16(recordLength));
    h[kLanguageByteOffset] = char(codePage.languageByte());
    for (int i = 0; i < fields.size(); ++i) {
        char *d = h + kHeaderSize + kDescriptorSize * i;
        const QByteArray name = nameBytes(fields[i], names);
        std::memcpy(d, name.constData(), qMin<qsizetype>(name.size(), kStoredNameLength + 1));
        d[11] = fields[i].type;
        d[16] = char(fields[i].width & 0xFF);
        d[17] = char(fields[i].decimals);
    }
    h[headerLength - 1] = kFieldTerminator;
    h[headerLength] = kEndMarker;

    // Written beside and then given the name, so that the table appears
    // whole or not at all.
    // Named apart for each create, also of two threads at once.
    static std::atomic<quint64> creates { 0 };
    const QByteArray temporary
        = native + ".new" + QByteArray::number(::getpid()) + '_' + QByteArray::number(creates.fetch_add(1));
    struct stat old;
    const bool replacing = existing >= 0 && ::fstat(existing, &old) == 0;
    ::unlink(temporary.constData()); // one a killed program of the same number left
    const int fd = createReplacement(temporary, replacing ? &old : nullptr);
    bool ok = fd >= 0 && writeAll(fd, bytes.constData(), size_t(bytes.size()), 0) && ::fsync(fd) == 0;
    int error = errno;
    if (fd >= 0 && ::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    bool made = false;
    if (ok && replace) {
        made = ::rename(temporary.constData(), native.constData()) == 0;
        if (made && existing >= 0 && replaced != native)
            ::unlink(replaced.constData());
    } else if (ok) {
        // Only where no file has the name yet: a table another program made
        // meanwhile (the first swipe of a day in two programs at once) may
        // already hold rows. A file system without links may still rename
        // without replacing.
        made = ::link(temporary.constData(), native.constData()) == 0;
        if (!made && errno != EEXIST)
            made = ::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, native.constData(), RENAME_NOREPLACE) == 0;
    }
    if (ok && !made)
        error = errno;
    if (existing >= 0)
        ::close(existing);
    ::unlink(temporary.constData());
    if (made)
        return true;
    if (ok && !replace && error == EEXIST)
        return false;
    throw DbfError(DbfError::CreateFailed, path, systemError(error));
}

int DbfFile::createReplacement(const QByteArray &native, const struct stat *access)
{
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, access ? 0600 : 0666);
    if (fd >= 0 && access) {
        // As takeAccessOf: a group the program may not set is left as it is.
        (void)::fchown(fd, uid_t(-1), access->st_gid);
        (void)::fchmod(fd, access->st_mode & 07777);
    }
    return fd;
}

int DbfFile::holdAlone(const QByteArray &native, const QString &path)
{
    const auto deadline = otherProgramDeadline();
    for (;;) {
        // A file no program of this engine could open is held by none.
        const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return -1;
        struct stat st;
        bool open = false;
        if (::fstat(fd, &st) == 0) {
            std::lock_guard registryLock(registryMutex());
            open = registry().count({ quint64(st.st_dev), quint64(st.st_ino) }) > 0;
        }
        if (open) {
            ::close(fd);
            throw DbfError(DbfError::FileInUse, path, QStringLiteral("the table is open; it cannot be replaced"));
        }
        try {
            lockForOpen(fd, path, true, false, deadline);
        } catch (...) {
            ::close(fd);
            throw;
        }
        // As an open does: the file held must be the one the path names.
        if (namesFile(native, fd))
            return fd;
        ::close(fd);
        if (pastDeadline(deadline))
            waitedTooLong(path, QStringLiteral("another program holds the table and has kept replacing its file"));
    }
}

void DbfFile::replaceWith(const QString &newPath)
{
    if (!m_exclusive)
        throw DbfError(DbfError::ExclusiveRequired, m_path,
            QStringLiteral("the table must be open exclusively for its file to be replaced"));
    const QByteArray native = QFile::encodeName(m_path);
    const QByteArray replacement = QFile::encodeName(newPath);
    if (!namesFile(native, m_fd))
        throw DbfError(DbfError::FileInUse, m_path,
            QStringLiteral("another program moved or replaced the table file; it is left as it is"));
    // The new file reaches the disk, with the table's group and mode, before
    // it takes the table's name.
    const int fd = ::open(replacement.constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0)
        takeAccessOf(fd, m_fd);
    bool ok = fd >= 0 && ::fsync(fd) == 0;
    int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (ok && ::rename(replacement.constData(), native.constData()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok)
        throw DbfError(DbfError::WriteFailed, m_path,
            QStringLiteral("the new table could not take the place of the old one (%1); the table is as it was")
                .arg(systemError(error)));
}
