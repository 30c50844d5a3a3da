#pragma once
// A station with a data module and its configuration caches, and the small
// table helpers the cache and card import tests share.

#include "ScriptedMessageService.h"
#include "TempStation.h"
#include "dbase/DbfTable.h"
#include "store/TPortalisDB.h"
#include "store/TPortalisUtil.h"
#include "store/TableStructures.h"

#include <gtest/gtest.h>

#include <QList>
#include <QMap>
#include <utility>

using FieldValues = QList<std::pair<QString, QString>>;

class UtilFixture : public ::testing::Test
{
protected:
    UtilFixture()
        : db(station.path(QStringLiteral("SYSDATA")), station.folder())
        , util(db, station.station().settings())
    { }

    QString sysData() { return station.path(QStringLiteral("SYSDATA")); }

    // An empty station table, replacing any earlier one.
    void makeTable(const QString &name) { CreateStationTable(*FindTableDef(name), sysData(), name, true); }

    // Appends rows through a handle of the test's own, with the table's indexes.
    void addRows(const QString &name, const QList<FieldValues> &rows)
    {
        DbfTable table;
        table.open(sysData(), name + QStringLiteral(".DBF"), FindTableDef(name)->indexes);
        for (const FieldValues &row : rows) {
            table.append();
            for (const auto &[field, value] : row)
                table.fieldByName(field).setAsString(value);
            table.post();
        }
    }

    // The row of key in the table's first index, as field -> text; empty
    // when there is no such row.
    QMap<QString, QString> rowOf(const QString &name, const QString &key)
    {
        DbfTable table;
        const TableDef &def = *FindTableDef(name);
        table.open(sysData(), name + QStringLiteral(".DBF"), def.indexes);
        table.setIndex(def.indexes.first().tagName);
        QMap<QString, QString> values;
        if (!table.findKey(key))
            return values;
        for (const DbfFieldDef &field : def.fields)
            values.insert(field.name, table.fieldByName(field.name).asString());
        return values;
    }

    TempStation station;
    ScriptedMessageService boxes;
    TPortalisDB db;
    TPortalisUtil util;
};
