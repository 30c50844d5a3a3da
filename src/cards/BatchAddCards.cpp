/*
 * Adds a card user row for each unused number between two typed card numbers. The bounds become
 * integers, the walk goes up by one, and each number is turned back into a ten-digit key to be
 * looked up in the card number index. Callbacks hear of a number before it is handled and of its
 * row once posted or refused. A row that fails is cancelled before control goes anywhere else.
 */
#include "cards/BatchAddCards.h"

#include "dbase/DbfTable.h"
#include "store/RefusedWrite.h"
#include "store/TextUtils.h"

#include <utility>

namespace {

const QString kDateFormat = QStringLiteral("yyyy/MM/dd");

QString firstName(DbfTable &table)
{
    if (!table.isOpen())
        return QString();
    // This moves the table to its first row. A closed table gives the same empty text as an empty
    // one.
    table.first();
    return table.hasRecord() ? table.fieldByName(QStringLiteral("T_NAME")).asString() : QString();
}

// Puts the index back however the walk ends.
class IndexKeeper
{
public:
    explicit IndexKeeper(DbfTable &table)
        : m_table(table)
        , m_name(table.indexName())
    { }
    ~IndexKeeper()
    {
        // The destructor may run while another exception unwinds, and a second one leaving it
        // would end the program, so a failure here is dropped.
        try {
            m_table.setIndex(m_name);
        } catch (...) { }
    }

private:
    DbfTable &m_table;
    QString m_name;
};

} // namespace

qint64 BatchCardBound(const QString &text)
{
    const QString padded = PadString(true, 10, text.trimmed(), u'0');
    // "123" becomes 0000000123 and gives 123, while "12 34" keeps its blank and gives -1. An empty
    // text pads to ten zeros and gives 0, a valid bound.
    if (padded.size() != 10 || !IsAllDigits(padded))
        return -1;
    return padded.toLongLong();
}

int GenerateBatchCards(const BatchAddRequest &request, DbfTable &users, DbfTable &departments, DbfTable &jobs,
    const std::function<bool(const BatchAddStep &)> &reached, const std::function<void(const QString &key)> &added,
    const std::function<void(const QString &key, const DbfError &error)> &notAdded)
{
    qint64 from = BatchCardBound(request.fromCard);
    qint64 to = BatchCardBound(request.toCard);
    if (from < 0 || to < 0)
        return 0;
    if (to < from)
        std::swap(from, to);
    const IndexKeeper keepIndex(users);
    users.setIndex(QStringLiteral("I_CARDNO"));
    int count = 0;
    int counter = 1;
    for (qint64 n = from; n <= to; ++n) {
        BatchAddStep step;
        step.key = QString::asprintf("%010lld", static_cast<long long>(n));
        step.counter = counter;
        if (reached && !reached(step))
            break;
        const QString department = firstName(departments);
        const QString job = firstName(jobs);
        // A number already in the table leaves its row untouched and calls neither added nor
        // notAdded, but still moves the counter on.
        if (!users.findKey(step.key)) {
            users.append();
            bool posted = true;
            try {
                // Card 42, for example, gets the name NAME0000000042 and the staff code
                // STAFF0000000042.
                const auto set = [&users](const char *field, const QString &value) {
                    users.fieldByName(QLatin1String(field)).setAsString(value);
                };
                set("T_CARDNO", step.key);
                set("T_STAFFN", QStringLiteral("NAME") + step.key);
                set("T_STAFFC", QStringLiteral("STAFF") + step.key);
                set("T_SDATE", request.startDate.toString(kDateFormat));
                set("T_EDATE", request.endDate.toString(kDateFormat));
                set("T_ACTIVE", QStringLiteral("Y"));
                set("T_ACCESS", request.access);
                set("T_FLRACC", QStringLiteral("000"));
                for (const char *no : { "T_SMSMODE", "T_GTMODE", "T_FPMAST", "T_DUALFPMAST" })
                    set(no, QStringLiteral("N"));
                set("T_DCMATCHNO", QStringLiteral("0"));
                set("T_GTSHIFTNO", QStringLiteral("000"));
                set("T_FPUID", QStringLiteral("00000"));
                set("T_FPTID", QStringLiteral("00000000"));
                set("T_CARDTYPE", QStringLiteral("1"));
                set("T_PIN", request.pin);
                set("T_DEPART", department);
                set("T_TITLE", job);
                set("T_SHIFT", request.shift);
                set("T_OT", QStringLiteral("Y"));
                for (const char *leave : { "T_LEAVE", "T_LFOR", "T_LBAL" })
                    set(leave, QStringLiteral("0.0"));
                set("T_LEXP", QStringLiteral("0"));
                set("T_STAFFDOB", request.today.toString(kDateFormat));
                set("T_STAFFAGE", QStringLiteral("000"));
                set("T_RX7000_FPID", QStringLiteral("00000"));
                users.post();
            } catch (const DbfError &error) {
                // The pending append has to be dropped before the next number is looked up or the
                // error is raised.
                users.cancel();
                // Only a refusal with a listener lets the walk go on. When the error is raised,
                // the rows posted so far stay in the table.
                if (!IsRefusal(error) || !notAdded)
                    throw;
                // Another program holds the table: this card is told, the range goes on.
                notAdded(step.key, error);
                posted = false;
            } catch (...) {
                users.cancel();
                throw;
            }
            // This stands outside the try block, so an exception from added does not cancel a row
            // that is already posted.
            if (posted) {
                ++count;
                if (added)
                    added(step.key);
            }
        }
        // The first round has 100 steps and later ones 101: the 101st number shows 0, and so does
        // the 202nd.
        counter = counter >= 100 ? 0 : counter + 1;
    }
    return count;
}
