#include "comm/commsys/DayFileHandle.h"

#include "platform/FileLookup.h"
#include "platform/FolderSync.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

bool identityOf(const QString &path, quint64 &device, quint64 &inode)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    device = quint64(st.st_dev);
    inode = quint64(st.st_ino);
    return true;
}

} // namespace

DayFileHandle::DayFileHandle(const QString &componentName, const QString &indexName, Create create)
    : m_table(componentName)
    , m_indexName(indexName)
    , m_create(std::move(create))
{ }

bool DayFileHandle::stillAtItsPath() const
{
    quint64 device = 0;
    quint64 inode = 0;
    return identityOf(m_path, device, inode) && device == m_device && inode == m_inode;
}

StationTable &DayFileHandle::use(const QString &folder, const QString &name)
{
    if (m_table.isOpen() && name == m_name && folder == m_folder && stillAtItsPath()) {
        holdRun();
        return m_table;
    }

    // The file let go of is flushed; the run goes on in the file taken up.
    const bool run = m_runUntilFlush;
    close();
    m_runUntilFlush = run;
    QString dir = folder;
    while (dir.size() > 1 && (dir.endsWith(u'/') || dir.endsWith(u'\\')))
        dir.chop(1);
    const QString fileName = name + QStringLiteral(".DBF");
    const bool existed = FileLookup::exists(dir, fileName);
    m_create(m_table, name, dir);
    // A new file's name reaches the disk with its folder; without this a power
    // cut could take the whole new day file, rows and all.
    if (!existed)
        FolderSync::sync(dir);

    m_fields.clear();
    m_fieldsLooked = false;
    m_table.setTableName(QDir(dir).absoluteFilePath(FileLookup::resolve(dir, fileName)));
    m_table.setIndexName(m_indexName);
    m_table.open();
    m_path = m_table.filePath();
    if (!identityOf(m_path, m_device, m_inode)) {
        // Gone again at once: the next use looks afresh.
        m_device = m_inode = 0;
    }
    m_folder = folder;
    m_name = name;
    holdRun();
    return m_table;
}

void DayFileHandle::runUntilFlush()
{
    m_runUntilFlush = true;
}

void DayFileHandle::holdRun()
{
    if (m_runUntilFlush && !m_table.inRun())
        m_table.beginRun();
}

std::vector<DbfField> &DayFileHandle::fields(const QStringList &names)
{
    if (!m_fieldsLooked) {
        m_fields.clear();
        for (const QString &name : names)
            m_fields.push_back(m_table.fieldByName(name));
        m_fieldsLooked = true;
    }
    return m_fields;
}

void DayFileHandle::flush()
{
    // The other programs may write again while this one waits for the disk.
    m_runUntilFlush = false;
    m_table.endRun();
    if (m_table.isOpen())
        m_table.flush();
}

void DayFileHandle::close()
{
    const auto letGo = [this] {
        m_table.close();
        m_fields.clear();
        m_fieldsLooked = false;
        m_path.clear();
        m_device = m_inode = 0;
    };
    try {
        flush();
    } catch (...) {
        letGo();
        throw;
    }
    letGo();
}
