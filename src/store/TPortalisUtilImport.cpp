// The card import line: its layout in TARVIN.INI and the card user it makes.

#include "store/TPortalisUtil.h"

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "store/InstallationSettings.h"
#include "store/RefusedWrite.h"
#include "store/TPortalisDB.h"
#include "store/TextUtils.h"

#include <QDate>
#include <QStringConverter>
#include <QStringDecoder>

#include <optional>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace {

struct LayoutKey
{
    const char *key;
    int width;
};

// In the order of the columns of a line.
const LayoutKey kLayout[10] = {
    { "CardNo", 10 },
    { "StaffCode", 15 },
    { "StaffName", 35 },
    { "StartDate", 10 },
    { "EndDate", 10 },
    { "ActiveFlag", 1 },
    { "VehicleNo", 20 },
    { "ICNo", 12 },
    { "TelNo", 20 },
    { "Addr", 255 },
};

const QString kSection = QStringLiteral("CardImport");
const QString kCardIndex = QStringLiteral("I_CARDNO");

// Text columns come filled on the right with "*" by the fixed-width export:
// everything from the first "*" on is dropped, unless the text starts with
// one (a text of filler only is kept whole).
QString withoutFiller(const QString &text)
{
    const qsizetype star = text.indexOf(u'*');
    return star >= 1 ? text.left(star) : text;
}

QString storedDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy/MM/dd"));
}

// A date column of a line: the day it names, nothing when it holds no text
// (the column is left out, or the line ends before it); false when it holds
// text that names no day, which is never made a date of today's parts.
bool readDate(const QString &text, std::optional<QDate> &date)
{
    date.reset();
    if (text.trimmed().isEmpty())
        return true;
    if (!IsWholeYMDDate(text))
        return false;
    try {
        date = ParseYMDDate(text);
    } catch (const EConvertError &) {
        return false;
    }
    return true;
}

std::optional<QDate> storedDateOf(const QString &text)
{
    std::optional<QDate> date;
    return readDate(text, date) ? date : std::nullopt;
}

} // namespace

QStringList CardImportLines(const QByteArray &File)
{
    // A mark at the start (Notepad writes one for UTF-8 and for its
    // "Unicode") says how the text is written; without one it is the
    // station's code page, as the fixed-width exports write it.
    if (const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(File)) {
        QStringDecoder decoder(*marked);
        return TextLines(decoder.decode(File));
    }
    return TextLines(CodePage::decode(File));
}

void TFileStruRec::cutLine(const QString &line)
{
    qsizetype position = 0;
    for (size_t column = 0; column < widths.size(); ++column) {
        if (widths[column] == 0)
            continue;
        texts[column] = line.mid(position, widths[column]);
        position += widths[column];
    }
}

void TPortalisUtil::LoadCardImportLayout(TFileStruRec &Rec)
{
    std::array<quint16, 10> widths {};
    for (size_t column = 0; column < widths.size(); ++column) {
        const LayoutKey &k = kLayout[column];
        const int width = m_settings.readInteger(kSection, QLatin1String(k.key), k.width);
        if (width < 0 || width > 65535)
            throw std::range_error(QStringLiteral("TARVIN.INI [CardImport] %1=%2 is outside 0 to 65535")
                                       .arg(QLatin1String(k.key))
                                       .arg(width)
                                       .toStdString());
        widths[column] = quint16(width);
    }
    // Written back so that after the first import the file shows every key.
    for (size_t column = 0; column < widths.size(); ++column)
        m_settings.writeInteger(kSection, QLatin1String(kLayout[column].key), widths[column]);
    m_settings.save();
    Rec.widths = widths;
    Rec.texts.fill(QString());
    m_importSkipped = 0;
}

CardImportResult TPortalisUtil::ImportCardRecord(const TFileStruRec &Rec)
{
    const QString number = Rec.texts[ImpCardNo].trimmed();
    if (number.isEmpty())
        return CardImportResult::Blank;
    // Card numbers are ten digits throughout the station; anything else
    // would be a card no controller and no form can reach.
    if (!IsAllDigits(number) || number.size() > 10) {
        ++m_importSkipped;
        return CardImportResult::BadCardNo;
    }
    const QString card = PadString(true, 10, number, u'0');
    const auto skipped = [&](CardImportResult result, const QString &why) {
        ++m_importSkipped;
        LogLine(QStringLiteral("Card import: card %1 not written: %2").arg(card, why));
        return result;
    };

    // Read before the table is touched, so that a line with a date that is
    // none, or a text the table cannot hold, leaves no half-written card.
    std::optional<QDate> first;
    std::optional<QDate> last;
    for (const auto &[column, field, date] :
        { std::tuple { ImpStartDate, "T_SDATE", &first }, std::tuple { ImpEndDate, "T_EDATE", &last } }) {
        if (!readDate(Rec.texts[column], *date))
            return skipped(CardImportResult::BadDate,
                QStringLiteral("field %1: \"%2\" is no date").arg(QLatin1String(field), Rec.texts[column]));
    }
    const std::pair<const char *, QString> texts[] = {
        { "T_STAFFC", Rec.texts[ImpStaffCode] },
        { "T_STAFFN", withoutFiller(Rec.texts[ImpStaffName]) },
        { "T_VEH", withoutFiller(Rec.texts[ImpVehicleNo]) },
        { "T_STAFFIC", withoutFiller(Rec.texts[ImpICNo]) },
        { "T_STAFFTEL", withoutFiller(Rec.texts[ImpTelNo]) },
        { "T_STAFFADD", withoutFiller(Rec.texts[ImpAddr]) },
    };
    for (const auto &[field, text] : texts)
        if (!CodePage::holds(text))
            return skipped(CardImportResult::BadText,
                QStringLiteral("field %1: \"%2\" holds a character that the station's code page cannot store")
                    .arg(QLatin1String(field), text));

    StationTable &users = m_db.UserTable;
    if (!users.active())
        m_db.OpenUserTable();
    const QString viewIndex = users.indexName();
    const bool otherIndex = viewIndex.compare(kCardIndex, Qt::CaseInsensitive) != 0;
    if (otherIndex)
        users.setIndexName(kCardIndex);

    auto set = [&users](const char *field, const QString &value) {
        users.fieldByName(QLatin1String(field)).setAsString(value);
    };
    const bool found = users.findKey(card);
    // A line without a date leaves the card's own; a new card starts today.
    const auto own = [&](const char *field) {
        return found ? storedDateOf(users.fieldByName(QLatin1String(field)).asString())
                     : std::optional(Clock::current().today());
    };
    if (!first)
        first = own("T_SDATE");
    if (!last)
        last = own("T_EDATE");
    if (first && last && *last < *first)
        std::swap(first, last);
    std::optional<DbfError> refused;
    try {
        refused = TryWrite(users, [&] {
            if (found) {
                users.edit();
            } else {
                users.append();
                set("T_CARDNO", card);
            }
            for (const auto &[field, text] : texts)
                set(field, text);
            // A stored date that names no day, where the line gives none, stays as it is.
            if (first)
                set("T_SDATE", storedDate(*first));
            if (last)
                set("T_EDATE", storedDate(*last));
            set("T_ACTIVE", Rec.texts[ImpActiveFlag] == u"1" ? QStringLiteral("Y") : QStringLiteral("N"));
            if (!found) {
                set("T_STAFFDOB", storedDate(Clock::current().today()));
                set("T_STAFFAGE", QStringLiteral("0"));
                set("T_ACCESS", QStringLiteral("001"));
                set("T_FLRACC", QStringLiteral("001"));
                set("T_SMSMODE", QStringLiteral("N"));
                set("T_DCMATCHNO", QStringLiteral("000"));
                set("T_GTMODE", QStringLiteral("N"));
                set("T_GTSHIFTNO", QStringLiteral("000"));
                set("T_PIN", DefaultCardPin(m_settings));
                set("T_CARDTYPE", QStringLiteral("0"));
                set("T_DEPART", QStringLiteral("N/A"));
                set("T_TITLE", QStringLiteral("N/A"));
                set("T_SHIFT", QStringLiteral("Default"));
                set("T_OT", QStringLiteral("N"));
                set("T_LEAVE", QStringLiteral("0.00"));
                set("T_LFOR", QStringLiteral("0.00"));
                set("T_LBAL", QStringLiteral("0.00"));
                users.fieldByName(QStringLiteral("T_LEXP")).setAsFloat(0);
                set("T_USER1", QString());
                set("T_USER2", QString());
                set("T_FPMAST", QStringLiteral("N"));
                set("T_DUALFPMAST", QStringLiteral("N"));
                set("T_FPUID", QStringLiteral("00000"));
                set("T_FPTID", QStringLiteral("00000000"));
                set("T_RX7000_FPID", QStringLiteral("00000"));
            }
            users.post();
        });
    } catch (...) {
        users.cancel();
        if (otherIndex)
            users.setIndexName(viewIndex);
        throw;
    }
    if (otherIndex)
        users.setIndexName(viewIndex);
    if (refused) {
        ++m_importSkipped;
        LogLine(QStringLiteral("Card import: card %1 not written: %2").arg(card, refused->message()));
        return CardImportResult::Refused;
    }

    // Only a card new to the station gets fresh fingerprint cells: an
    // existing card keeps the identifiers its card row still names.
    if (!found) {
        // A new card goes in with its cells or not at all: one whose cells
        // another program keeps from being written is taken out again, told
        // and counted as skipped, and the import goes on.
        if (const std::optional<DbfError> cells = RefusalOf([&] { InitCardFingerCells(card); })) {
            if (TryWrite(users, [&] { users.remove(); })) {
                // Kept out as well: the card stays, and the next reindex gives it its cells.
                LogLine(QStringLiteral("Card import: card %1 stored without its fingerprint cells: %2")
                            .arg(card, cells->message()));
                return CardImportResult::Inserted;
            }
            ++m_importSkipped;
            LogLine(QStringLiteral("Card import: card %1 not written: %2").arg(card, cells->message()));
            return CardImportResult::Refused;
        }
    }
    // An existing card without its fingerprint row (a table copied from
    // elsewhere) gets one, so that its enrolments have cells to go to. The
    // card keeps the line's update when the row is refused: its row was
    // missing before the line, and the text log says so.
    if (found) {
        if (const std::optional<DbfError> cells = RefusalOf([&] {
                std::optional<FingerCellTable> alone;
                (m_fingerRun ? *m_fingerRun : alone.emplace(m_db)).addZero(card);
            }))
            LogLine(QStringLiteral("Card import: card %1 stored without its fingerprint cells: %2")
                        .arg(card, cells->message()));
    }
    return found ? CardImportResult::Updated : CardImportResult::Inserted;
}

void TPortalisUtil::InitCardFingerCells(const QString &CardNo)
{
    std::optional<FingerCellTable> alone;
    (m_fingerRun ? *m_fingerRun : alone.emplace(m_db)).setZero(CardNo);
}

TPortalisUtil::FingerCellRun::FingerCellRun(TPortalisUtil &util)
    : m_util(util)
{
    if (!m_util.m_fingerRun) {
        m_util.m_fingerRun = std::make_unique<FingerCellTable>(m_util.m_db);
        m_started = true;
    }
}

TPortalisUtil::FingerCellRun::~FingerCellRun()
{
    if (m_started)
        m_util.m_fingerRun.reset();
}
