/*
 * Turns a card user row into a CardUserEntry and back through small helpers that look fields up by
 * name. Two tables pair plain text and flag members with their fields, so reading and writing walk
 * the same pairs; the remaining fields are converted one by one. Writing fills the row the caller
 * has already put into adding or editing and leaves posting to that caller.
 */
#include "cards/CardUserRecord.h"

#include "cards/CardUserRules.h"
#include "dbase/DbfTable.h"
#include "store/LeaveBalance.h"
#include "store/TextUtils.h"

namespace {

// Year first and fixed in width, so dates kept as text sort in date order; CardListFilter relies
// on this when it compares strings.
const QString kDateFormat = QStringLiteral("yyyy/MM/dd");

QString field(DbfTable &t, const char *name)
{
    return t.fieldByName(QLatin1String(name)).asString();
}

void setField(DbfTable &t, const char *name, const QString &value)
{
    t.fieldByName(QLatin1String(name)).setAsString(value);
}

// A run of digits too long for an int also gives 0, because toInt returns 0 when it fails.
int numberOr0(const QString &text)
{
    return !text.isEmpty() && IsAllDigits(text) ? text.toInt() : 0;
}

// The texts stored trimmed.
const struct
{
    QString CardUserEntry::*member;
    const char *field;
} kTexts[] = {
    { &CardUserEntry::staffName, "T_STAFFN" },
    { &CardUserEntry::staffCode, "T_STAFFC" },
    { &CardUserEntry::department, "T_DEPART" },
    { &CardUserEntry::jobTitle, "T_TITLE" },
    { &CardUserEntry::workShift, "T_SHIFT" },
    { &CardUserEntry::vehicle, "T_VEH" },
    { &CardUserEntry::identification, "T_STAFFIC" },
    { &CardUserEntry::address, "T_STAFFADD" },
    { &CardUserEntry::phone, "T_STAFFTEL" },
};

// The flags stored "Y" or "N".
const struct
{
    bool CardUserEntry::*member;
    const char *field;
} kFlags[] = {
    { &CardUserEntry::enabled, "T_ACTIVE" },
    { &CardUserEntry::smsEnabled, "T_SMSMODE" },
    { &CardUserEntry::guardTour, "T_GTMODE" },
    { &CardUserEntry::overtime, "T_OT" },
    { &CardUserEntry::fingerMaster, "T_FPMAST" },
    { &CardUserEntry::dualMaster, "T_DUALFPMAST" },
};

} // namespace

QString CardKey(const QString &typed)
{
    // Trimmed before padding so that spaces do not count towards the ten: " 123 " becomes
    // "0000000123".
    return PadString(true, 10, typed.trimmed(), u'0');
}

CardUserEntry NewCardUserEntry(const QDate &today, int expiryYears, const QString &defaultShift)
{
    CardUserEntry entry;
    entry.startDate = today;
    entry.endDate = AddWholeYears(today, expiryYears);
    entry.workShift = defaultShift;
    entry.birthDate = today;
    return entry;
}

CardUserEntry ReadCardUserEntry(DbfTable &t)
{
    CardUserEntry e;
    for (const auto &text : kTexts)
        e.*text.member = field(t, text.field);
    // Only an exact "Y" reads as true; a blank reads as false, and writing the entry back stores
    // "N".
    for (const auto &flag : kFlags)
        e.*flag.member = field(t, flag.field) == u"Y";
    e.cardNo = CardKey(field(t, "T_CARDNO"));
    e.startDate = ShownYMDDate(field(t, "T_SDATE"), QStringLiteral("Start Date"), e.unreadableDates);
    e.endDate = ShownYMDDate(field(t, "T_EDATE"), QStringLiteral("End Date"), e.unreadableDates);
    e.doorAccess = field(t, "T_ACCESS");
    e.floorAccess = field(t, "T_FLRACC");
    e.dualCardMatchNo = numberOr0(field(t, "T_DCMATCHNO"));
    e.cardType = field(t, "T_CARDTYPE") == u"0" ? 0 : 1;
    e.guardTourShift = field(t, "T_GTSHIFTNO");
    e.leave = field(t, "T_LEAVE");
    e.leaveForward = field(t, "T_LFOR");
    e.leaveBalance = field(t, "T_LBAL");
    // After a read both hold a text, even if blank, so a hidden field must be set to nothing
    // before the write or it is stored again.
    e.user1 = field(t, "T_USER1");
    e.user2 = field(t, "T_USER2");
    e.birthDate = ShownYMDDate(field(t, "T_STAFFDOB"), QStringLiteral("Date of Birth"), e.unreadableDates);
    e.age = numberOr0(field(t, "T_STAFFAGE"));
    e.fingerId = field(t, "T_RX7000_FPID");
    return e;
}

void WriteCardUserEntry(DbfTable &t, const CardUserEntry &e, bool adding, const QString &folder)
{
    for (const auto &text : kTexts)
        setField(t, text.field, (e.*text.member).trimmed());
    for (const auto &flag : kFlags)
        setField(t, flag.field, e.*flag.member ? QStringLiteral("Y") : QStringLiteral("N"));
    setField(t, "T_SDATE", e.startDate.toString(kDateFormat));
    setField(t, "T_EDATE", e.endDate.toString(kDateFormat));
    setField(t, "T_ACCESS", e.doorAccess);
    setField(t, "T_FLRACC", e.floorAccess);
    setField(t, "T_DCMATCHNO", QString::asprintf("%03d", e.dualCardMatchNo));
    const QString gtShift = e.guardTourShift.trimmed();
    setField(t, "T_GTSHIFTNO", gtShift.isEmpty() ? QStringLiteral("000") : gtShift);
    setField(t, "T_CARDTYPE", QString::number(e.cardType));
    const double entitlement = ParseLeaveDays(e.leave).value_or(0);
    const double broughtForward = ParseLeaveDays(e.leaveForward).value_or(0);
    // Two decimals already take four characters, so the width of 3 pads nothing: 7.5 becomes
    // "7.50".
    setField(t, "T_LEAVE", QString::asprintf("%03.2f", entitlement));
    setField(t, "T_LFOR", QString::asprintf("%03.2f", broughtForward));
    // When editing, the row's own key decides whose leave is counted, whatever card number the
    // entry holds. With 14 days, 2 brought forward and 3 taken, the balance is 13.
    const QString card = adding ? CardKey(e.cardNo) : field(t, "T_CARDNO");
    setField(t, "T_LBAL", LeaveBalanceText(entitlement, broughtForward, AnnualLeaveTaken(folder, card)));
    // The leave application keeps T_LEXP.
    if (adding)
        setField(t, "T_LEXP", QStringLiteral("0"));
    if (e.user1)
        setField(t, "T_USER1", e.user1->trimmed());
    if (e.user2)
        setField(t, "T_USER2", e.user2->trimmed());
    setField(t, "T_STAFFDOB", e.birthDate.toString(kDateFormat));
    setField(t, "T_STAFFAGE", QString::number(e.age));
    // As the entry shows it: an ID a controller reported in four digits goes
    // back to it in four, and a Save that leaves the ID alone changes nothing.
    setField(t, "T_RX7000_FPID", e.fingerId);
}

// The day is captured by value as text, so the filter can outlive this call but stays on that day;
// a new day needs a new filter.
std::function<bool(DbfTable &)> CardListFilter(CardListTab tab, const QDate &today)
{
    const QString day = today.toString(kDateFormat);
    switch (tab) {
    case CardListTab::Active:
        return [](DbfTable &row) { return field(row, "T_ACTIVE") == u"Y"; };
    case CardListTab::Inactive:
        return [](DbfTable &row) { return field(row, "T_ACTIVE") != u"Y"; };
    case CardListTab::NonExpired:
        // Both end days count as valid. A blank end date sorts before any day, so its row falls to
        // Expired, whose test is the exact opposite.
        return [day](DbfTable &row) { return field(row, "T_SDATE") <= day && field(row, "T_EDATE") >= day; };
    case CardListTab::Expired:
        return [day](DbfTable &row) { return field(row, "T_SDATE") > day || field(row, "T_EDATE") < day; };
    case CardListTab::All:
        break;
    }
    // Calling an empty std::function throws, so the caller must test the result before using it.
    return {};
}

CardUserFormParams ReadCardUserFormParams(DbfTable &params)
{
    params.first();
    CardUserFormParams p;
    p.user1Caption = field(params, "T_USERDEF1").trimmed();
    p.user2Caption = field(params, "T_USERDEF2").trimmed();
    p.photos = field(params, "T_PHOTO") == u"Y";
    return p;
}
