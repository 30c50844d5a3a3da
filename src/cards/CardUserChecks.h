#pragma once
// The checks of the card user form that need no window: the fingerprint user
// ID before a card is saved, the fingerprint master limit and count, the age
// and date of birth kept in step, the leave edits' texts and the rights the
// card's Upload needs.

#include <QDate>
#include <QString>

#include <optional>

// Why the fingerprint user ID fid (as typed; blank is none) may not be saved
// for ownCard (empty when adding): "Finger ID Record already existed!" when
// another card holds it (IsFingerIdTaken), "Finger ID Number cannot large
// then 59999!" above MaxFingerId. Empty when it may. Raises DbfError.
QString FingerIdRefusal(const QString &folder, const QString &fid, const QString &ownCard);

// Choosing master mode for a card is refused once count masters have
// reached FingerprintMasterLimit, unless the card is stored as a master
// already (it keeps its place).
bool MasterChoiceRefused(int count, bool storedMaster);
// The master count after a card stored as a master (wasMaster: as it was
// before the save; false for a new card) is saved as isMaster, or deleted.
int MasterCountAfterSave(int count, bool wasMaster, bool isMaster);
int MasterCountAfterDelete(int count, bool wasMaster);

// The age in year of someone born on birthDate; nothing when born later.
std::optional<int> AgeInYear(const QDate &birthDate, int year);
// birthDate moved by whole years so that its holder is age in year; nothing
// when age is larger than year.
std::optional<QDate> BirthDateForAge(const QDate &birthDate, int age, int year);

// A leave edit holding a second decimal point is refused as it is typed.
bool LeaveTextRefused(const QString &text);
// A leave edit left with anything but digits and points (or blank) is put back to "0.00".
bool LeaveTextPlain(const QString &text);

// The eleven card update and reload rights the form's Upload button needs.
bool CardUploadGranted();
