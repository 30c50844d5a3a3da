#pragma once
// Batch add: one card user for every card number of a range that the card
// user table does not hold yet, with a generated name and staff code and the
// settings chosen once for the whole range. The generator is plain: the card
// form's loop hands it the tables and hears about every number, so that it
// can show the progress, hand each new card to the communication object,
// set up its fingerprint cells and stop when the operator cancels.

#include <QDate>
#include <QString>

#include <functional>

class DbfError;
class DbfTable;

// What the batch dialog chose.
struct BatchAddRequest
{
    QString fromCard; // as typed; padded and read as a number here
    QString toCard;
    QDate startDate;
    QDate endDate;
    QString shift; // T_SHIFT
    QString access; // T_ACCESS
    QString pin; // T_PIN of every new card
    QDate today; // T_STAFFDOB
};

// One number of the range as it is reached.
struct BatchAddStep
{
    QString key; // "%10.10d" of the number
    int counter = 0; // the progress bar's position: 1 to 100, then 0, 1 ...
};

// A card number box's text: trimmed and padded on the left with "0" to ten
// characters, read as a number when all ten are digits, else -1 (a blank
// inside the number names no card).
qint64 BatchCardBound(const QString &text);

// Walks the range (the bounds swapped when out of order) over users (open on
// the whole table, unfiltered; any index: I_CARDNO is set and put back),
// adding each card it does not
// hold with the fields of a batch card; T_DEPART and T_TITLE are T_NAME of
// the first rows of departments and jobs, read again for every card (empty
// for an empty table). reached runs before each number; false from it ends
// the walk there. added runs after each new row is posted, users standing on
// it. Returns how many cards were added; a bound that names no card adds
// none. A card whose row another program refuses (RefusedWrite.h) goes to
// notAdded and the walk goes on (without notAdded it is raised). Other
// engine errors are raised.
int GenerateBatchCards(const BatchAddRequest &request, DbfTable &users, DbfTable &departments, DbfTable &jobs,
    const std::function<bool(const BatchAddStep &)> &reached, const std::function<void(const QString &key)> &added,
    const std::function<void(const QString &key, const DbfError &error)> &notAdded = {});
