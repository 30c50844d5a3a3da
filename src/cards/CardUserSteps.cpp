/*
 * Carries a card's changes on to the station's communication object and to the fingerprint cell
 * table. Holder steps do nothing when the station has no communication object; the fingerprint
 * steps run regardless.
 */
#include "cards/CardUserSteps.h"

#include "cards/CardUserRules.h"
#include "comm/commsys/CardHolderLoader.h"
#include "comm/commsys/TCommSys.h"
#include "dbase/DbfTable.h"
#include "store/RefusedWrite.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TPortalisUtil.h"

namespace {

QString field(DbfTable &t, const char *name)
{
    return t.fieldByName(QLatin1String(name)).asString();
}

} // namespace

CardUserSteps::CardUserSteps(Station &station)
    : m_station(station)
{ }

bool CardUserSteps::hasComm() const
{
    return m_station.creationOrder().contains(QStringLiteral("communication object"));
}

// Takes the holder's texts from the row users stands on, so that row must already hold the new
// values when this is called.
void CardUserSteps::passHolder(DbfTable &users, const QString &card, bool adding)
{
    if (!hasComm())
        return;
    const QString holder = CardHolderLoader::EditedHolderText(
        field(users, "T_STAFFN"), field(users, "T_TITLE"), field(users, "T_DEPART"));
    if (adding)
        m_station.comm().AddCardHolder(card, holder);
    else
        m_station.comm().UpdateCardHolder(card, holder);
}

void CardUserSteps::forgetHolder(const QString &card)
{
    if (hasComm())
        m_station.comm().DeleteCardHolder(card);
}

void CardUserSteps::initFingerCells(const QString &key)
{
    m_station.portalisUtil().InitCardFingerCells(key);
}

void CardUserSteps::removeFingerCells(const QString &key)
{
    // The table belongs to the station's database object: it is opened on first need, stays open
    // afterwards, and its position moves. A key without a row leaves nothing to remove.
    TPortalisDB &db = m_station.portalisDB();
    if (!db.FingerIDTable.isOpen())
        db.OpenFingerTable();
    if (!db.FingerIDTable.findKey(key))
        return;
    // A row another program removed meanwhile is what this removal wanted.
    const std::optional<DbfError> refused = RefusalOf([&] { db.FingerIDTable.remove(); });
    // Any refusal other than a vanished row is thrown on to the caller.
    if (refused && refused->code() != DbfError::RecordGone)
        throw *refused;
}
