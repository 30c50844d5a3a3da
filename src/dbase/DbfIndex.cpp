#include "dbase/DbfIndex.h"

#include "dbase/DbfValue.h"

#include <algorithm>

DbfIndex::DbfIndex(const DbfIndexDef &def, int fieldNumber, const DbfFieldDef &field, int fieldOffset)
    : m_def(def), m_fieldNumber(fieldNumber), m_field(field), m_fieldOffset(fieldOffset),
      m_keyWidth(DbfValue::keyWidth(field))
{
}

void DbfIndex::makeKey(const char *record, char *out) const
{
    DbfValue::makeKey(m_field, record + m_fieldOffset, out);
}

void DbfIndex::setKey(quint32 recno, const char *record)
{
    const size_t need = (size_t(recno) + 1) * m_keyWidth;
    if (m_keys.size() < need) {
        if (m_keys.capacity() < need)
            m_keys.reserve(std::max(need, m_keys.capacity() * 2));
        m_keys.resize(need, ' ');
    }
    makeKey(record, m_keys.data() + size_t(recno) * m_keyWidth);
}

bool DbfIndex::keyDiffers(quint32 recno, const char *record) const
{
    char buffer[256];
    std::vector<char> large;
    char *k = buffer;
    if (m_keyWidth > int(sizeof buffer)) {
        large.resize(m_keyWidth);
        k = large.data();
    }
    makeKey(record, k);
    return compareKeys(k, key(recno)) != 0;
}

bool DbfIndex::before(quint32 entry, const char *k, quint32 recno) const
{
    const int c = compareKeys(key(entry), k);
    return c < 0 || (c == 0 && entry < recno);
}

DbfIndex::Pos DbfIndex::lowerBound(const char *k, quint32 recno) const
{
    // The first block whose last entry is not before (k, recno).
    int lo = 0, hi = int(m_blocks.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (before(m_blocks[mid].back(), k, recno))
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == int(m_blocks.size()))
        return end();
    const auto &block = m_blocks[lo];
    auto it = std::lower_bound(block.begin(), block.end(), recno,
                               [&](quint32 entry, quint32 r) { return before(entry, k, r); });
    return {lo, int(it - block.begin())};
}

DbfIndex::Pos DbfIndex::next(Pos p) const
{
    if (!valid(p))
        return p.block < 0 ? begin() : end();
    if (++p.offset >= int(m_blocks[p.block].size()))
        return {p.block + 1, 0};
    return p;
}

DbfIndex::Pos DbfIndex::prev(Pos p) const
{
    if (p.block < 0)
        return p;
    if (p.offset > 0 && p.block < int(m_blocks.size()))
        return {p.block, p.offset - 1};
    if (p.block == 0)
        return {-1, 0};
    return {p.block - 1, int(m_blocks[p.block - 1].size()) - 1};
}

void DbfIndex::insert(quint32 recno)
{
    if (m_blocks.empty()) {
        m_blocks.push_back({recno});
        return;
    }
    Pos p = lowerBound(key(recno), recno);
    if (!valid(p))
        p = {int(m_blocks.size()) - 1, int(m_blocks.back().size())};
    auto &block = m_blocks[p.block];
    block.insert(block.begin() + p.offset, recno);
    if (int(block.size()) > kBlockLimit) {
        std::vector<quint32> upper(block.begin() + kBlockLimit / 2, block.end());
        block.resize(kBlockLimit / 2);
        m_blocks.insert(m_blocks.begin() + p.block + 1, std::move(upper));
    }
}

void DbfIndex::erase(quint32 recno)
{
    const Pos p = lowerBound(key(recno), recno);
    if (!valid(p) || at(p) != recno)
        return;
    auto &block = m_blocks[p.block];
    block.erase(block.begin() + p.offset);
    if (block.empty())
        m_blocks.erase(m_blocks.begin() + p.block);
}

qsizetype DbfIndex::size() const
{
    qsizetype n = 0;
    for (const auto &block : m_blocks)
        n += qsizetype(block.size());
    return n;
}

void DbfIndex::setBlocks(const std::vector<quint32> &unsortedLive)
{
    std::vector<quint32> sorted = unsortedLive;
    std::sort(sorted.begin(), sorted.end(), [&](quint32 a, quint32 b) {
        const int c = compareKeys(key(a), key(b));
        return c < 0 || (c == 0 && a < b);
    });
    m_blocks.clear();
    // Half-full blocks leave room for rows added later without an early split.
    for (size_t i = 0; i < sorted.size(); i += kBlockLimit / 2) {
        const size_t j = std::min(sorted.size(), i + kBlockLimit / 2);
        m_blocks.emplace_back(sorted.begin() + i, sorted.begin() + j);
    }
}
