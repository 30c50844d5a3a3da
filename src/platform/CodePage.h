#pragma once
// Single-byte text of the station's files (tables, settings, text exports).
// Windows-1252 is the station's code page: bytes 0x80..0x9F carry the
// typographic characters, the rest is Latin-1. A character the code page
// cannot hold is written as '?'.

#include <QByteArray>
#include <QString>

namespace CodePage {

QString decode(const char *data, qsizetype size);
inline QString decode(const QByteArray &bytes)
{
    return decode(bytes.constData(), bytes.size());
}
QByteArray encode(QStringView text);
// Every character of text is one the code page holds (none would become '?').
bool holds(QStringView text);
// Appends the encoded text to out, without allocating a temporary.
void encodeInto(QStringView text, char *out, qsizetype size, char pad);

} // namespace CodePage
