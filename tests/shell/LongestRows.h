#pragma once
// Rows of a station table whose every field holds the longest value it can,
// for the checks that every report prints such rows whole: text fields the
// longest words of their width (FieldFilling), numbers all their digits, and
// the fields whose values keep a shape of their own (times, dates, flags) as
// the caller shapes them. Rows are told apart by their last character, so
// that unique keys hold.

#include "ReportTestSupport.h"

#include "dbase/DbfTable.h"
#include "store/TableStructures.h"

#include <QDate>

#include <algorithm>
#include <functional>

// The value of a field of a table on a row (from 1) where it keeps a shape
// of its own; empty: the longest value of its width.
using ShapedValue = std::function<QString(const QString &table, const DbfFieldDef &field, int row)>;

inline void FillLongest(
    DbfTable &table, const QString &tableName, const DbfFieldDef &field, int index, int row, const ShapedValue &shaped)
{
    auto value = table.fieldByName(field.name);
    switch (field.type) {
    case DbfFieldDef::Character: {
        if (const QString fixed = shaped ? shaped(tableName, field, row) : QString(); !fixed.isEmpty()) {
            value.setAsString(fixed);
            break;
        }
        QString text = FieldFilling(index, field.width);
        if (!text.isEmpty())
            text[text.size() - 1] = QChar(u'0' + row);
        value.setAsString(text);
        break;
    }
    case DbfFieldDef::Numeric:
    case DbfFieldDef::Float: {
        const int digits = field.decimals > 0 ? field.width - field.decimals - 1 : field.width;
        value.setAsString(QString(std::max(1, std::min(digits - 1, 9)), u'8') + QChar(u'0' + row % 10));
        break;
    }
    case DbfFieldDef::Date:
        value.setAsDate(QDate(2026, 12, 20 + row));
        break;
    case DbfFieldDef::Logical:
        value.setAsBoolean(true);
        break;
    default:
        break;
    }
}

// Appends `rows` such rows to the table def of folder; `finish` sees each
// row before it is posted (keys made of its values).
inline void FillLongestRows(const TableDef &def, const QString &folder, int rows, const ShapedValue &shaped = {},
    const std::function<void(DbfTable &)> &finish = {})
{
    DbfTable table;
    table.open(folder, def.name + QStringLiteral(".DBF"), def.indexes);
    for (int row = 1; row <= rows; ++row) {
        table.append();
        for (qsizetype i = 0; i < def.fields.size(); ++i)
            FillLongest(table, def.name, def.fields.at(i), int(i), row, shaped);
        if (finish)
            finish(table);
        table.post();
    }
}
