/*
 * Keeps one tag's row numbers sorted in blocks of packed entries, with a parallel array holding a
 * copy of each block's last entry. Lookups search that array to choose a block, then search inside
 * the block; insert and erase start from the same lookup. Both read the row's key from the key
 * store, so a row whose key changes has to be erased before setKey overwrites the old key, and
 * inserted after. No block is ever left empty, and stepping between positions relies on that.
 */
#include "dbase/DbfIndex.h"

#include "dbase/DbfValue.h"

#include <algorithm>

namespace {

// Room for one key or entry: on the stack for the usual widths, as keys are
// made for every row written or read again.
class Scratch
{
public:
    explicit Scratch(int size)
    {
        if (size > int(sizeof m_local)) {
            m_wide.resize(size_t(size));
            m_data = m_wide.data();
        }
    }
    // A copied m_data would still point into the other object's buffer.
    Scratch(const Scratch &) = delete;
    Scratch &operator=(const Scratch &) = delete;
    char *data() { return m_data; }

private:
    char m_local[300];
    std::vector<char> m_wide;
    char *m_data = m_local;
};

} // namespace

// The initializers build on each other in member order: a 10-byte key gives 14-byte entries and
// 8192 / 14 = 585 entries a block. Entries wider than 512 bytes get the minimum of 16.
DbfIndex::DbfIndex(const DbfIndexDef &def, int fieldNumber, const DbfFieldDef &field, int fieldOffset)
    : m_def(def)
    , m_fieldNumber(fieldNumber)
    , m_field(field)
    , m_fieldOffset(fieldOffset)
    , m_keyWidth(DbfValue::keyWidth(field))
    , m_entrySize(m_keyWidth + int(sizeof(quint32)))
    , m_blockLimit(std::max(16, kBlockBytes / m_entrySize))
{ }

void DbfIndex::makeKey(const char *record, char *out) const
{
    DbfValue::makeKey(m_field, record + m_fieldOffset, out);
}

void DbfIndex::setKey(quint32 recno, const char *record)
{
    const size_t need = (size_t(recno) + 1) * m_keyWidth;
    if (m_keys.size() < need) {
        // At least doubling the capacity keeps row-by-row appends from reallocating each time.
        // Growth invalidates pointers obtained from key().
        if (m_keys.capacity() < need)
            m_keys.reserve(std::max(need, m_keys.capacity() * 2));
        m_keys.resize(need, ' ');
    }
    makeKey(record, m_keys.data() + size_t(recno) * m_keyWidth);
}

bool DbfIndex::keyDiffers(const char *key, const char *record) const
{
    Scratch made(m_keyWidth);
    makeKey(record, made.data());
    return compareKeys(made.data(), key) != 0;
}

void DbfIndex::makeEntry(quint32 recno, char *out) const
{
    std::memcpy(out, key(recno), m_keyWidth);
    // The number is stored in native byte order, so entries are ordered by before(), not by one
    // memcmp over their whole width.
    std::memcpy(out + m_keyWidth, &recno, sizeof recno);
}

void DbfIndex::setFence(int block)
{
    const Block &b = m_blocks[size_t(block)];
    std::memcpy(m_fences.data() + size_t(block) * m_entrySize, entry(b, count(b) - 1), m_entrySize);
}

DbfIndex::Pos DbfIndex::lowerBound(const char *k, quint32 recno) const
{
    // The first block whose last entry is not before (k, recno).
    int lo = 0, hi = int(m_blocks.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (before(fence(mid), k, recno))
            lo = mid + 1;
        else
            hi = mid;
    }
    // Past this check the block's last entry is not before the target, so the inner search always
    // ends on a real entry.
    if (lo == int(m_blocks.size()))
        return end();
    const Block &block = m_blocks[size_t(lo)];
    int first = 0, last = count(block);
    while (first < last) {
        const int mid = (first + last) / 2;
        if (before(entry(block, mid), k, recno))
            first = mid + 1;
        else
            last = mid;
    }
    return { lo, first };
}

DbfIndex::Pos DbfIndex::next(Pos p) const
{
    if (!valid(p))
        return p.block < 0 ? begin() : end();
    // Stepping off the last block gives the same position as end().
    if (++p.offset >= count(m_blocks[size_t(p.block)]))
        return { p.block + 1, 0 };
    return p;
}

DbfIndex::Pos DbfIndex::prev(Pos p) const
{
    if (p.block < 0)
        return p;
    if (p.offset > 0 && p.block < int(m_blocks.size()))
        return { p.block, p.offset - 1 };
    // Also covers an empty tag, where end() is block 0.
    if (p.block == 0)
        return { -1, 0 };
    // From end() this lands on the last entry of the last block.
    return { p.block - 1, count(m_blocks[size_t(p.block) - 1]) - 1 };
}

void DbfIndex::insert(quint32 recno)
{
    Scratch room(m_entrySize);
    char *newEntry = room.data();
    makeEntry(recno, newEntry);
    if (m_blocks.empty()) {
        m_blocks.emplace_back(newEntry, newEntry + m_entrySize);
        m_fences.assign(newEntry, newEntry + m_entrySize);
        return;
    }
    Pos p = lowerBound(key(recno), recno);
    // The new entry sorts after all others, so it is appended to the last block.
    if (!valid(p))
        p = { int(m_blocks.size()) - 1, count(m_blocks.back()) };
    Block &block = m_blocks[size_t(p.block)];
    block.insert(block.begin() + ptrdiff_t(p.offset) * m_entrySize, newEntry, newEntry + m_entrySize);
    // With a limit of 585, the 586th entry splits the block into 292 and 294.
    if (count(block) > m_blockLimit) {
        const int keep = m_blockLimit / 2;
        Block upper(block.begin() + ptrdiff_t(keep) * m_entrySize, block.end());
        block.resize(size_t(keep) * m_entrySize);
        // This can reallocate m_blocks and leave the block reference dangling, so the lower half
        // is trimmed first.
        m_blocks.insert(m_blocks.begin() + p.block + 1, std::move(upper));
        m_fences.insert(m_fences.begin() + ptrdiff_t(p.block + 1) * m_entrySize, size_t(m_entrySize), '\0');
        setFence(p.block);
        setFence(p.block + 1);
    } else if (p.offset == count(block) - 1) {
        setFence(p.block);
    }
}

void DbfIndex::erase(quint32 recno)
{
    const Pos p = lowerBound(key(recno), recno);
    // A row that is not in the tag is ignored.
    if (!valid(p) || at(p) != recno)
        return;
    Block &block = m_blocks[size_t(p.block)];
    block.erase(
        block.begin() + ptrdiff_t(p.offset) * m_entrySize, block.begin() + ptrdiff_t(p.offset + 1) * m_entrySize);
    if (block.empty()) {
        m_blocks.erase(m_blocks.begin() + p.block);
        m_fences.erase(m_fences.begin() + ptrdiff_t(p.block) * m_entrySize,
            m_fences.begin() + ptrdiff_t(p.block + 1) * m_entrySize);
    } else if (p.offset == count(block)) {
        setFence(p.block);
    }
}

qsizetype DbfIndex::size() const
{
    qsizetype n = 0;
    for (const Block &block : m_blocks)
        n += count(block);
    return n;
}

void DbfIndex::setBlocks(std::vector<quint32> sorted)
{
    // Ties fall back to the record number, the same order before() searches by.
    std::sort(sorted.begin(), sorted.end(), [&](quint32 a, quint32 b) {
        const int c = compareKeys(key(a), key(b));
        return c < 0 || (c == 0 && a < b);
    });
    m_blocks.clear();
    m_fences.clear();
    // Half-full blocks leave room for rows added later without an early split.
    const size_t perBlock = size_t(m_blockLimit / 2);
    // With a limit of 585, 1000 rows fill blocks of 292, 292, 292 and 124.
    for (size_t i = 0; i < sorted.size(); i += perBlock) {
        const size_t j = std::min(sorted.size(), i + perBlock);
        Block block(size_t(j - i) * m_entrySize);
        for (size_t k = i; k < j; ++k)
            makeEntry(sorted[k], block.data() + (k - i) * m_entrySize);
        m_blocks.push_back(std::move(block));
        m_fences.resize(m_blocks.size() * m_entrySize);
        setFence(int(m_blocks.size()) - 1);
    }
}
