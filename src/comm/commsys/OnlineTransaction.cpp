/*
 * Converts a transaction record to a fixed-width line and back, and passes such lines between
 * threads through a bounded queue. One column table drives both toLine and fromLine, so the two
 * directions agree on order and widths. Each queue method that touches the lines holds the same
 * mutex for its whole call.
 */
#include "comm/commsys/OnlineTransaction.h"

#include "store/TextUtils.h"

#include <algorithm>
#include <array>

namespace {

struct Column
{
    int width;
    QString OnlineTransactionRecord::*field;
};

using R = OnlineTransactionRecord;
// The widths must add up to LineLength: fromLine refuses any other length, so a width changed here
// alone would make every line come back empty.
const std::array<Column, 11> kColumns { {
    { 10, &R::Date },
    { 8, &R::Time },
    { 3, &R::Code },
    { 30, &R::Description },
    { 2, &R::Bus },
    { 2, &R::Unit },
    { 2, &R::Reader },
    { 10, &R::Card },
    { 12, &R::Controller },
    { 12, &R::Door },
    { 35, &R::Holder },
} };

} // namespace

QString OnlineTransactionRecord::toLine() const
{
    QString line;
    line.reserve(LineLength);
    for (const Column &c : kColumns)
        line += (this->*c.field).left(c.width).leftJustified(c.width, u' ');
    return line;
}

OnlineTransactionRecord OnlineTransactionRecord::fromLine(const QString &line)
{
    OnlineTransactionRecord record;
    if (line.size() != LineLength)
        return record;
    qsizetype at = 0;
    for (const Column &c : kColumns) {
        record.*c.field = WithoutTrailingBlanks(QStringView(line).mid(at, c.width));
        at += c.width;
    }
    // Code loses its leading blanks too; the other fields keep theirs.
    record.Code = record.Code.trimmed();
    return record;
}

OnlineLineQueue::OnlineLineQueue(int capacity)
    : m_capacity(std::max(capacity, 1))
{ }

void OnlineLineQueue::Clear()
{
    const std::lock_guard lock(m_lock);
    m_lines.clear();
}

int OnlineLineQueue::Count() const
{
    const std::lock_guard lock(m_lock);
    return int(m_lines.size());
}

void OnlineLineQueue::Push(const QString &line)
{
    const std::lock_guard lock(m_lock);
    // The constructor raises the capacity to at least 1, so this loop ends at the latest with an
    // empty queue.
    while (int(m_lines.size()) >= m_capacity)
        m_lines.pop_front();
    m_lines.push_back(line);
}

bool OnlineLineQueue::Pop(QString &line)
{
    const std::lock_guard lock(m_lock);
    if (m_lines.empty())
        return false;
    line = std::move(m_lines.front());
    m_lines.pop_front();
    return true;
}
