/*
 * Converts between table bytes and Unicode text. The free functions handle Windows-1252, one byte
 * per character, from a fixed table. A Page handles another code page, chosen by a table's
 * language byte: on first need map() asks Qt's converter about the single bytes and byte pairs and
 * keeps the answers in both directions, and later calls look them up there. The station's own Page
 * passes its work to the free functions.
 */
#include "platform/CodePage.h"

#include <QHash>
#include <QStringDecoder>

#include <vector>

namespace {
// Windows-1252 0x80..0x9F; 0 marks the five unassigned bytes (kept as C1 controls).
const char16_t kHigh[32] = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC,
    0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };

// ASCII and U+00A0 to U+00FF are their own byte. The rest is searched in kHigh, where the index
// gives the byte: U+2019 is entry 18, so 0x80 + 18 = 0x92. A character found nowhere, U+0080 among
// them, becomes '?'.
char encodeChar(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return char(0x80 + i);
    return '?';
}
} // namespace

namespace CodePage {

QString decode(const char *data, qsizetype size)
{
    QString out(size, Qt::Uninitialized);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char b = static_cast<unsigned char>(data[i]);
        dst[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

QByteArray encode(QStringView text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = encodeChar(text[i].unicode());
    return out;
}

// Tests by a round trip: a character without a byte comes back as '?' and differs, while a real
// '?' comes back equal and passes.
bool holds(QStringView text)
{
    for (const QChar c : text) {
        const char b = encodeChar(c.unicode());
        const unsigned char u = static_cast<unsigned char>(b);
        const QChar back = (u >= 0x80 && u < 0xA0) ? QChar(kHigh[u - 0x80]) : QChar(u);
        if (back != c)
            return false;
    }
    return true;
}

// Fills exactly size bytes: longer text is cut, shorter text padded, and no terminator is added.
void encodeInto(QStringView text, char *out, qsizetype size, char pad)
{
    const qsizetype n = qMin(size, text.size());
    for (qsizetype i = 0; i < n; ++i)
        out[i] = encodeChar(text[i].unicode());
    for (qsizetype i = n; i < size; ++i)
        out[i] = pad;
}

} // namespace CodePage

// ---------------------------------------------------------------- Page

namespace {

// A Unicode noncharacter, so it does not clash with a character of a page.
constexpr char16_t kNone = 0xFFFF;
constexpr char16_t kReplacement = 0xFFFD;

// The code pages dBase numbers in a table's language byte, by the name Qt's
// converters (ICU) know them by.
struct Named
{
    quint8 languageByte;
    const char *name;
};

const Named kNamed[] = {
    { 0x01, "IBM437" },
    { 0x02, "IBM850" },
    { 0x04, "macintosh" },
    { 0x08, "IBM865" },
    { 0x09, "IBM437" },
    { 0x0A, "IBM850" },
    { 0x0B, "IBM437" },
    { 0x0D, "IBM437" },
    { 0x0E, "IBM850" },
    { 0x0F, "IBM437" },
    { 0x10, "IBM850" },
    { 0x11, "IBM437" },
    { 0x12, "IBM850" },
    { 0x13, "windows-932" },
    { 0x14, "IBM850" },
    { 0x15, "IBM437" },
    { 0x16, "IBM850" },
    { 0x17, "IBM865" },
    { 0x18, "IBM437" },
    { 0x19, "IBM437" },
    { 0x1A, "IBM850" },
    { 0x1B, "IBM437" },
    { 0x1C, "IBM863" },
    { 0x1D, "IBM850" },
    { 0x1F, "IBM852" },
    { 0x22, "IBM852" },
    { 0x23, "IBM852" },
    { 0x24, "IBM860" },
    { 0x25, "IBM850" },
    { 0x26, "IBM866" },
    { 0x37, "IBM850" },
    { 0x40, "IBM852" },
    { 0x4D, "GBK" },
    { 0x4E, "windows-949" },
    { 0x4F, "Big5" },
    { 0x50, "windows-874" },
    { 0x64, "IBM852" },
    { 0x65, "IBM866" },
    { 0x66, "IBM865" },
    { 0x67, "IBM861" },
    { 0x6A, "IBM737" },
    { 0x6B, "IBM857" },
    { 0x6C, "IBM863" },
    { 0x78, "Big5" },
    { 0x79, "windows-949" },
    { 0x7A, "GBK" },
    { 0x7B, "windows-932" },
    { 0x7C, "windows-874" },
    { 0x7D, "windows-1255" },
    { 0x7E, "windows-1256" },
    { 0x86, "IBM737" },
    { 0x87, "IBM852" },
    { 0x88, "IBM857" },
    { 0x96, "x-mac-cyrillic" },
    { 0x97, "x-mac-centraleurroman" },
    { 0x98, "x-mac-greek" },
    { 0xC8, "windows-1250" },
    { 0xC9, "windows-1251" },
    { 0xCA, "windows-1254" },
    { 0xCB, "windows-1253" },
    { 0xCC, "windows-1257" },
};

// The language bytes that name Windows-1252 (the station's code page); 0x00
// names no page, which dBase readers take as theirs.
bool namesStation(quint8 languageByte)
{
    return languageByte == 0x00 || languageByte == 0x03 || languageByte == 0x57 || languageByte == 0x58
        || languageByte == 0x59;
}

// One character decoded from bytes on their own; kNone when they are not
// one whole character of the page.
char16_t decodedAlone(const char *name, const char *bytes, qsizetype size, bool &incomplete)
{
    QStringDecoder decoder(name, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(QByteArrayView(bytes, size));
    // No output at all is taken as a lead byte waiting for its trail; map() relies on this to find
    // the lead bytes. A character outside the 16-bit range comes out as two units and is refused
    // below, as the tables hold one unit per entry.
    incomplete = text.isEmpty();
    if (decoder.hasError() || text.size() != 1 || text.front().unicode() == kReplacement || text.front().isSurrogate())
        return kNone;
    return text.front().unicode();
}

} // namespace

namespace CodePage {

struct Page::Map
{
    bool valid = false;
    char16_t single[256];
    bool lead[256] = {};
    // By lead byte * 256 + trail byte; empty for a page of single bytes.
    std::vector<char16_t> pairs;
    // A character's bytes: one byte, or lead * 256 + trail.
    QHash<char16_t, quint16> bytesOf;
};

Page::Page(const char *name, quint8 languageByte)
    : m_name(name)
    , m_languageByte(languageByte)
{ }

Page::~Page() = default;

const Page &Page::station()
{
    static const Page page("windows-1252", 0x03);
    return page;
}

// Gives null for a byte no row lists, or when Qt has no converter of that name. The five station
// bytes share one page, whose own language byte is 0x03. Returned pages live until the program
// ends.
const Page *Page::forLanguageByte(quint8 languageByte)
{
    if (namesStation(languageByte))
        return &station();
    // One page per name, made the first time a table names it.
    static const std::vector<std::unique_ptr<Page>> pages = [] {
        // One page per row of kNamed, in the same order, because the lookup below uses the row's
        // index for both. Rows with the same name still get separate pages; their tables are built
        // only when map() is called.
        std::vector<std::unique_ptr<Page>> made;
        for (const Named &n : kNamed)
            made.push_back(std::make_unique<Page>(n.name, n.languageByte));
        return made;
    }();
    for (size_t i = 0; i < std::size(kNamed); ++i)
        if (kNamed[i].languageByte == languageByte)
            return pages[i]->map().valid ? pages[i].get() : nullptr;
    return nullptr;
}

const Page::Map &Page::map() const
{
    // Threads may ask for the same page at once: one builds the tables while the others wait, and
    // m_map is set only when they are complete.
    std::call_once(m_made, [this] {
        auto map = std::make_unique<Map>();
        map->valid = QStringDecoder(m_name).isValid();
        bool doubleByte = false;
        for (int b = 0; b < 256; ++b) {
            map->single[b] = kNone;
            if (b < 0x80) {
                map->single[b] = char16_t(b);
                continue;
            }
            if (!map->valid)
                continue;
            const char byte = char(b);
            bool incomplete = false;
            map->single[b] = decodedAlone(m_name, &byte, 1, incomplete);
            map->lead[b] = incomplete;
            doubleByte = doubleByte || incomplete;
        }
        if (doubleByte) {
            map->pairs.assign(256 * 256, kNone);
            for (int l = 0x80; l < 256; ++l) {
                if (!map->lead[l])
                    continue;
                // Trails below 0x40 are not tried; decode() uses the same limit, so the two must
                // change together.
                for (int t = 0x40; t < 256; ++t) {
                    const char pair[2] = { char(l), char(t) };
                    bool incomplete = false;
                    map->pairs[size_t(l) * 256 + size_t(t)] = decodedAlone(m_name, pair, 2, incomplete);
                }
            }
        }
        // The first code found for a character wins, single bytes before pairs and lower codes
        // before higher. If 0x81CA and 0xFA54 decode to the same character, it is encoded as
        // 0x81CA, so decoding and encoding again can change the bytes but not the text.
        for (int b = 0x80; b < 256; ++b)
            if (map->single[b] != kNone && !map->bytesOf.contains(map->single[b]))
                map->bytesOf.insert(map->single[b], quint16(b));
        for (size_t code = 0; code < map->pairs.size(); ++code)
            if (map->pairs[code] != kNone && !map->bytesOf.contains(map->pairs[code]))
                map->bytesOf.insert(map->pairs[code], quint16(code));
        m_map = std::move(map);
    });
    return *m_map;
}

QString Page::decode(const char *data, qsizetype size) const
{
    if (isStation())
        return CodePage::decode(data, size);
    const Map &m = map();
    QString out;
    out.reserve(size);
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char b = static_cast<unsigned char>(data[i]);
        if (b < 0x80) {
            out.append(QChar(b));
        } else if (m.lead[b]) {
            // A lead at the very end gets trail 0 and yields one replacement character. After an
            // unmapped pair, a trail of 0x41 is read again as "A", while one of 0x90 is swallowed
            // with its lead.
            const unsigned char t = i + 1 < size ? static_cast<unsigned char>(data[i + 1]) : 0;
            const char16_t c = t >= 0x40 ? m.pairs[size_t(b) * 256 + t] : kNone;
            out.append(QChar(c == kNone ? kReplacement : c));
            // A pair the page does not map leaves a trail that is a character of its own.
            if (c != kNone || t >= 0x80)
                ++i;
        } else {
            out.append(QChar(m.single[b] == kNone ? kReplacement : m.single[b]));
        }
    }
    return out;
}

qsizetype Page::byteLength(QStringView text) const
{
    if (isStation())
        return text.size();
    const Map &m = map();
    qsizetype length = 0;
    // A character the page lacks looks up as 0 and counts one byte, matching the '?' that
    // encodeInto writes for it.
    for (const QChar c : text)
        length += c.unicode() < 0x80 || m.bytesOf.value(c.unicode(), 0) < 0x100 ? 1 : 2;
    return length;
}

QByteArray Page::encode(QStringView text) const
{
    if (isStation())
        return CodePage::encode(text);
    // The buffer is exactly as long as the encoded text, so encodeInto neither cuts nor pads here.
    // This holds only while byteLength counts by the same rules.
    QByteArray out(byteLength(text), Qt::Uninitialized);
    encodeInto(text, out.data(), out.size(), ' ');
    return out;
}

bool Page::holds(QStringView text) const
{
    if (isStation())
        return CodePage::holds(text);
    const Map &m = map();
    for (const QChar c : text)
        if (c.unicode() >= 0x80 && !m.bytesOf.contains(c.unicode()))
            return false;
    return true;
}

// Stops at the first character that does not fit whole, so a pair is not split. With size 4, "A"
// and two double-byte characters take 1 + 2 bytes; the last would need 5, so the fourth byte is
// pad.
void Page::encodeInto(QStringView text, char *out, qsizetype size, char pad) const
{
    if (isStation())
        return CodePage::encodeInto(text, out, size, pad);
    const Map &m = map();
    qsizetype n = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const quint16 code = u < 0x80 ? u : m.bytesOf.value(u, quint16('?'));
        if (code < 0x100) {
            if (n + 1 > size)
                break;
            out[n++] = char(code);
        } else {
            if (n + 2 > size)
                break;
            // Lead byte first, the order in which decode() reads a pair.
            out[n++] = char(code >> 8);
            out[n++] = char(code & 0xFF);
        }
    }
    for (; n < size; ++n)
        out[n] = pad;
}

} // namespace CodePage
