#include "store/HeldRow.h"

#include "dbase/DbfError.h"
#include "store/MessageService.h"
#include "store/StationTable.h"
#include "store/Translate.h"

HeldRow::HeldRow(QString indexName, QString keyField)
    : m_indexName(std::move(indexName))
    , m_keyField(std::move(keyField))
{ }

HeldRow::~HeldRow() = default;

bool HeldRow::hold(StationTable &shared)
{
    m_table.reset();
    m_key.clear();
    if (!shared.isOpen() || !shared.hasRecord())
        return false;
    m_key = shared.fieldByName(m_keyField).asString();
    auto own = std::make_unique<StationTable>(shared.name() + QStringLiteral("Held"));
    own->setDatabasePath(shared.databasePath());
    own->setTableName(shared.tableName());
    own->setIndexName(m_indexName);
    own->open();
    if (!own->findKey(m_key))
        return false;
    m_table = std::move(own);
    return true;
}

bool HeldRow::findAgain()
{
    if (!m_table || !m_table->isOpen())
        return false;
    if (m_table->indexName().compare(m_indexName, Qt::CaseInsensitive) != 0)
        m_table->setIndex(m_indexName);
    return m_table->findKey(m_key);
}

bool HeldRow::findAgainOrTell(QWidget *owner)
{
    try {
        if (findAgain())
            return true;
    } catch (const DbfError &error) {
        ShowError(error.message(), owner);
        return false;
    }
    TellRowGone(m_key, owner);
    return false;
}

void TellRowGone(const QString &key, QWidget *owner)
{
    ShowMessageBox(ProductName(),
        { QStringLiteral("No record found!"),
            Translate(QStringLiteral("Record :")) + QStringLiteral(" (%1)").arg(key) },
        1, owner);
}
