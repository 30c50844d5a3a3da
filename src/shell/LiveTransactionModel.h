#pragma once
// The entries of a live list (the latest transactions or the latest alarms)
// as the rows of its grid, oldest first, in the ten columns both lists
// share. A full list drops its oldest entry for a new one. An empty list
// still shows one empty row under the headers.

#include "comm/commsys/OnlineTransaction.h"

#include <QAbstractTableModel>

#include <array>
#include <deque>

class LiveTransactionModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column : int {
        DateColumn,
        TimeColumn,
        ControllerColumn,
        DoorColumn,
        BusColumn,
        AddrColumn,
        ReaderColumn,
        CardColumn,
        HolderColumn,
        TransactionColumn,
        ColumnCount
    };
    // Untranslated header texts and widths in pixels.
    static const std::array<const char *, ColumnCount> Headers;
    static const std::array<int, ColumnCount> Widths;
    // The shape of the values of a column whose values all have one length
    // (dates, times, bus, unit and reader numbers, card numbers), each digit
    // a "0"; empty for the columns of names and descriptions.
    static QString FixedWidthSample(int column);

    explicit LiveTransactionModel(int capacity, QObject *parent = nullptr);

    int Capacity() const { return m_capacity; }
    // Entries held, 0 to Capacity.
    int Count() const { return int(m_entries.size()); }
    // Entry 0 is the oldest.
    const OnlineTransactionRecord &Entry(int i) const { return m_entries.at(size_t(i)).record; }

    void Clear();
    void Append(const OnlineTransactionRecord &record);
    // The header texts are translated when asked for; after a change of
    // language the views ask again.
    void RetranslateHeaders();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Row
    {
        OnlineTransactionRecord record;
        QString transaction; // the translated column text, made once
    };

    const int m_capacity;
    std::deque<Row> m_entries;
};
