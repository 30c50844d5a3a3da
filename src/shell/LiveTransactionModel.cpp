/*
 * Keeps the latest records in a queue of limited length and serves them to the views as table
 * rows. Append fills the blank row, adds a row or shifts all rows up, and sends the signal that
 * fits the case, so that the views stay in step with the queue. The translated transaction text is
 * made when a record arrives, whereas header texts are translated at each request.
 */
#include "shell/LiveTransactionModel.h"

#include "shell/LiveLines.h"
#include "store/Translate.h"

#include <algorithm>

// Headers and Widths are indexed by Column, so their order must follow that enum.
const std::array<const char *, LiveTransactionModel::ColumnCount> LiveTransactionModel::Headers { "Date", "Time",
    "Controller Name", "Door Name", "Bus", "Addr", "Door", "Card No", "Card Name", "Transactions" };
const std::array<int, LiveTransactionModel::ColumnCount> LiveTransactionModel::Widths { 65, 55, 80, 80, 30, 30, 30, 70,
    140, 200 };

QString LiveTransactionModel::FixedWidthSample(int column)
{
    switch (column) {
    case DateColumn:
        return QStringLiteral("0000/00/00");
    case TimeColumn:
        return QStringLiteral("00:00:00");
    case BusColumn:
    case AddrColumn:
    case ReaderColumn:
        return QStringLiteral("00");
    case CardColumn:
        return QStringLiteral("0000000000");
    default:
        return QString();
    }
}

LiveTransactionModel::LiveTransactionModel(int capacity, QObject *parent)
    : QAbstractTableModel(parent)
    , m_capacity(std::max(capacity, 1))
{ }

void LiveTransactionModel::Clear()
{
    // The reset makes the views drop their selection and ask for the row count again, which is now
    // 1 for the blank row.
    beginResetModel();
    m_entries.clear();
    endResetModel();
}

void LiveTransactionModel::Append(const OnlineTransactionRecord &record)
{
    Row row { record, TransactionColumnText(record) };
    const int before = Count();
    if (before == 0) {
        // The empty row takes the first entry.
        m_entries.push_back(std::move(row));
        // rowCount() was 1 and stays 1, so this is a change of data; announcing an insertion would
        // give the views a row too many.
        emit dataChanged(index(0, 0), index(0, ColumnCount - 1));
    } else if (before < m_capacity) {
        // The new row's index equals the old count: with 7 entries, rows 0 to 6, it is row 7. The
        // views must be told before the queue grows.
        beginInsertRows(QModelIndex(), before, before);
        m_entries.push_back(std::move(row));
        endInsertRows();
    } else {
        // Every row moves up one; the grid keeps its shape.
        m_entries.pop_front();
        m_entries.push_back(std::move(row));
        // With a capacity of 200 this names rows 0 to 199, as each now shows another entry.
        emit dataChanged(index(0, 0), index(m_capacity - 1, ColumnCount - 1));
    }
}

void LiveTransactionModel::RetranslateHeaders()
{
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

int LiveTransactionModel::rowCount(const QModelIndex &parent) const
{
    // A table has no rows below a cell, so a valid parent gets 0.
    return parent.isValid() ? 0 : std::max(Count(), 1);
}

int LiveTransactionModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LiveTransactionModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return QVariant();
    // Only the blank row of an empty list lies beyond the entries; it shows empty text.
    if (index.row() >= Count())
        return QString();
    const Row &row = m_entries[size_t(index.row())];
    const OnlineTransactionRecord &r = row.record;
    switch (index.column()) {
    case DateColumn:
        return r.Date;
    case TimeColumn:
        return r.Time;
    case ControllerColumn:
        return r.Controller;
    case DoorColumn:
        return r.Door;
    case BusColumn:
        return r.Bus;
    case AddrColumn:
        return r.Unit;
    case ReaderColumn:
        return r.Reader;
    case CardColumn:
        return r.Card;
    case HolderColumn:
        return r.Holder;
    case TransactionColumn:
        return row.transaction;
    default:
        return QVariant();
    }
}

QVariant LiveTransactionModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QVariant();
    return Translate(QString::fromLatin1(Headers[size_t(section)]));
}
