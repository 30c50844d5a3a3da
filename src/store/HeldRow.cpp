/*
 * Keeps one row within reach through a handle separate from the table it was taken from. Both hold
 * and holdKey open that handle and look the key up on it; a miss leaves no handle, which is what
 * holding() tests. Later lookups reuse the stored key and leave the shared table alone.
 */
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
    return holdKey(shared, shared.fieldByName(m_keyField).asString());
}

bool HeldRow::holdKey(const StationTable &shared, const QString &key)
{
    m_table.reset();
    // Kept even when the lookup fails, so key() can still name the row that was sought.
    m_key = key;
    std::unique_ptr<StationTable> own = shared.openOwnHandle(m_indexName);
    if (!own->findKey(key))
        return false;
    // Read back from the row found, so that key() gives the text as the table stores it.
    m_key = own->fieldByName(m_keyField).asString();
    m_table = std::move(own);
    return true;
}

bool HeldRow::findAgain()
{
    if (!m_table || !m_table->isOpen())
        return false;
    // Callers reach the handle through table() and may have changed its index; findKey has to
    // search the one m_key belongs to.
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

void TellWriteError(const DbfError &error, const QString &key, QWidget *owner)
{
    if (error.code() == DbfError::RecordGone)
        TellRowGone(key, owner);
    else
        ShowError(error.message(), owner);
}

void TellRowGone(const QString &key, QWidget *owner)
{
    ShowMessageBox(ProductName(),
        { QStringLiteral("No record found!"),
            Translate(QStringLiteral("Record :")) + QStringLiteral(" (%1)").arg(key) },
        1, owner);
}
