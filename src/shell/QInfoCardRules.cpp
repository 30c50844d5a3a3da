/*
 * Converts card rows to the texts a form shows and back again, with one field table driving both
 * directions. ShownCardFields passes each stored text through shown. SaveCardRow edits the row,
 * lets WriteCardFields convert the entries, posts, and then brings the fingerprint master count
 * and the communication side's card holder into line with the posted row. Beside these stand a
 * search for another card with the same finger ID, the reading of settings, right checks, and a
 * photo that stays in memory until it is saved.
 */
#include "shell/QInfoCardRules.h"

#include "comm/commsys/CardHolderLoader.h"
#include "comm/commsys/TCommSys.h"
#include "platform/Clock.h"
#include "store/Globals.h"
#include "store/LeaveBalance.h"
#include "store/ShownRow.h"
#include "store/Station.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TextUtils.h"
#include "ui/CardPhoto.h"

#include <QFile>

namespace {

const QString kDateFormat = QStringLiteral("yyyy/MM/dd");

// How a field is shown and stored.
enum class Kind {
    Key, // shown, never written
    Text,
    Trimmed, // written trimmed
    Date,
    Flag, // a Yes/No list
    Number,
    Match, // the dual-card match number, written three digits wide
    CardType,
    Leave,
    Balance, // shown as stored, written as the balance of the leave texts
};

// Reading and writing both loop over this table, so a field added here is shown and saved without
// further code. Its kind picks the conversion in each direction.
const struct
{
    const char *name;
    Kind kind;
} kFields[] = {
    { "T_CARDNO", Kind::Key },
    { "T_STAFFN", Kind::Text },
    { "T_SDATE", Kind::Date },
    { "T_EDATE", Kind::Date },
    { "T_ACTIVE", Kind::Flag },
    { "T_ACCESS", Kind::Text },
    { "T_FLRACC", Kind::Text },
    { "T_SMSMODE", Kind::Flag },
    { "T_DCMATCHNO", Kind::Match },
    { "T_CARDTYPE", Kind::CardType },
    { "T_GTMODE", Kind::Flag },
    { "T_GTSHIFTNO", Kind::Text },
    { "T_STAFFC", Kind::Text },
    { "T_DEPART", Kind::Text },
    { "T_TITLE", Kind::Text },
    { "T_SHIFT", Kind::Text },
    { "T_OT", Kind::Flag },
    { "T_LEAVE", Kind::Leave },
    { "T_LFOR", Kind::Leave },
    { "T_LBAL", Kind::Balance },
    { "T_USER1", Kind::Text },
    { "T_USER2", Kind::Text },
    { "T_STAFFDOB", Kind::Date },
    { "T_STAFFAGE", Kind::Number },
    { "T_STAFFADD", Kind::Trimmed },
    { "T_VEH", Kind::Text },
    { "T_STAFFIC", Kind::Text },
    { "T_STAFFTEL", Kind::Trimmed },
    { "T_FPMAST", Kind::Flag },
    { "T_DUALFPMAST", Kind::Flag },
    { "T_RX7000_FPID", Kind::Text },
};

QString field(StationTable &table, const char *name)
{
    return table.fieldByName(QLatin1String(name)).asString();
}

// Text that does not give a valid date becomes today, whether the parser throws or returns an
// invalid date.
QDate storedDate(const QString &text)
{
    try {
        const QDate date = ParseYMDDate(text);
        if (date.isValid())
            return date;
    } catch (const EConvertError &) { }
    return Clock::current().today();
}

// Anything but digits counts as 0: "012" gives 12, "12a" gives 0.
int storedNumber(const QString &text)
{
    return IsAllDigits(text) ? StrToIntDefault(text, 0) : 0;
}

// Unexpected texts fall to one side: a flag is "1" only for exactly "Y", and a card type is "0"
// only for exactly "0", so a blank one shows as "1". A match number loses its leading zeros here,
// "007" becoming "7", and stored puts them back.
QString shown(Kind kind, const QString &stored)
{
    switch (kind) {
    case Kind::Date:
        return storedDate(stored).toString(kDateFormat);
    case Kind::Flag:
        return stored == u"Y" ? QStringLiteral("1") : QStringLiteral("0");
    case Kind::Number:
    case Kind::Match:
        return QString::number(storedNumber(stored));
    case Kind::CardType:
        return stored == u"0" ? QStringLiteral("0") : QStringLiteral("1");
    case Kind::Leave:
        return LeaveDaysText(stored);
    default:
        return stored;
    }
}

// Not a full mirror of shown: dates, numbers and card types are written as entered. A flag other
// than "1" becomes "N".
QString stored(Kind kind, const QString &entered)
{
    switch (kind) {
    case Kind::Flag:
        return entered == u"1" ? QStringLiteral("Y") : QStringLiteral("N");
    case Kind::Match:
        // 7 becomes "007"; text that is not a number converts to 0 and becomes "000"; 1234 keeps
        // its four digits.
        return QString::asprintf("%03d", entered.toInt());
    case Kind::Leave:
        return LeaveDaysText(entered);
    case Kind::Trimmed:
        return entered.trimmed();
    default:
        return entered;
    }
}

} // namespace

CardFieldTexts ShownCardFields(StationTable &t)
{
    CardFieldTexts texts;
    for (const auto &f : kFields)
        texts.insert(QLatin1String(f.name), shown(f.kind, field(t, f.name)));
    return texts;
}

// The table must already be in edit. Fields missing from entered keep their stored text. The
// balance is worked out from the leave entries and the days taken, so the text entered for it is
// ignored, though T_LBAL must be present for it to be written. A leave entry that cannot be parsed
// counts as 0.
void WriteCardFields(StationTable &t, const CardFieldTexts &entered, double taken)
{
    const auto days
        = [&entered](const char *name) { return ParseLeaveDays(entered.value(QLatin1String(name))).value_or(0); };
    for (const auto &f : kFields) {
        const QString name = QLatin1String(f.name);
        if (f.kind == Kind::Key || !entered.contains(name))
            continue;
        t.fieldByName(name).setAsString(f.kind == Kind::Balance
                ? LeaveBalanceText(days("T_LEAVE"), days("T_LFOR"), taken)
                : stored(f.kind, entered.value(name)));
    }
}

void SaveCardRow(Station &station, StationTable &t, const CardFieldTexts &entered, const ShownRow *shown)
{
    // Read before the edit, since WriteCardFields may overwrite this field and the count below
    // needs the old value.
    const QString storedMaster = field(t, "T_FPMAST");
    const double taken = AnnualLeaveTaken(station.portalisDB().SysDataPath(), field(t, "T_CARDNO"));
    t.edit();
    WriteCardFields(t, entered, taken);
    // Comes after the entries are written and before the post, so what it does to the row is part
    // of the same write.
    if (shown)
        shown->keepOthersChanges(t);
    t.post();

    GlobalSettings &g = station.globals();
    // Taken from the row and not from entered, which may lack the field or differ from what was
    // posted. The count changes only on a change: N to Y adds one, Y to N takes one off but never
    // below 0, and Y to Y leaves it.
    const QString master = field(t, "T_FPMAST");
    if (master == u"Y" && storedMaster != u"Y")
        ++g.FingerprintMasterCount;
    else if (master != u"Y" && storedMaster == u"Y" && g.FingerprintMasterCount > 0)
        --g.FingerprintMasterCount;

    // The card holder table keeps the last-use part.
    const QString holder
        = CardHolderLoader::EditedHolderText(field(t, "T_STAFFN"), field(t, "T_TITLE"), field(t, "T_DEPART"));
    station.comm().UpdateCardHolder(field(t, "T_CARDNO").trimmed(), holder);
}

// Scans the table in its current order and returns the first other card with this ID, as stored
// and untrimmed. An empty ID or "00000" is held by nobody. ownCard has to be passed trimmed,
// because it is compared with trimmed card numbers.
QString FingerIdHolder(StationTable &t, const QString &id, const QString &ownCard)
{
    if (id.isEmpty() || id == u"00000")
        return {};
    const int position = t.hasRecord() ? t.recNo() : 0;
    // Returns to the row the caller stood on by walking from the first row until the record number
    // matches. Position 0 means there was no row, and the table stays at the start.
    const auto back = [&] {
        t.first();
        while (position && !t.eof() && t.recNo() != position)
            t.next();
    };
    QString holder;
    try {
        for (t.first(); !t.eof(); t.next()) {
            const QString fid = field(t, "T_RX7000_FPID");
            if (fid != u"00000" && fid == id && field(t, "T_CARDNO").trimmed() != ownCard) {
                holder = field(t, "T_CARDNO");
                break;
            }
        }
    } catch (...) {
        // The caller's row is restored on an error as well, before the exception goes on.
        back();
        throw;
    }
    back();
    return holder;
}

// A closed or empty table gives the default settings. Otherwise the table is left on its first
// row, the only one read.
QuickCardSettings ReadQuickCardSettings(StationTable &param)
{
    QuickCardSettings settings;
    if (!param.isOpen())
        return settings;
    param.first();
    if (param.hasRecord()) {
        settings.user1 = field(param, "T_USERDEF1");
        settings.user2 = field(param, "T_USERDEF2");
        settings.photos = field(param, "T_PHOTO") == u"Y";
    }
    return settings;
}

// index counts from 1, so 25 reads character 24 of the text. A text too short for the index means
// not granted, instead of a read past its end.
bool ItemGranted(Station &station, int main, int sub, int index)
{
    const QString &rights = station.rights().item(main, sub);
    return index >= 1 && index <= rights.size() && RightGranted(rights.at(index - 1));
}

// All four rights are needed; one missing refuses the update.
bool CardUpdateGranted(Station &station)
{
    return ItemGranted(station, 3, 1, 25) && ItemGranted(station, 3, 2, 2) && ItemGranted(station, 3, 2, 10)
        && ItemGranted(station, 3, 2, 14);
}

// ---------------------------------------------------------------- QuickCardPhoto

void QuickCardPhoto::clear()
{
    // With both flags off and no image, a later save leaves the stored file as it is.
    m_image = QImage();
    m_reset = false;
    m_loaded = false;
}

// The picture shown is not marked as loaded, so saving the card does not write the same photo
// again.
void QuickCardPhoto::show(Station &station, const QString &card)
{
    clear();
    QImage image;
    if (LoadCardPhotoCopy(station, card, QStringLiteral("_ABC.BMP"), image))
        m_image = image;
}

// A file that cannot be read leaves the present picture and both flags untouched. Success cancels
// an earlier reset, so save writes the file instead of deleting it.
bool QuickCardPhoto::load(const QString &path)
{
    QImage image;
    QString error;
    if (!LoadPictureFile(path, image, error) || image.isNull())
        return false;
    m_image = image;
    m_loaded = true;
    m_reset = false;
    return true;
}

// The stored file is not touched yet; save deletes it, unless load, show or clear drops the mark
// first.
void QuickCardPhoto::reset()
{
    m_image = QImage();
    m_reset = true;
    m_loaded = false;
}

// False only when a newly loaded picture could not be written. Having nothing to do counts as
// success: no path for the card, no picture, or one that was merely shown. The file is removed
// only after a reset.
bool QuickCardPhoto::save(Station &station, const QString &card) const
{
    const QString path = CardPhotoPath(station, card);
    if (path.isEmpty())
        return true;
    if (m_image.isNull()) {
        if (m_reset)
            QFile::remove(path);
        return true;
    }
    return !m_loaded || SaveBitmapFile(m_image, path);
}
