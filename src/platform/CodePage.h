#pragma once
// Single-byte text of the station's files (tables, settings, text exports).
// Windows-1252 is the station's code page: bytes 0x80..0x9F carry the
// typographic characters, the rest is Latin-1. A character the code page
// cannot hold is written as '?'.
//
// A table another tool wrote (a translator's language table, a file from
// elsewhere) names the code page of its text in the language byte of its
// dBase header; CodePage::Page is that code page, single-byte or double-byte
// (GBK, Big5, Korean, Japanese), as dBase numbers them. The station's own
// tables are Windows-1252 (byte 0x03).

#include <QByteArray>
#include <QString>

#include <memory>
#include <mutex>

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

// The code page of a table's text. Pages live for the whole run and may be
// used from any thread. Bytes below 0x80 are ASCII in every page; a byte or
// pair of bytes the page does not map reads as U+FFFD, a character it cannot
// hold is written as '?', and a text is cut to a width in bytes only between
// whole characters.
class Page
{
public:
    // Windows-1252, the station's code page (language byte 0x03).
    static const Page &station();
    // The page a dBase language byte names; nullptr for a byte that names
    // none this station knows. 0x00 (no page named) is the station's.
    static const Page *forLanguageByte(quint8 languageByte);

    // "windows-1252", "GBK", ...
    const char *name() const { return m_name; }
    // The byte a table in this page is written with.
    quint8 languageByte() const { return m_languageByte; }
    bool isStation() const { return this == &station(); }

    QString decode(const char *data, qsizetype size) const;
    QByteArray encode(QStringView text) const;
    bool holds(QStringView text) const;
    // The text's bytes in out, as many whole characters as size holds, the
    // rest pad.
    void encodeInto(QStringView text, char *out, qsizetype size, char pad) const;
    // How many bytes the text takes.
    qsizetype byteLength(QStringView text) const;

    Page(const char *name, quint8 languageByte);
    ~Page();
    Page(const Page &) = delete;
    Page &operator=(const Page &) = delete;

private:
    // The page's characters, read once from the converter of its name.
    struct Map;
    const Map &map() const;

    const char *m_name;
    quint8 m_languageByte;
    mutable std::once_flag m_made;
    mutable std::unique_ptr<Map> m_map;
};

} // namespace CodePage
