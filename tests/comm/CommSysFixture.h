/*
 * Gives each test its own station: rows are written straight into the SYSDATA tables, then
 * makeCommSys builds the communication object over them, and the results are read back from it or
 * from the LOGDATA day files. The row helpers are static and find the folder through the global
 * PortalisDB, so they need the fixture's station to be alive. The comm pointer is null until a
 * test creates the object.
 */
#pragma once
// A station on a temporary folder with its setup tables made, the clock
// standing still, and a communication object on it; helpers to add setup
// rows and to read the day files back.

#include "TempStation.h"
#include "comm/commsys/TCommSys.h"
#include "dbase/DbfTable.h"
#include "platform/Clock.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"

#include <QDateTime>
#include <QMap>
#include <gtest/gtest.h>

#include <memory>

using Row = QMap<QString, QString>;

class CommSysFixture : public ::testing::Test
{
protected:
    CommSysFixture() { m_station.makeCommTables(); }

    // Called once the setup rows are in place, as CardHolderLoaderTest does in its SetUp. A second
    // call replaces the object.
    void makeCommSys(std::chrono::milliseconds lockStep = TCommSys::DefaultLockStep)
    {
        comm = std::make_unique<TCommSys>(m_station.station(), lockStep);
    }

    // Appends one row to a SYSDATA table.
    static void addRow(const QString &fileName, const Row &fields)
    {
        DbfTable table;
        // The definition's indexes are opened with the table. Its pointer is used unchecked, so
        // fileName must be a table FindTableDef knows.
        table.open(PortalisDB().SysDataPath(), fileName, FindTableDef(fileName)->indexes);
        table.append();
        for (auto it = fields.begin(); it != fields.end(); ++it)
            table.fieldByName(it.key()).setAsString(it.value());
        table.post();
    }

    static void addController(const QString &bus, const QString &unit, const QString &name,
        const QString &type = QStringLiteral("0"), const QString &site = QString())
    {
        addRow(QStringLiteral("Kx7CTRLER.DBF"),
            { { "T_NAME", name }, { "T_BUSNO", bus }, { "T_ADDR", unit }, { "T_TYPE", type }, { "T_DMODE", "2" },
                { "T_SITE", site } });
    }

    // T_FIELD joins the three numbers as given, without padding: bus 0, unit 03 and door 1 make
    // 0031.
    static void addDoor(const QString &bus, const QString &unit, const QString &door, const QString &name)
    {
        addRow(QStringLiteral("Kx7DOOR.DBF"),
            { { "T_NAME", name }, { "T_BUSNO", bus }, { "T_ADDR", unit }, { "T_DOORNO", door },
                { "T_FIELD", bus + unit + door } });
    }

    // The default day is the fixed clock's date, 5 March 2024.
    QString dayFile(const QString &prefix, const QString &day = QStringLiteral("20240305")) const
    {
        return m_station.path(QStringLiteral("LOGDATA")) + u'/' + prefix + day + QStringLiteral(".DBF");
    }

    // Every row of a day file in file order, each field without its padding.
    QList<Row> rows(const QString &prefix, const QString &day = QStringLiteral("20240305")) const
    {
        QList<Row> all;
        DbfTable table;
        table.open(m_station.path(QStringLiteral("LOGDATA")), prefix + day + QStringLiteral(".DBF"));
        for (table.first(); !table.eof(); table.next()) {
            Row row;
            for (int i = 0; i < table.fieldCount(); ++i)
                row[table.fieldDef(i).name] = table.field(i).asString();
            all.append(row);
        }
        return all;
    }

    // Reads until a record comes back with an empty Date, which marks the end. The record is new
    // in each round, so no field carries over from the line before. Needs comm to be set.
    QList<OnlineTransactionRecord> drainLines()
    {
        QList<OnlineTransactionRecord> lines;
        for (;;) {
            OnlineTransactionRecord record;
            comm->ReadOnlineTransaction(record);
            if (record.Date.isEmpty())
                return lines;
            lines.append(record);
        }
    }

    // The declaration order counts: members are destroyed in reverse, so comm goes first, while
    // the clock and the station it uses still exist, and m_useClock goes before the m_clock it
    // refers to.
    TempStation m_station;
    FixedClock m_clock { QDateTime(QDate(2024, 3, 5), QTime(9, 0, 0)) };
    ScopedClock m_useClock { m_clock };
    std::unique_ptr<TCommSys> comm;
};
