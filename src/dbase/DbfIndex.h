#pragma once
// One index tag of an open table, kept in memory: the rows not deleted, in
// the order of (key, record number). Internal to the engine; DbfFile owns the
// tags, DbfTable walks them.
//
// The order lives in blocks of a few kilobytes, each entry the key followed
// by the record number, so that a row added or moved costs two binary
// searches over contiguous memory (the last entry of every block is kept
// apart, side by side, to pick the block) and a short move within one block.
// Every key is also kept per record number (deleted rows included), so that a
// cursor whose row was deleted or changed by another handle still knows where
// in the order it stands.

#include "dbase/DbfFieldDef.h"

#include <QtGlobal>

#include <cstring>
#include <vector>

class DbfIndex
{
public:
    struct Pos
    {
        int block = 0;
        int offset = 0;
    };

    DbfIndex(const DbfIndexDef &def, int fieldNumber, const DbfFieldDef &field, int fieldOffset);

    const DbfIndexDef &def() const { return m_def; }
    int fieldNumber() const { return m_fieldNumber; }
    const DbfFieldDef &field() const { return m_field; }
    int keyWidth() const { return m_keyWidth; }
    bool unique() const { return m_def.unique; }

    // Builds the tag over count records; record(r) gives the bytes of record
    // r, live(bytes) whether it belongs in the tag.
    template<typename Record, typename Live> void build(quint32 count, Record record, Live live);

    // The key of a record number as last stored.
    const char *key(quint32 recno) const { return m_keys.data() + size_t(recno) * m_keyWidth; }
    void makeKey(const char *record, char *out) const;
    // Stores the key of recno from its record bytes (growing the key store for a new row).
    void setKey(quint32 recno, const char *record);
    // Whether the key record's bytes make is other than key.
    bool keyDiffers(const char *key, const char *record) const;

    // Adds or removes recno under its stored key.
    void insert(quint32 recno);
    void erase(quint32 recno);

    // Positions: end() is one past the last entry; an invalid position is before the first.
    Pos begin() const { return { 0, 0 }; }
    Pos end() const { return { int(m_blocks.size()), 0 }; }
    bool valid(Pos p) const { return p.block >= 0 && p.block < int(m_blocks.size()); }
    quint32 at(Pos p) const { return recnoOf(entry(m_blocks[p.block], p.offset)); }
    Pos next(Pos p) const;
    Pos prev(Pos p) const;

    // First entry not before (key, recno).
    Pos lowerBound(const char *key, quint32 recno) const;
    Pos lowerBoundKey(const char *key) const { return lowerBound(key, 0); }
    Pos upperBoundKey(const char *key) const { return lowerBound(key, kMaxRecno); }

    int compareKeys(const char *a, const char *b) const { return std::memcmp(a, b, m_keyWidth); }
    qsizetype size() const;

private:
    static constexpr quint32 kMaxRecno = 0xFFFFFFFFu;
    static constexpr int kBlockBytes = 8192;

    using Block = std::vector<char>;

    int count(const Block &block) const { return int(block.size()) / m_entrySize; }
    const char *entry(const Block &block, int i) const { return block.data() + size_t(i) * m_entrySize; }
    const char *fence(int block) const { return m_fences.data() + size_t(block) * m_entrySize; }
    quint32 recnoOf(const char *entry) const
    {
        quint32 r;
        std::memcpy(&r, entry + m_keyWidth, sizeof r);
        return r;
    }
    // Whether the entry sorts before (key, recno).
    bool before(const char *entry, const char *key, quint32 recno) const
    {
        const int c = compareKeys(entry, key);
        return c < 0 || (c == 0 && recnoOf(entry) < recno);
    }
    void makeEntry(quint32 recno, char *out) const;
    void setFence(int block);
    void setBlocks(std::vector<quint32> sorted);

    DbfIndexDef m_def;
    int m_fieldNumber;
    DbfFieldDef m_field;
    int m_fieldOffset;
    int m_keyWidth;
    int m_entrySize;
    int m_blockLimit; // entries a block holds before it splits
    std::vector<char> m_keys;
    std::vector<Block> m_blocks;
    std::vector<char> m_fences; // the last entry of each block
};

template<typename Record, typename Live> void DbfIndex::build(quint32 count, Record recordOf, Live live)
{
    m_keys.assign(size_t(count) * m_keyWidth, ' ');
    std::vector<quint32> sorted;
    sorted.reserve(count);
    for (quint32 r = 0; r < count; ++r) {
        const char *record = recordOf(r);
        makeKey(record, m_keys.data() + size_t(r) * m_keyWidth);
        if (live(record))
            sorted.push_back(r);
    }
    setBlocks(std::move(sorted));
}
