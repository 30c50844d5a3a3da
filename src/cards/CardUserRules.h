#pragma once
// The rules of the card user record that more than one form keeps: the
// holder text the communication object keeps per card, the new card's dates,
// the fingerprint user ID test and the fingerprint cells of one controller.

#include "store/FingerprintIds.h"

#include <QDate>
#include <QString>

class DbfTable;

// date moved by whole years; 29 February becomes 28 February in a year without one.
QDate AddWholeYears(const QDate &date, int years);

// A fingerprint user ID in the form IDs are compared in: five digits, filled
// on the left with "0" ("7" is "00007"; blank is "00000", no ID). A text that
// is not up to five digits is given back trimmed, as it is. The card record
// keeps an ID as it was entered or reported.
QString FingerIdText(const QString &id);

// Another card than ownCard holds the fingerprint user ID fid in the card
// user table Kx7USER.DBF of folder: every row, read through a handle of its
// own, so no form's tab or position matters. "00000" is no ID and is never
// taken; IDs compare in their five-digit form ("123" is "00123", which a
// card saved before IDs were kept five wide may hold as "123"). Adding:
// every row counts (ownCard empty). Raises DbfError.
bool IsFingerIdTaken(const QString &folder, const QString &fid, const QString &ownCard);

// The most fingerprint master users the form accepts.
constexpr int FingerprintMasterLimit = 1000;

// One card's fingerprint cells for one controller (Kx7FINGER).
struct FingerCells
{
    QString userId = QStringLiteral("00000");
    QString inTemplateId = QStringLiteral("0000");
    QString outTemplateId = QStringLiteral("0000");
    int inCount = 0;
    int outCount = 0;
    QChar inType = u'0';
    QChar outType = u'0';
};

// Reads the cells of card for bus and unit from the fingerprint cell table
// (open on I_CARDNO; its position moves). A card without a row reads as the
// defaults. Raises DbfError.
FingerCells ReadFingerCells(DbfTable &fingers, const QString &card, int bus, int unit);
