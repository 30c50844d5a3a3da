#pragma once
// A dBase table as another tool writes it, byte for byte and without the
// station's engine: text fields only, each value encoded in the code page the
// header's language byte names (an ICU converter name, as Qt takes it) and
// blank-padded to its field, so that tests can hand the engine tables made in
// any code page (a translator's language table in GBK or Big5).

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <utility>

struct ForeignTextField
{
    QByteArray name; // ASCII, up to ten characters
    int width = 0; // bytes, 1..254
};

// Writes the table; every value must fit its field in that code page.
inline void WriteForeignTable(const QString &path, quint8 languageByte, const char *codePage,
    const QList<ForeignTextField> &fields, const QList<QStringList> &rows)
{
    QStringEncoder encode(codePage);
    ASSERT_TRUE(encode.isValid()) << codePage;
    int recordLength = 1;
    for (const ForeignTextField &f : fields)
        recordLength += f.width;
    const int headerLength = 32 + 32 * int(fields.size()) + 1;
    QByteArray bytes(32, '\0');
    bytes[0] = 0x03; // dBase III, no memo
    bytes[1] = char(126); // last changed 2026/12/24
    bytes[2] = 12;
    bytes[3] = 24;
    const auto le = [&bytes](int at, quint32 value, int size) {
        for (int i = 0; i < size; ++i)
            bytes[at + i] = char((value >> (8 * i)) & 0xFF);
    };
    le(4, quint32(rows.size()), 4);
    le(8, quint32(headerLength), 2);
    le(10, quint32(recordLength), 2);
    bytes[29] = char(languageByte);
    for (const ForeignTextField &f : fields) {
        QByteArray d(32, '\0');
        d.replace(0, f.name.size(), f.name);
        d[11] = 'C';
        d[16] = char(f.width);
        bytes += d;
    }
    bytes += '\x0D';
    for (const QStringList &row : rows) {
        bytes += ' ';
        for (int i = 0; i < fields.size(); ++i) {
            QByteArray value = encode.encode(row.value(i));
            ASSERT_FALSE(encode.hasError()) << row.value(i).toStdString();
            ASSERT_LE(value.size(), fields[i].width) << row.value(i).toStdString();
            value.append(QByteArray(fields[i].width - value.size(), ' '));
            bytes += value;
        }
    }
    bytes += '\x1A';
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}
