#pragma once
// What the station keeps of a card user beside its row, kept in step by the
// card user form (and its batch add) after a row is saved or deleted: the
// holder text in the communication object's card table and the card's row of
// fingerprint cells. A station made without a communication object keeps no
// holder texts.

#include <QString>

class DbfTable;
class Station;

class CardUserSteps
{
public:
    explicit CardUserSteps(Station &station);

    // The holder text (CardHolderLoader::EditedHolderText of the name, job title and department)
    // of the row users stands on, for card: added to the communication
    // object's card table, or replaced there.
    void passHolder(DbfTable &users, const QString &card, bool adding);
    void forgetHolder(const QString &card);
    // A new card's fingerprint cells: no user ID, no templates, counts or
    // types. Raises DbfError; nothing is written then.
    void initFingerCells(const QString &key);
    // Removes the card's row of fingerprint cells (through the data module's
    // table, opened when it is closed); a row another program removed
    // meanwhile is passed over. Raises DbfError; nothing is removed then.
    void removeFingerCells(const QString &key);

private:
    bool hasComm() const;

    Station &m_station;
};
