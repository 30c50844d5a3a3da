#include "cards/CardUserRecord.h"

#include "cards/CardUserRules.h"
#include "dbase/DbfTable.h"
#include "store/LeaveBalance.h"
#include "store/TextUtils.h"

namespace {

const QString kDateFormat = QStringLiteral("yyyy/MM/dd");

QString field(DbfTable &t, const char *name)
{
    return t.fieldByName(QLatin1String(name)).asString();
}

void setField(DbfTable &t, const char *name, const QString &value)
{
    t.fieldByName(QLatin1String(name)).setAsString(value);
}

bool isYes(DbfTable &t, const char *name)
{
    return field(t, name) == u"Y";
}

QString yn(bool yes)
{
    return yes ? QStringLiteral("Y") : QStringLiteral("N");
}

int numberOr0(const QString &text)
{
    return !text.isEmpty() && IsAllDigits(text) ? text.toInt() : 0;
}

} // namespace

QString CardKey(const QString &typed)
{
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
    e.cardNo = CardKey(field(t, "T_CARDNO"));
    e.staffName = field(t, "T_STAFFN");
    e.startDate = ParseYMDDate(field(t, "T_SDATE"));
    e.endDate = ParseYMDDate(field(t, "T_EDATE"));
    e.enabled = isYes(t, "T_ACTIVE");
    e.doorAccess = field(t, "T_ACCESS");
    e.floorAccess = field(t, "T_FLRACC");
    e.smsEnabled = isYes(t, "T_SMSMODE");
    e.dualCardMatchNo = numberOr0(field(t, "T_DCMATCHNO"));
    e.cardType = field(t, "T_CARDTYPE") == u"0" ? 0 : 1;
    e.guardTour = isYes(t, "T_GTMODE");
    e.guardTourShift = field(t, "T_GTSHIFTNO");
    e.staffCode = field(t, "T_STAFFC");
    e.department = field(t, "T_DEPART");
    e.jobTitle = field(t, "T_TITLE");
    e.workShift = field(t, "T_SHIFT");
    e.overtime = isYes(t, "T_OT");
    e.leave = field(t, "T_LEAVE");
    e.leaveForward = field(t, "T_LFOR");
    e.leaveBalance = field(t, "T_LBAL");
    e.user1 = field(t, "T_USER1");
    e.user2 = field(t, "T_USER2");
    e.vehicle = field(t, "T_VEH");
    e.identification = field(t, "T_STAFFIC");
    e.birthDate = ParseYMDDate(field(t, "T_STAFFDOB"));
    e.age = numberOr0(field(t, "T_STAFFAGE"));
    e.address = field(t, "T_STAFFADD");
    e.phone = field(t, "T_STAFFTEL");
    e.fingerMaster = isYes(t, "T_FPMAST");
    e.dualMaster = isYes(t, "T_DUALFPMAST");
    e.fingerId = field(t, "T_RX7000_FPID");
    return e;
}

void WriteCardUserEntry(DbfTable &t, const CardUserEntry &e, bool adding, const QString &folder)
{
    setField(t, "T_STAFFN", e.staffName.trimmed());
    setField(t, "T_SDATE", e.startDate.toString(kDateFormat));
    setField(t, "T_EDATE", e.endDate.toString(kDateFormat));
    setField(t, "T_ACTIVE", yn(e.enabled));
    setField(t, "T_SMSMODE", yn(e.smsEnabled));
    setField(t, "T_GTMODE", yn(e.guardTour));
    setField(t, "T_ACCESS", e.doorAccess);
    setField(t, "T_FLRACC", e.floorAccess);
    setField(t, "T_DCMATCHNO", QString::asprintf("%03d", e.dualCardMatchNo));
    const QString gtShift = e.guardTourShift.trimmed();
    setField(t, "T_GTSHIFTNO", gtShift.isEmpty() ? QStringLiteral("000") : gtShift);
    setField(t, "T_CARDTYPE", QString::number(e.cardType));

    setField(t, "T_STAFFC", e.staffCode.trimmed());
    setField(t, "T_DEPART", e.department.trimmed());
    setField(t, "T_TITLE", e.jobTitle.trimmed());
    setField(t, "T_SHIFT", e.workShift.trimmed());
    setField(t, "T_OT", yn(e.overtime));
    const double entitlement = ParseLeaveDays(e.leave).value_or(0);
    const double broughtForward = ParseLeaveDays(e.leaveForward).value_or(0);
    setField(t, "T_LEAVE", QString::asprintf("%03.2f", entitlement));
    setField(t, "T_LFOR", QString::asprintf("%03.2f", broughtForward));
    const QString card = adding ? CardKey(e.cardNo) : field(t, "T_CARDNO");
    setField(t, "T_LBAL", LeaveBalanceText(entitlement, broughtForward, AnnualLeaveTaken(folder, card)));
    // The leave application keeps T_LEXP.
    if (adding)
        setField(t, "T_LEXP", QStringLiteral("0"));
    if (e.user1)
        setField(t, "T_USER1", e.user1->trimmed());
    if (e.user2)
        setField(t, "T_USER2", e.user2->trimmed());

    setField(t, "T_VEH", e.vehicle.trimmed());
    setField(t, "T_STAFFIC", e.identification.trimmed());
    setField(t, "T_STAFFDOB", e.birthDate.toString(kDateFormat));
    setField(t, "T_STAFFAGE", QString::number(e.age));
    setField(t, "T_STAFFADD", e.address.trimmed());
    setField(t, "T_STAFFTEL", e.phone.trimmed());

    setField(t, "T_FPMAST", yn(e.fingerMaster));
    setField(t, "T_DUALFPMAST", yn(e.dualMaster));
    // Five digits wide, as every reader and the controllers take it; an empty ID is none.
    setField(t, "T_RX7000_FPID", FingerIdText(e.fingerId));
}

std::function<bool(DbfTable &)> CardListFilter(CardListTab tab, const QDate &today)
{
    const QString day = today.toString(kDateFormat);
    switch (tab) {
    case CardListTab::Active:
        return [](DbfTable &row) { return field(row, "T_ACTIVE") == u"Y"; };
    case CardListTab::Inactive:
        return [](DbfTable &row) { return field(row, "T_ACTIVE") != u"Y"; };
    case CardListTab::NonExpired:
        return [day](DbfTable &row) { return field(row, "T_SDATE") <= day && field(row, "T_EDATE") >= day; };
    case CardListTab::Expired:
        return [day](DbfTable &row) { return field(row, "T_SDATE") > day || field(row, "T_EDATE") < day; };
    case CardListTab::All:
        break;
    }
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
