/*
 * Turns the settings into a switch and two masks once, then applies a mask byte by byte. The masks
 * are looked up by mode, and the XOR itself never consults the switch.
 */
#include "comm/link/FrameScrambler.h"

#include "platform/IniFile.h"

#include <cctype>

namespace {

const QString Section = QStringLiteral("WZ7301");

quint8 readMask(const IniFile &ini, const QString &key, quint8 def)
{
    const QString text = ini.readString(Section, key);
    if (text.isEmpty() || text.size() > 2)
        return def;
    // A character outside Latin-1 converts to 0, which is no hexadecimal digit, so it gives the
    // default too. "F" passes and yields 15.
    for (const QChar c : text)
        if (!std::isxdigit(uchar(c.toLatin1())))
            return def;
    return quint8(text.toUInt(nullptr, 16));
}

} // namespace

FrameScrambler::FrameScrambler(bool on, quint8 mask1, quint8 mask2)
    : m_on(on)
    , m_mask1(mask1)
    , m_mask2(mask2)
{ }

FrameScrambler FrameScrambler::fromSettings(const IniFile &ini)
{
    const bool on
        = ini.readString(Section, QStringLiteral("Encode"), QStringLiteral("TRUE")).toUpper() == QLatin1String("TRUE");
    return FrameScrambler(
        on, readMask(ini, QStringLiteral("Mask1"), DefaultMask1), readMask(ini, QStringLiteral("Mask2"), DefaultMask2));
}

quint8 FrameScrambler::mask(int mode) const
{
    switch (mode) {
    case DatagramMode:
        return m_mask1;
    case TcpMode:
        return m_mask2;
    }
    // XOR with 0 changes nothing, so an unknown mode passes bytes through.
    return 0;
}

QByteArray FrameScrambler::XorText(const QByteArray &text, quint8 mask)
{
    QByteArray out(text);
    // With mask 0x5A, 0x02 goes out as 0x58, and 0x58 comes back as 0x02.
    for (char &c : out)
        c = char(quint8(c) ^ mask);
    return out;
}
