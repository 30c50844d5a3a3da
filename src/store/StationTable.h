#pragma once
// StationTable: a table component of the station. It keeps what a component
// is set up with before it opens - the folder of its database, its file name,
// its index name, exclusive or read-only use - so that an open is "close, set
// the database, the file and the index, open" and a later close and open
// finds the same file, index, filter and calculated fields again.
//
// The index tags declared at open are those set with setIndexDefs(), or else
// the station's own definition of the file (TableStructures.h): a day file
// TR20261217.DBF opens with I_FIELD, Kx7USER.DBF with I_CARDNO, I_STAFFN...
// A file name that is an absolute path (an export copy, a day file in
// LOGDATA) is opened where it names; any other is looked for in the folder
// of the component's database.

#include "dbase/TTablePack.h"

#include <QString>

#include <memory>
#include <optional>

class StationTable : public TTablePack
{
public:
    explicit StationTable(const QString &name = QString());
    ~StationTable() override;

    // The component's name in the data module ("UserTable").
    const QString &name() const { return m_name; }

    // The folder of the component's database.
    void setDatabasePath(const QString &folder) { m_databasePath = folder; }
    const QString &databasePath() const { return m_databasePath; }
    // "Kx7USER.DBF", or an absolute path.
    void setTableName(const QString &fileName) { m_tableName = fileName; }
    const QString &tableName() const { return m_tableName; }
    // The folder and the file name the component opens.
    QString fileFolder() const;
    QString fileName() const;

    // The index the component uses; "" for file order. Set while open, it
    // switches the view at once (keeping the current row).
    void setIndexName(const QString &tagName);
    QString indexName() const;
    void setIndex(const QString &tagName) { setIndexName(tagName); }

    void setExclusive(bool exclusive) { m_exclusive = exclusive; }
    bool exclusive() const { return m_exclusive; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool readOnly() const { return m_readOnly; }

    // The index tags declared at open; unset, the station's definition of the file.
    void setIndexDefs(const DbfIndexDefs &indexes) { m_indexDefs = indexes; }
    void resetIndexDefs() { m_indexDefs.reset(); }
    DbfIndexDefs indexDefsForOpen() const;

    // Opens the file with the component's settings and stands on the first
    // row in the order of its index. Raises DbfError as DbfTable::open does,
    // and BadIndexName for an index the file does not declare.
    void open();
    // Remembers the index in use, then closes.
    void close();
    // A handle of its own on this component's file, opened on indexName: the
    // whole table, which no filter, range or move of this component reaches.
    // Cheap while the file is open elsewhere (it shares the file's indexes).
    // Raises DbfError as open() does.
    std::unique_ptr<StationTable> openOwnHandle(const QString &indexName) const;
    bool active() const { return isOpen(); }

private:
    QString m_name;
    QString m_databasePath;
    QString m_tableName;
    QString m_indexName;
    bool m_exclusive = false;
    bool m_readOnly = false;
    std::optional<DbfIndexDefs> m_indexDefs;
};
