/*
 * Keeps a table's settings apart from the open file, so that they can be set while it is closed
 * and outlast a close. open() turns them into a folder, a file name, index tags and a mode.
 */
#include "store/StationTable.h"

#include "store/TableStructures.h"

#include <QFileInfo>

StationTable::StationTable(const QString &name)
    : m_name(name)
{ }

StationTable::~StationTable() = default;

QString StationTable::fileFolder() const
{
    const QFileInfo info(m_tableName);
    return info.isAbsolute() ? info.absolutePath() : m_databasePath;
}

QString StationTable::fileName() const
{
    const QFileInfo info(m_tableName);
    return info.isAbsolute() ? info.fileName() : m_tableName;
}

void StationTable::setIndexName(const QString &tagName)
{
    m_indexName = tagName;
    if (isOpen())
        DbfTable::setIndex(tagName);
}

QString StationTable::indexName() const
{
    return isOpen() ? DbfTable::indexName() : m_indexName;
}

DbfIndexDefs StationTable::indexDefsForOpen() const
{
    if (m_indexDefs)
        return *m_indexDefs;
    if (const TableDef *def = FindTableDef(fileName()))
        return def->indexes;
    return {};
}

void StationTable::open()
{
    close();
    // Exclusive wins when both flags are set.
    const OpenMode mode = m_exclusive ? Exclusive : m_readOnly ? ReadOnly : Shared;
    DbfTable::open(fileFolder(), fileName(), indexDefsForOpen(), mode);
    try {
        DbfTable::setIndex(m_indexName);
    } catch (...) {
        // An index that cannot be set leaves the table closed, not open in another order.
        DbfTable::close();
        throw;
    }
    first();
}

void StationTable::close()
{
    // Only an open table is asked: open() closes first, and a name set while closed must survive
    // that.
    if (isOpen())
        m_indexName = DbfTable::indexName();
    DbfTable::close();
}

std::unique_ptr<StationTable> StationTable::openOwnHandle(const QString &indexName) const
{
    auto own = std::make_unique<StationTable>(m_name + QStringLiteral("Own"));
    own->setDatabasePath(m_databasePath);
    own->setTableName(m_tableName);
    if (m_indexDefs)
        own->setIndexDefs(*m_indexDefs);
    own->setIndexName(indexName);
    // The exclusive and read-only flags are not passed on, so this handle opens shared.
    own->open();
    return own;
}
