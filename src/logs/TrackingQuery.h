#pragma once
// The card user tracking report's selection over one day's tracking file
// (TK<yyyymmdd>.DBF, one row per card): the option picks the pair of groups
// compared (first/last of any tracked code, first/last valid, first valid
// in/last valid out); a row is listed when its first time lies in the first
// window, its last time in the last window, its first and last codes are in
// their lists (a list counts while its "Don't Care" is unticked and it is not
// empty) and, for one card, its card number matches.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class TrackingQuery
{
public:
    enum Option { AnyTransaction = 0, ValidTransaction = 1, ValidInOut = 2 };

    struct Window
    {
        int fromHour = 0, fromMinute = 0, toHour = 23, toMinute = 59;
        bool on = false; // "Don't Care" unticked
        QString start() const;
        QString end() const;
    };
    struct CodeList
    {
        bool on = false; // "Don't Care" unticked
        QStringList codes;
    };
    using Row = QHash<QString, QString>; // field name (upper case) to value

    // The 34 codes the tracking file records, in list order, with their items.
    static const QList<QPair<QString, QString>> &trackingTypes();
    // "FA"/"LA", "FV"/"LV", "FI"/"LO".
    static QString firstPrefix(Option option);
    static QString lastPrefix(Option option);

    Option option = AnyTransaction;
    Window first, last;
    CodeList firstCodes, lastCodes;
    bool allCards = true;
    QString card; // as captioned; padded to ten digits when compared

    bool passes(const Row &row) const;
    // The listed rows of the tracking file, in CARDNO order. Raises DbfError.
    QList<Row> select(const QString &path) const;
    // True when the engine opens the tracking file with its index.
    static bool opensWithIndexes(const QString &path);
};
