#pragma once
// The byte scrambling of frames to and from controllers reached over the
// network. When it is on, every byte of a frame, STX and ETX included, is
// XORed with a one-byte mask on its way out, and every byte received is XORed
// with the same mask before it is looked at; the same operation undoes
// itself, so both directions use one mask. Each network transport has a mode
// of its own: mode 2 is the TCP link of the unit sockets, mode 1 the datagram
// link. A mode without a mask leaves bytes as they are.
//
// Installation settings, TARVIN.INI:
//     [WZ7301]
//     Encode=TRUE     scrambling on when the value, upper-cased, is "TRUE"
//                     (the default); anything else turns it off. Read only,
//                     never written back.
//     Mask1=3C        mode 1 (datagram) mask, two hexadecimal digits
//     Mask2=5A        mode 2 (TCP) mask, two hexadecimal digits
// A missing mask, or one that is not one or two hexadecimal digits, gives
// the default shown. The controllers must be set to the same mask.

#include <QByteArray>
#include <QtGlobal>

class IniFile;

class FrameScrambler
{
public:
    enum Mode { DatagramMode = 1, TcpMode = 2 };
    static constexpr quint8 DefaultMask1 = 0x3C;
    static constexpr quint8 DefaultMask2 = 0x5A;

    // On, with the default masks.
    FrameScrambler() = default;
    FrameScrambler(bool on, quint8 mask1, quint8 mask2);

    static FrameScrambler fromSettings(const IniFile &ini);

    // The run-wide switch the main window sets from Encode at start-up.
    bool TcpScrambleOn() const { return m_on; }
    void setTcpScrambleOn(bool on) { m_on = on; }

    quint8 mask(int mode) const;

    // Whatever the switch says: the callers ask TcpScrambleOn first.
    quint8 ScrambleByte(quint8 byte, int mode) const { return byte ^ mask(mode); }
    QByteArray ScrambleOut(const QByteArray &text, int mode) const { return XorText(text, mask(mode)); }
    QByteArray ScrambleIn(const QByteArray &text, int mode) const { return XorText(text, mask(mode)); }
    static QByteArray XorText(const QByteArray &text, quint8 mask);

private:
    bool m_on = true;
    quint8 m_mask1 = DefaultMask1;
    quint8 m_mask2 = DefaultMask2;
};
