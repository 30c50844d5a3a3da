#pragma once
// The live line: one stored transaction as the main window's live view, the
// remote terminals, the transaction server and the printer receive it. The
// storage writes it as a line of 126 characters, every field left-aligned,
// blank-padded and cut to its width:
//
//     date 10, time 8, code 3, description 30, bus 2, unit 2, reader 2,
//     card 10, controller 12, door 12, holder 35
//
// and the main window takes it back, split into the same eleven fields.
// OnlineLineQueue holds the lines between the two.

#include <QString>

#include <deque>
#include <mutex>

struct OnlineTransactionRecord
{
    static constexpr int LineLength = 126;

    QString Date; // empty: no line was waiting
    QString Time;
    QString Code;
    QString Description;
    QString Bus;
    QString Unit;
    QString Reader;
    QString Card;
    QString Controller;
    QString Door;
    QString Holder;

    // The 126-character line.
    QString toLine() const;
    // The fields of a line, each without its padding. A text that is not a
    // whole line gives a record with an empty date.
    static OnlineTransactionRecord fromLine(const QString &line);
};

// The queue of live lines. It holds whole lines only: when the main window
// falls behind, the oldest whole line makes room for the newest, so a line
// is never cut. Any thread may push; the main window pops.
class OnlineLineQueue
{
public:
    // As many whole lines as the old 2048-byte ring held.
    static constexpr int DefaultCapacity = 2048 / OnlineTransactionRecord::LineLength;

    explicit OnlineLineQueue(int capacity = DefaultCapacity);

    void Clear();
    int Count() const;
    int Capacity() const { return m_capacity; }
    // Appends the line, dropping the oldest when the queue is full.
    void Push(const QString &line);
    // The oldest line, removed; false when none waits.
    bool Pop(QString &line);

private:
    const int m_capacity;
    mutable std::mutex m_lock;
    std::deque<QString> m_lines;
};
