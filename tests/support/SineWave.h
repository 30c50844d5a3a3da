#pragma once
// A WAV file of a sine tone, 16-bit mono, as the tests of the alarm sound
// file write it into a station folder.

#include <QByteArray>

#include <cmath>
#include <cstring>

inline QByteArray SineWav(double frequency, int seconds, int rate = 22050)
{
    const qint32 frames = rate * seconds;
    QByteArray data(frames * 2, '\0');
    for (qint32 i = 0; i < frames; ++i) {
        const auto s = qint16(12000 * std::sin(2 * M_PI * frequency * i / rate));
        std::memcpy(data.data() + 2 * i, &s, 2);
    }
    QByteArray wav;
    const auto u32 = [&wav](quint32 v) { wav.append(reinterpret_cast<const char *>(&v), 4); };
    const auto u16 = [&wav](quint16 v) { wav.append(reinterpret_cast<const char *>(&v), 2); };
    wav.append("RIFF");
    u32(36 + data.size());
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(data.size());
    return wav + data;
}
