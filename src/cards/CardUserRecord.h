#pragma once
// A card user row of Kx7USER as the card user form edits it, without the
// form: what a new card starts with, the row read into an entry, the entry
// written back with the stored forms of its fields (dates "yyyy/MM/dd", flags
// "Y"/"N", three-digit numbers, leave days and the balance less the annual
// leave taken, the fingerprint user ID five digits wide), the card number as
// it is kept, the filters of the list tabs and the form's settings of the
// installation's parameter row.

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class DbfTable;

struct CardUserEntry
{
    QString cardNo; // as shown or typed; CardKey gives the stored key
    QString staffName;
    QDate startDate;
    QDate endDate;
    bool enabled = true; // T_ACTIVE
    QString doorAccess = QStringLiteral("001");
    QString floorAccess = QStringLiteral("001");
    bool smsEnabled = false;
    int dualCardMatchNo = 0;
    int cardType = 1; // T_CARDTYPE: 0 card only, 1 card + fingerprint
    bool guardTour = false;
    QString guardTourShift = QStringLiteral("001");
    QString staffCode;
    QString department;
    QString jobTitle;
    QString workShift;
    bool overtime = true;
    // Leave days as the edits hold them; the balance is only shown (writing
    // computes it again).
    QString leave = QStringLiteral("0.00");
    QString leaveForward = QStringLiteral("0.00");
    QString leaveBalance = QStringLiteral("0.00");
    // Nothing: the field has no caption on this installation, so the form
    // hides it and a write leaves the field as it is.
    std::optional<QString> user1 = QString();
    std::optional<QString> user2 = QString();
    QString vehicle;
    QString identification;
    QDate birthDate;
    int age = 0;
    QString address;
    QString phone;
    bool fingerMaster = false; // T_FPMAST
    bool dualMaster = false; // T_DUALFPMAST
    QString fingerId = QStringLiteral("00000"); // as typed; written five digits wide
    // The stored dates that could not be read ("<caption> (<text>)"): today is shown for them.
    QStringList unreadableDates;
};

// A card number as the table keys it: trimmed and filled on the left with
// "0" to ten characters.
QString CardKey(const QString &typed);

// A new card: valid from today for expiryYears whole years, enabled, door,
// floor and guard tour levels "001", card + fingerprint, working shift
// defaultShift with overtime (so that the attendance rebuild has a shift for
// every day of it), no leave, born today, no fingerprint user ID.
CardUserEntry NewCardUserEntry(const QDate &today, int expiryYears, const QString &defaultShift);

// The row users stands on. A number field that is not all digits reads 0.
CardUserEntry ReadCardUserEntry(DbfTable &users);

// Writes entry into the row users is adding or editing (the key is the
// caller's). Texts are stored trimmed; a blank guard tour shift is "000";
// a leave text that is no number counts 0 and is stored so; T_LBAL is the
// entitlement plus the days brought forward less the annual leave the leave
// table of folder holds for the card (entry's card when adding, else the
// row's); a new card's T_LEXP starts at 0. Raises DbfError.
void WriteCardUserEntry(DbfTable &users, const CardUserEntry &entry, bool adding, const QString &folder);

// The list tabs over the card users, in their order.
enum class CardListTab { All, Active, Inactive, NonExpired, Expired };

// The rows a tab shows on day today: Active T_ACTIVE "Y", Inactive the
// others, Non-Expired valid today, Expired the others (a card not yet valid
// counts as expired). All: no filter (an empty function).
std::function<bool(DbfTable &)> CardListFilter(CardListTab tab, const QDate &today);

// What the installation's parameter row (Kx7PARAM) says to the card form:
// the captions of the two user defined fields (blank: the field is not
// used) and whether card photos are kept.
struct CardUserFormParams
{
    QString user1Caption;
    QString user2Caption;
    bool photos = false;
};

// Reads the first row of params (its position moves). Raises DbfError.
CardUserFormParams ReadCardUserFormParams(DbfTable &params);
