/*
 * Holds the card user form's rules as functions that keep no state of their own. The form passes
 * in what it has and acts on the answer, where an empty text or optional carries a meaning of its
 * own.
 */
#include "cards/CardUserChecks.h"

#include "cards/CardUserRules.h"
#include "store/Globals.h"

QString FingerIdRefusal(const QString &folder, const QString &fid, const QString &ownCard)
{
    // A blank ID is looked up as 00000. This test comes first, so an ID that is both taken and too
    // high is reported as taken.
    if (IsFingerIdTaken(folder, fid.trimmed().isEmpty() ? QStringLiteral("00000") : fid, ownCard))
        return QStringLiteral("Finger ID Record already existed!");
    if (fid.trimmed().toInt() > MaxFingerId)
        return QStringLiteral("Finger ID Number cannot large then 59999!");
    return {};
}

bool MasterChoiceRefused(int count, bool storedMaster)
{
    return !storedMaster && count >= FingerprintMasterLimit;
}

int MasterCountAfterSave(int count, bool wasMaster, bool isMaster)
{
    if (isMaster && !wasMaster)
        return count + 1;
    if (!isMaster && wasMaster && count > 0)
        return count - 1;
    return count;
}

int MasterCountAfterDelete(int count, bool wasMaster)
{
    return wasMaster && count > 0 ? count - 1 : count;
}

std::optional<int> AgeInYear(const QDate &birthDate, int year)
{
    if (birthDate.year() > year)
        return std::nullopt;
    // Only calendar years count: a birth date of 2000/12/31 gives 24 for the whole of 2024.
    return year - birthDate.year();
}

std::optional<QDate> BirthDateForAge(const QDate &birthDate, int age, int year)
{
    if (age > year)
        return std::nullopt;
    // For a birth year of 1990 and age 30 in 2024 the target year is 1994, so the date moves by 4
    // years.
    return AddWholeYears(birthDate, (year - age) - birthDate.year());
}

bool LeaveTextRefused(const QString &text)
{
    return text.count(u'.') >= 2;
}

bool LeaveTextPlain(const QString &text)
{
    if (text.trimmed().isEmpty())
        return false;
    for (QChar c : text)
        if (!c.isDigit() && c != u'.')
            return false;
    return true;
}

bool CardUploadGranted()
{
    static const int rights[][3] = { { 3, 1, 24 }, { 3, 1, 25 }, { 3, 2, 1 }, { 3, 2, 2 }, { 3, 2, 6 }, { 3, 2, 7 },
        { 3, 2, 8 }, { 3, 2, 9 }, { 3, 2, 10 }, { 3, 2, 13 }, { 3, 2, 14 } };
    for (const auto &r : rights)
        if (!RightGranted(ItemRight(r[0], r[1], r[2])))
            return false;
    return true;
}
