#include "platform/CodePage.h"

namespace {
// Windows-1252 0x80..0x9F; 0 marks the five unassigned bytes (kept as C1 controls).
const char16_t kHigh[32] = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC,
    0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };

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

void encodeInto(QStringView text, char *out, qsizetype size, char pad)
{
    const qsizetype n = qMin(size, text.size());
    for (qsizetype i = 0; i < n; ++i)
        out[i] = encodeChar(text[i].unicode());
    for (qsizetype i = n; i < size; ++i)
        out[i] = pad;
}

} // namespace CodePage
