/*
 * Turns card user rows into fixed-width holder texts and puts them into the holder table.
 * RunCardHolderLoad hands over to the installed window or calls LoadStationCardUsers directly,
 * which opens the user table if needed and lets Load walk it. Load empties the holders first, then
 * repairs and inserts row by row. StoreCardHolder instead takes one row through TCommSys. Both
 * ways share HolderText, so its column widths must stay in step with EditedHolderText.
 */
#include "comm/commsys/CardHolderLoader.h"

#include "comm/commsys/TCommSys.h"
#include "comm/commsys/TKitMemDB.h"
#include "dbase/DbfTable.h"
#include "platform/Clock.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/RefusedWrite.h"
#include "store/TPortalisDB.h"
#include "store/TablePlace.h"
#include "store/TextUtils.h"

#include <QDate>

#include <limits>

namespace {

// A function-local static is built on first use, so a window can be installed at any time, even
// during static initialisation.
CardHolderLoadWindow &loadWindow()
{
    static CardHolderLoadWindow w;
    return w;
}

// Cuts, then pads, so the result is exactly width characters: "Manager of Sales" at 12 becomes
// "Manager of S". Without the cut a long name would push the later columns out of place.
QString fixed(const QString &text, int width)
{
    return text.left(width).leftJustified(width, u' ');
}

} // namespace

QString CardHolderLoader::HolderText(const QString &name, const QString &title, const QString &department)
{
    // The four "N/A" columns are 12, 12, 10 and 8 wide; with 35 + 12 + 12 before them the text has
    // 101 characters.
    const QString none = QStringLiteral("N/A");
    return fixed(name, 35) + fixed(title, 12) + fixed(department, 12) + fixed(none, 12) + fixed(none, 12)
        + fixed(none, 10) + fixed(none, 8);
}

QString CardHolderLoader::EditedHolderText(const QString &name, const QString &title, const QString &department)
{
    // leftJustified pads but does not cut here, so the columns line up only while name fits 35
    // characters and the other two 12 each.
    return name.leftJustified(35) + title.leftJustified(12) + department.leftJustified(12)
        + QString(12 + 12 + 10 + 8, u' ');
}

bool CardHolderLoader::StoreCardHolder(TCommSys &comm, DbfTable &users)
{
    const QString card = users.fieldByName(QStringLiteral("T_CARDNO")).asString().trimmed();
    if (card.isEmpty())
        return false;
    const QString text = HolderText(users.fieldByName(QStringLiteral("T_STAFFN")).asString(),
        users.fieldByName(QStringLiteral("T_TITLE")).asString(),
        users.fieldByName(QStringLiteral("T_DEPART")).asString());
    // Only receives the text found; the lookup serves to choose between update and add.
    QString stored;
    if (comm.FindCardHolder(card, stored))
        return comm.UpdateCardHolder(card, text);
    return comm.AddCardHolder(card, text);
}

QString CardHolderLoader::StaffAge(const QString &dateOfBirth)
{
    QDate birth;
    try {
        birth = ParseYMDDate(dateOfBirth);
    } catch (const EConvertError &) {
        // A day the month does not have: the age is left as it is rather
        // than the whole load stopped for it.
        return QString();
    }
    const int year = Clock::current().today().year();
    if (year < birth.year())
        return QString();
    // Subtracts years without looking at month or day: born 2000/12/31, the age on 2024/01/01 is
    // already "024". A birth in the current year gives "000".
    return QString::asprintf("%03d", year - birth.year());
}

CardHolderLoader::Result CardHolderLoader::Load(DbfTable &users, TKitMemDB &holders, const Step &step)
{
    TKitMemRecord clear;
    holders.Execute(TKitMemDB::OpClear, clear);

    Result result;
    bool repairing = true;
    // Looked up once before the walk; each handle then reads the row the table stands on.
    DbfField cardNo = users.fieldByName(QStringLiteral("T_CARDNO"));
    DbfField floorAccess = users.fieldByName(QStringLiteral("T_FLRACC"));
    DbfField overtime = users.fieldByName(QStringLiteral("T_OT"));
    DbfField access = users.fieldByName(QStringLiteral("T_ACCESS"));
    DbfField master = users.fieldByName(QStringLiteral("T_FPMAST"));
    DbfField age = users.fieldByName(QStringLiteral("T_STAFFAGE"));

    for (users.first(); !users.eof(); users.next()) {
        ++result.cardUsers;
        const QString card = cardNo.asString();

        // The repairs, each only where its rule applies, in one write of the row.
        QList<std::pair<DbfField *, QString>> repairs;
        if (floorAccess.asString().trimmed().isEmpty())
            repairs.append({ &floorAccess, QStringLiteral("00") });
        if (overtime.asString().trimmed().isEmpty())
            repairs.append({ &overtime, QStringLiteral("Y") });
        const QString level = access.asString().trimmed();
        // A level that is not a number cannot be rewritten; it stays as it is.
        if (!level.isEmpty() && IsAllDigits(level)) {
            // Level "5" becomes "005", while "1234" keeps its four digits.
            const QString threeDigits = QString::asprintf("%03d", level.toInt());
            if (threeDigits != access.asString())
                repairs.append({ &access, threeDigits });
        }
        // Taken before the repairs, so the count does not depend on whether the write succeeds. A
        // blank field becomes "N" and is no master.
        const bool isMaster = master.asString() == QLatin1String("Y");
        if (master.asString().trimmed().isEmpty())
            repairs.append({ &master, QStringLiteral("N") });
        const QString years = StaffAge(users.fieldByName(QStringLiteral("T_STAFFDOB")).asString());
        // An unchanged age adds no repair, so a row with nothing else to mend is not written at
        // all.
        if (!years.isEmpty() && years.left(3) != age.asString())
            repairs.append({ &age, years });
        bool gone = false;
        if (!repairs.isEmpty() && repairing) {
            const std::optional<DbfError> refused = TryWrite(users, [&] {
                users.edit();
                for (const auto &[field, value] : repairs)
                    field->setAsString(value);
                users.post();
            });
            // A deleted row concerns that row alone and leaves repairing on. Any other refusal
            // turns it off for the rest of the walk, though the present row is still loaded.
            if (refused) {
                LogLine(
                    QStringLiteral("Card holder load: card user %1 not repaired: %2").arg(card, refused->message()));
                // Another station deleted the card user meanwhile: no holder.
                gone = refused->code() == DbfError::RecordGone;
                // Another program holds the table: every other repair would
                // wait as long, so the cards are loaded as they stand.
                repairing = gone;
            }
        }

        // A row deleted meanwhile stays in cardUsers and is still reported to step, but adds
        // neither a master nor a holder.
        if (!gone) {
            if (isMaster)
                ++result.masters;
            TKitMemRecord holder(card,
                HolderText(users.fieldByName(QStringLiteral("T_STAFFN")).asString(),
                    users.fieldByName(QStringLiteral("T_TITLE")).asString(),
                    users.fieldByName(QStringLiteral("T_DEPART")).asString()));
            holders.Execute(TKitMemDB::OpInsert, holder);
        }
        if (step)
            step(result.cardUsers, card);
    }
    return result;
}

CardHolderLoader::Result CardHolderLoader::LoadStationCardUsers(
    TKitMemDB &holders, const std::function<void(int rows)> &counted, const Step &step)
{
    TPortalisDB &db = PortalisDB();
    if (!db.UserTable.active())
        db.OpenUserTable();
    // Told before the walk so that a progress display knows its full range when the first step
    // arrives.
    if (counted)
        counted(db.UserTable.recordCount());
    // A form open meanwhile finds the card table where it left it.
    const TablePlace keep(db.UserTable);
    const Result result = Load(db.UserTable, holders, step);
    // Held at 65535 because a plain cast would wrap: 70000 masters would become 4464.
    Globals().FingerprintMasterCount = quint16(qMin(result.masters, int(std::numeric_limits<quint16>::max())));
    return result;
}

void SetCardHolderLoadWindow(CardHolderLoadWindow window)
{
    loadWindow() = std::move(window);
}

void RunCardHolderLoad(TKitMemDB &holders, QWidget *owner)
{
    // The installed window must run the load itself, as nothing is loaded here after it returns.
    if (const CardHolderLoadWindow &window = loadWindow()) {
        window(holders, owner);
        return;
    }
    // Covers only the load without a window; an exception leaving the installed window goes on to
    // the caller.
    try {
        CardHolderLoader::LoadStationCardUsers(holders);
    } catch (const std::exception &e) {
        ShowError(QString::fromLocal8Bit(e.what()), owner);
    }
}
