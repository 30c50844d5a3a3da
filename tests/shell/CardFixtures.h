#pragma once
// Card users, photos, day files and system settings on a temporary station,
// for the tests of the card tab, the photo and locate windows and the card
// quick setting.

#include "dbase/DbfTable.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QMap>
#include <QString>

using CardRow = QMap<QString, QString>;

// The card user tables made and opened (UserTable, CardDBTable, CardDispTable).
inline void makeCardTables(Station &station)
{
    TPortalisDB &db = station.portalisDB();
    db.CreateUserTable(db.UserTable, QStringLiteral("Kx7USER"), true);
    db.OpenUserTable();
}

inline void addCardUser(Station &station, const CardRow &fields)
{
    StationTable &t = station.portalisDB().UserTable;
    t.append();
    for (auto it = fields.begin(); it != fields.end(); ++it)
        t.fieldByName(it.key()).setAsString(it.value());
    t.post();
}

// The system settings row with fields set (the table made when missing and opened).
inline void setParams(Station &station, const CardRow &fields)
{
    TPortalisDB &db = station.portalisDB();
    db.CheckParamTable();
    if (!db.ParamTable.isOpen())
        db.OpenParamTable();
    StationTable &t = db.ParamTable;
    t.first();
    t.edit();
    for (auto it = fields.begin(); it != fields.end(); ++it)
        t.fieldByName(it.key()).setAsString(it.value());
    t.post();
}

// A day file TR<day>.DBF in LOGDATA with rows of CARDNO, TIME and TRANS_DESC.
inline void writeDayFile(Station &station, const QString &day, const QList<CardRow> &rows)
{
    const QString folder = station.filePath(QStringLiteral("LOGDATA"));
    const QString name = QStringLiteral("TR") + day + QStringLiteral(".DBF");
    DbfTable::create(folder + u'/' + name, TransLogTableDef(QStringLiteral("TR") + day).fields);
    DbfTable t;
    t.open(folder, name);
    for (const CardRow &row : rows) {
        t.append();
        t.fieldByName(QStringLiteral("DATE")).setAsString(day.left(4) + u'/' + day.mid(4, 2) + u'/' + day.mid(6));
        for (auto it = row.begin(); it != row.end(); ++it)
            t.fieldByName(it.key()).setAsString(it.value());
        t.post();
    }
}

// A picture of one colour, w x h.
inline QImage solidImage(const QColor &colour, int w = 8, int h = 6)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The photo file of card, a bitmap of colour.
inline QString writeCardPhoto(Station &station, const QString &card, const QColor &colour)
{
    const QString path = station.filePath(QStringLiteral("PHOTO/_C") + card + QStringLiteral(".CDC"));
    solidImage(colour).save(path, "BMP");
    return path;
}

// The colour in the middle of a picture file read as a bitmap; invalid when unreadable.
inline QColor bitmapColour(const QString &path)
{
    QImage image;
    if (!image.load(path, "BMP"))
        return {};
    return image.pixelColor(image.width() / 2, image.height() / 2);
}
