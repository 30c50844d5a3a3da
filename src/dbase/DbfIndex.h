#pragma once
// One index tag of an open table, kept in memory: the record numbers of the
// rows not deleted, in the order of (key, record number). Internal to the
// engine; DbfFile owns the tags, DbfTable walks them.
//
// The order lives in blocks of a few hundred record numbers, so that a row
// added or moved costs a binary search and a short move within one block,
// not a shift of the whole tag. Every key is kept per record number (also of
// deleted rows), so that a cursor whose row was deleted or changed by another
// handle still knows where in the order it stands.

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

    // Builds the tag over count records of recordLength bytes; live tells
    // which record numbers belong in it.
    template<typename Live>
    void build(const char *records, quint32 count, int recordLength, Live live);

    // The key of a record number as last stored.
    const char *key(quint32 recno) const { return m_keys.data() + size_t(recno) * m_keyWidth; }
    void makeKey(const char *record, char *out) const;
    // Stores the key of recno from its record bytes (growing the key store for a new row).
    void setKey(quint32 recno, const char *record);
    bool keyDiffers(quint32 recno, const char *record) const;

    void insert(quint32 recno);
    void erase(quint32 recno);

    // Positions: end() is one past the last entry; an invalid position is before the first.
    Pos begin() const { return {0, 0}; }
    Pos end() const { return {int(m_blocks.size()), 0}; }
    bool valid(Pos p) const { return p.block >= 0 && p.block < int(m_blocks.size()); }
    quint32 at(Pos p) const { return m_blocks[p.block][p.offset]; }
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
    static constexpr int kBlockLimit = 512;

    bool before(quint32 entry, const char *key, quint32 recno) const;
    void setBlocks(const std::vector<quint32> &sorted);

    DbfIndexDef m_def;
    int m_fieldNumber;
    DbfFieldDef m_field;
    int m_fieldOffset;
    int m_keyWidth;
    std::vector<char> m_keys;
    std::vector<std::vector<quint32>> m_blocks;
};

template<typename Live>
void DbfIndex::build(const char *records, quint32 count, int recordLength, Live live)
{
    m_keys.assign(size_t(count) * m_keyWidth, ' ');
    std::vector<quint32> sorted;
    sorted.reserve(count);
    for (quint32 r = 0; r < count; ++r) {
        const char *record = records + size_t(r) * recordLength;
        makeKey(record, m_keys.data() + size_t(r) * m_keyWidth);
        if (live(record))
            sorted.push_back(r);
    }
    setBlocks(sorted);
}
