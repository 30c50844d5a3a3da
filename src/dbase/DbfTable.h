#pragma once
// DbfTable: a cursor on one dBase table of the station, the way every table
// component of the station is used: open it, walk it in the order of an index
// or in file order, look keys up, read and write fields by name, append, edit,
// post and delete rows. Every table of the station (settings in SYSDATA, day
// files in LOGDATA, exports) is kept through it.
//
// Files
//   A table is a dBase III/IV .DBF file that other dBase readers read as it
//   stands: header (version 0x03, record count, language byte: 0x03 for
//   Windows-1252, production-index byte 0), field descriptors, fixed-length
//   records each led by its deleted flag, and the end marker 0x1A. No .MDX or
//   other index file is written: indexes live in memory (below). Field kinds
//   and how numbers are stored: DbfFieldDef.h. Text fields hold the bytes of
//   the code page the header's language byte names (CodePage::Page, as dBase
//   numbers them: Windows-1252 for the station's own tables, GBK, Big5 and
//   the others for tables another tool wrote, a translator's language table
//   among them); a byte that names no page the engine knows reads as
//   Windows-1252 (setUnknownCodePageNotice). Texts are read, written and
//   compared as keys in that page. A text longer than its field is cut to
//   the field's width in bytes, between whole characters, and reads return
//   the text without its trailing blanks.
//
// Opening
//     DbfTable users;
//     users.open(sysDataPath, "Kx7USER.DBF",
//                {{"I_CARDNO", "T_CARDNO", true}, {"I_STAFFN", "T_STAFFN"}});
//     users.setIndex("I_CARDNO");
//   The file is found regardless of the case of its name. The caller declares
//   the table's index tags (tag name, field, unique) when it opens the table;
//   they are built in memory at open and kept up to date on every write, by
//   whichever handle writes. Mode Shared lets other handles and programs open
//   the file too; Exclusive is refused while any other handle of this process
//   or of another process holds the file, and keeps every other handle out
//   while it is open (an flock() lock, so this holds between programs that use
//   this engine); ReadOnly is Shared without writes. An open that meets
//   another program cutting a killed append's tail (below) waits for the cut
//   (FileInUse past the wait of Two programs, one table); an open whose file another program
//   renamed away or replaced (a pack) before the open had its lock opens the
//   path again, so that no row goes into a file that is no longer the table.
//
// Many handles, one file
//   All handles on one file in this process share one state: the file, its
//   header and the indexes. A row posted through one handle is at once seen by
//   every other. A cursor stays on its row when others write: an edit of that
//   row by another handle shows through at the next read, and a cursor whose
//   row another handle deleted stays on it until it moves (next() and prior()
//   then go on from where the row stood). Rows another handle is editing are
//   locked: edit() or remove() of such a row raises RecordLocked.
//
// Two programs, one table
//   Programs of this engine may open one table Shared (or ReadOnly) at once.
//   Each post and deletion takes the table's lock of writes, which all of
//   them take for it (an open-file-description lock on a byte far past the
//   end of the file): under it an append reads the header's count, writes
//   its row after every row the count holds and writes the count of all. No
//   row either posted is lost or written twice, and the count never goes
//   down but by a pack. The post of an edit and a deletion read their row
//   from the file under that lock (one read of that row), whatever the
//   program kept of it, and judge it as the file holds it (below). A run
//   (beginRun()) takes the lock once for all the posts and deletions of a
//   handle until endRun(): the transaction storage for the rows of one
//   poll reply, the attendance rebuild and the monthly roll-up for each
//   pass over their work tables; within it the header is read once, and
//   each edit or deletion reads its own row.
//   Waits: a program waits for another that holds what it needs (the lock
//   of writes, for a post, a deletion or beginRun(); an open, beside the
//   other's cut of a killed append's tail or its replacing of the file) 5
//   seconds at most (waitForOtherPrograms()). Past that the other is taken
//   to be stopped or stuck (a debugger, a suspended terminal): the engine
//   raises FileInUse, naming the table and saying that another program
//   holds it, and nothing is written: the row stays in append or edit state
//   to be posted again, as after a full disk (WriteFailed). While a thread
//   waits it holds nothing the rest of its program needs: the opens and
//   closes of other tables, and every read of this table (through any
//   handle), go on; only the other writes of this table in the program
//   wait behind it, as long at most. An edit writes the fields it assigned
//   (setAs..., clear()) over that row: every field it assigned, whatever
//   value the field had, so that of a field both programs assigned the later
//   post wins; every field it did not assign keeps what the file holds,
//   another program's change too. A deletion writes the row's deleted flag
//   alone, and no edit writes that flag.
//   A row a program found may have gone meanwhile: post() raises RecordGone
//   and writes nothing when the row as the file holds it is deleted, or
//   holds another key for the tag the handle stood on when edit() began
//   (the key it found the row by; none in file order) than the tag held
//   then; the edit is dropped and the table is in Browse on that row. A
//   change of any other field, the keys of other tags too, is no reason to
//   refuse. edit() raises the same when its read of the row already shows
//   it so. remove() raises RecordGone and deletes nothing when the row holds
//   another key for the handle's tag than the tag held for it; a row
//   another program deleted already stays deleted. Row locks (RecordLocked)
//   hold within one program only.
//   What a program sees of another, and when: whenever it takes the lock
//   of writes (a post(), a remove(), a beginRun()), before it writes or
//   decides anything, the table is the file as it is: the rows another
//   program appended are in its record count, walks and indexes, and the
//   rows another program edited or deleted since this program last held
//   the lock are read again, out of the walks and indexes when deleted,
//   under their new keys when their keys changed. A run is so the unit of
//   a decision: what a program reads in it (findKey(), the fields of a
//   row) is what the file holds until endRun(), and what it posts goes over
//   that. The header tells a program what to read again: its record count
//   which rows were appended, and a change counter, which each edit and
//   deletion moves after its row is written, with the number of that row
//   and the counter's new value once more (bytes 16 to 19, 20 to 23 and 24
//   to 27 of the header, the twelve dBase keeps for programs that share a
//   table; other dBase readers pass over them, and dbfread and python-dbf
//   read such a file as any other). A program that finds the counter one
//   past what it knew, with its row named for that value, reads that row
//   again and no other; a counter moved by more (two changes or more since,
//   a run of them) or with no row named for it (a writer that moves the
//   counter alone) has it read every row again. So a write after another
//   program's costs what the other changed: two stations taking turns at
//   one-row edits read a row of the other's for each, whatever the size of
//   the table. A program alone on its file, or one whose file no other
//   program wrote since, reads nothing again but the header and the row
//   each of its edits and deletions writes. An open that is the first
//   handle of this process on the file reads it as it is too. Between these points reads may show a row as it was, save
//   where a read needs the block of rows (Memory) that holds it while that
//   block is not kept or has grown since: the block's rows then come in as
//   the file holds them. A post or a deletion of a row found by a key that
//   no longer holds is refused as above, never written into that row.
//   A program killed in the middle of an append leaves every row of the
//   others whole. Exclusive keeps other programs out, and a table opened so
//   appends without that lock. A program that writes the file without these
//   locks (another dBase tool, a share mounted without file locks) is not
//   kept in order by them. A change no program is told of (such a tool's
//   edit or deletion in place, which moves no counter, or that of a program
//   of the engine killed between its row and the counter) is seen by the
//   next post or deletion of that row in any program, which reads the row
//   from the file: refused (RecordGone) when it is deleted or holds another
//   key for the tag it was found by, and a field the change wrote that the
//   edit did not assign keeps the change's value. Other rows it reached
//   come in as the file holds them when their block is read again, or
//   when every row is (a counter moved otherwise than by one named change,
//   an open that is the program's first on the file); until then a look-up
//   may still find such a row by its old key, and a post into it is
//   refused as above. Nothing a program was told was written is lost,
//   whichever instant another is killed at.
//
// Replacing a table file
//   A table's file is replaced whole only through a handle that has it to
//   itself (Exclusive) and keeps it until the new file, written beside it
//   and synced, has been renamed over it, once the path is seen still to
//   name the file the handle holds (replaceFile()). The pack, the emptying
//   of a table and every rebuild of one (its structure, a day file, a
//   tracking file) replace a table so. Beside another program: while the
//   other has the table open, the rebuild cannot have it (FileInUse; the
//   rebuild says that the table is in use and changes nothing); an open
//   the other makes meanwhile is refused as in use until the new file is in
//   place, and an open that locked the old file opens the path again, so
//   that no row goes into a file that is no longer the table. The new file
//   takes the old one's group (where the program may set it) and mode from
//   its first byte: a table two users of one group write stays writable by
//   both, one kept from other users stays so, and so is a copy a pack or a
//   rebuild stopped midway leaves. The pack and the emptying write it under one
//   name beside the table (T.DBF.new), which the next of them takes away
//   first: one killed midway leaves that one file, never one per try.
//   create() with ReplaceExisting replaces a table of that name the same
//   way: holding it as an exclusive open does, refused (FileInUse) while
//   any handle or program has it open. With KeepExisting the new file takes
//   the name only where no file has it yet (a link made whole, never a
//   rename over another): when another program made the table first (two
//   programs at the first swipe of a day) create() returns false, the
//   caller opens the table that is there, and both append into that one.
//
// Memory
//   The rows stay in the file: they are read as they are needed, a block of
//   8 KB at a time, and the blocks used last are kept (64 MB per file at
//   most, whatever its size). A walk in an index's order over a larger table
//   that jumps all over the file reads most rows from the file again. Per
//   row an open table holds one bit (whether it is deleted) and, for each
//   declared index, the row's key and its place in the order; an exclusive
//   table also holds the rows it appended and has not written yet (one run
//   at most).
//
// Threads
//   A handle is used by one thread at a time. Handles on the same file may be
//   used from different threads (the transaction storage writes today's file
//   while a viewer reads it): the rows, the indexes and the row locks they
//   share are read and written under a lock of their own, which no wait for
//   another program holds. The writes of one file go one handle at a time
//   (the lock of writes above, within the program too): a write waits while
//   another handle's post, deletion or run is under way, 5 seconds at most
//   (then FileInUse), and reads go on meanwhile. Opens and closes of
//   different tables never wait for each other. What a handle reads
//   without it (the fields, their definitions and places, the tags'
//   definitions) is fixed when the file is loaded and never changes nor
//   moves. A fieldDef() reference and a fieldDefs() copy stay valid while
//   the handle stays open, whatever other handles open, edit or append.
//   Filter and calculated-field callbacks are called without that lock held.
//
// Moving
//   first(), last(), next(), prior() follow the selected index (setIndex(),
//   "" for file order) and skip deleted rows, rows outside the range and rows
//   the filter refuses. As in the old engine, next() on the last row sets
//   eof() and stays on that row; prior() on the first sets bof(); first() sets
//   bof(), last() sets eof(). An empty view has no current row and both
//   flags set. The usual walk:
//     for (t.first(); !t.eof(); t.next()) ...
//   A move (and setIndex, findKey, findNearest, setRange, setFilter) while a
//   row is being edited or appended posts it first; close() cancels it.
//
// Keys
//   findKey(key) moves to the row whose key equals key and returns true, or
//   leaves the cursor where it was and returns false. findNearest(key) moves to
//   the first row whose key is at or after key, or to the last row (with eof())
//   when none is. Text keys compare byte by byte, case-sensitive, with the key
//   and the field blank-padded to the field's width ("AB" finds "AB" but not
//   "ABC"). Numeric and date keys compare by value; their key text is a number
//   or yyyymmdd. setRange(low, high) limits the view to rows whose key lies in
//   [low, high] and moves to the first; cancelRange() lifts it and keeps the
//   current row. Changing the index keeps the current row and cancels a range.
//
// Writing
//   append() (insert() is the same: a dBase row is always added at the end)
//   starts a blank row; edit() starts a change of the current row; the setAs...
//   calls of DbfField fill it; post() writes it, cancel() drops it. remove()
//   marks the current row deleted and moves to the next row, or to the prior
//   one with eof() set when it was the last (so "remove, else next" walks end).
//   post() of an edit writes the fields the edit assigned into the row in
//   place (nothing when it assigned none; see Two programs), and for a new
//   row the record with a fresh end marker after it, and only then the
//   header's record count: a crash or power cut loses at most the row being
//   written. A file whose count
//   and length disagree opens with the rows that are complete, and records
//   left zero-filled by a power cut are no rows. What a killed append left
//   past the counted rows (a whole or half row, a run, with or without the
//   end marker) is cut when a handle opens the file Shared or Exclusive
//   while no other handle or program has it open: the file then ends with
//   the counted rows and the end marker, and every dBase reader sees the
//   same rows. A row the header counts is never cut; a file opened ReadOnly,
//   or joined while others hold it, keeps its tail until such an open (a
//   shared append writes over it). The cut holds the file to itself only
//   while it reads the header again and cuts; then it goes down to a shared
//   lock for the load, and other opens wait for the cut meanwhile.
//   A failed write (disk full)
//   raises WriteFailed; the row stays in append or edit state, the table, its
//   indexes and the cursor are as they were, and a new row leaves no trace in
//   the file.
//   A table opened Exclusive, which no other handle or program reads while it
//   is open, gathers the rows it appends and writes them in runs (every few
//   hundred kilobytes, and at flush(), close(), and before an edit or a
//   deletion): the rows and a fresh end marker in one write, then the
//   header's count once for the run. After each run the file is byte for
//   byte what one post after another would have made it; a crash loses at
//   most the rows of the run not yet written, never a part of a row. A run
//   that fails raises WriteFailed from the post that started it (that row
//   stays in append state, the rows before it wait for the next run) or
//   from flush() or close(), which closes the table all the same. A table
//   destroyed without close() drops a run it cannot write, as a crash
//   would. Shared tables write every row as it is posted, where other
//   handles and programs read it at once.
//   No write is flushed to the disk by the engine itself: a caller
//   that must know its rows survive a power cut calls flush(), which returns
//   once every row posted to the file (through any handle) is on the disk.
//   A flush waits for the disk (one data sync of the file) only when
//   something was written to the file since the last flush that succeeded
//   (the first flush after the file was opened syncs in any case: an earlier
//   user may have written it), so a caller may post many rows and flush
//   once, and a flush with nothing new costs nothing. A flush that fails
//   leaves the rows to the next one.
//   The sync goes through DbfSync (DbfSync.h), where tests count or fail it.
//
// Fields
//   A field's name is read from its descriptor by one rule, the same for
//   every reader (the table, the select, the checks and rebuilds): the bytes
//   of its eleven up to the first NUL, in Windows-1252 (whatever the code
//   page of the table's text), without the blanks around them. Whatever else they hold
//   is kept: blanks and signs inside ("TRANS CODE", "CODE-2", "$COST#",
//   "X.Y"), a digit or '_' first, letters outside ASCII ("NOTEÉ"),
//   lowercase. dBase ends a name of ten with the eleventh byte, where some
//   writers leave one of their own ("TRANS_CODE1"): the eleventh is no part
//   of the name (the field reads as TRANS_CODE), unless the ten it leaves
//   are also the first ten of another field's name; then it stays, and
//   "NAME_OF_ONE" and "NAME_OF_ONX", or "T_NAME_TEN" and "T_NAME_TEN1", are
//   two fields, as they are to other dBase readers. Only a table no lookup
//   could read is refused at open (NotDbfFile, naming the fields): a field
//   with no name, or two names read alike regardless of case.
//   fieldByName() matches names without regard to case; a name longer than
//   ten characters also finds the field stored under its first ten. A name
//   spelt as stored costs one hash look-up; other spellings and names that
//   are no field are remembered after their first look-up. A DbfField stays
//   valid while its table is open: callers that walk many rows look their
//   fields up once, when they open the table, and hold the handles.
//   asInteger() / asFloat() of a text that is not a number raise BadNumber (a
//   blank numeric field reads 0; a blank text field is not a number). See
//   DbfField below.
//
// Filters and calculated fields
//   setFilter(predicate) hides the rows for which the predicate, called with
//   the table standing on the candidate row, returns false. setCalcFields(names,
//   fill) adds fields that exist only in this handle; fill is called with the
//   table on a row whenever one of them is read for a row it has not filled
//   yet, and sets them with setAsString/setAsInteger/setAsFloat.
//
// Failures raise DbfError (DbfError.h).

#include "dbase/DbfError.h"
#include "dbase/DbfFieldDef.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

class DbfFile;
class DbfTable;

// One field of an open table (or one of its calculated fields), as
// fieldByName() gives it. It stays valid while its table stays open; it reads
// and writes the table's current row.
class DbfField
{
public:
    const DbfFieldDef &def() const;
    QString name() const;
    bool isCalculated() const;

    // Text of the field: text without trailing blanks; numbers, dates
    // (yyyymmdd) and logicals as stored, without surrounding blanks.
    QString asString() const;
    // A number: a numeric field (blank reads 0, decimals are rounded), or a
    // text that holds an integer / a decimal number (else BadNumber). asInteger
    // raises ValueOutOfRange outside signed 32 bits.
    int asInteger() const;
    double asFloat() const;
    // A date field: a null QDate when blank; BadDate when not a calendar date.
    QDate asDate() const;
    // A logical field: true for T, t, Y, y.
    bool asBoolean() const;
    // Blank in the file (for binary fields: never).
    bool isNull() const;

    // Writes need append/insert/edit (NotEditing otherwise), or, for a
    // calculated field, the table's calculated-field callback.
    // Text into a text field is cut to the field's width in bytes; into a
    // numeric field it must be a number (or blank, which stores blank).
    void setAsString(const QString &value);
    // A number into a numeric field or as its decimal text into a text field;
    // ValueOutOfRange when it does not fit the width.
    void setAsInteger(qint64 value);
    void setAsFloat(double value);
    void setAsDate(const QDate &value); // a null date stores blank
    void setAsBoolean(bool value);
    void clear(); // blank

private:
    friend class DbfTable;
    DbfField(DbfTable *table, int index)
        : m_table(table)
        , m_index(index)
    { }

    DbfTable *m_table;
    int m_index;
};

class DbfTable
{
public:
    enum OpenMode { Shared, Exclusive, ReadOnly };
    enum State { Inactive, Browse, Edit, Insert };

    using Filter = std::function<bool(DbfTable &table)>;
    using CalcFields = std::function<void(DbfTable &table)>;

    DbfTable();
    ~DbfTable(); // closes
    DbfTable(const DbfTable &) = delete;
    DbfTable &operator=(const DbfTable &) = delete;

    // What create() does when a table of that name (in any spelling) is there.
    enum CreateMode {
        ReplaceExisting, // replaced, unless someone has it open (FileInUse)
        KeepExisting, // kept as it is; create() returns false
    };
    // Writes a new empty table at path, spelt as given; true when it did.
    // The new file appears whole or not at all. Raises BadFieldDef for fields
    // the format cannot hold, CreateFailed when the file cannot be written.
    // See Replacing a table file, above. names: how the field names are
    // stored (DbfFieldNames, DbfFieldDef.h).
    // codePage: that of the table's text (the station's own tables are
    // Windows-1252); the header's language byte names it.
    static bool create(const QString &path, const DbfFieldDefs &fields, CreateMode mode = ReplaceExisting,
        DbfFieldNames names = DbfFieldNames::Station, const CodePage::Page &codePage = CodePage::Page::station());
    // Called once per table file and run when a table is opened whose
    // language byte names no code page the engine knows: its text is read
    // in the station's code page. The station writes it to its text log.
    static void setUnknownCodePageNotice(std::function<void(const QString &path, quint8 languageByte)> notice);
    // The longest a program waits for another program that holds a table
    // (see Two programs, one table): 5 s unless set otherwise (tests do).
    static std::chrono::milliseconds waitForOtherPrograms();
    static void setWaitForOtherPrograms(std::chrono::milliseconds wait);

    // Opens folder/fileName, the file name matched without regard to case.
    // Raises FileNotFound, NotDbfFile, FileInUse, BadIndexDef. The cursor
    // stands on the first row in file order. A field whose width does not
    // suit its type (a date not 8 wide, a logical not 1, a binary integer not
    // 4, a binary double not 8) makes the file NotDbfFile, naming the field;
    // so do field names no lookup could tell apart (Fields, above).
    void open(const QString &folder, const QString &fileName, const DbfIndexDefs &indexes = {}, OpenMode mode = Shared);
    // Puts the table file at newFile in place of this table's file and
    // closes the table. Needs Exclusive (ExclusiveRequired); raises
    // FileInUse when the path no longer names the file this handle holds,
    // WriteFailed when newFile cannot take its place, and then leaves the
    // table as it was, open, and newFile where it is.
    void replaceFile(const QString &newFile);
    // Cancels an unposted row; a closed table may be closed again. Raises
    // WriteFailed (after closing) when rows an exclusive table gathered
    // cannot be written.
    void close();
    bool isOpen() const;
    OpenMode mode() const;
    State state() const;
    // The path of the open file as found on disk.
    QString filePath() const;

    // Structure.
    int fieldCount() const; // stored fields, without the calculated ones
    const DbfFieldDef &fieldDef(int index) const;
    // The code page of the table's text (see Files).
    const CodePage::Page &codePage() const;
    DbfFieldDefs fieldDefs() const;
    bool hasField(const QString &name) const;
    DbfField fieldByName(const QString &name); // BadFieldName when missing
    DbfField field(int index); // stored fields first, then calculated ones

    // Indexes.
    void setIndex(const QString &tagName); // "" for file order; BadIndexName
    QString indexName() const; // as declared at open; "" for file order
    DbfIndexDefs indexDefs() const; // declared by this handle
    QString indexFieldName(const QString &tagName) const; // the field it orders by; "" for none
    bool findKey(const QString &key);
    void findNearest(const QString &key);
    void setRange(const QString &low, const QString &high);
    void cancelRange();

    // Navigation.
    void first();
    void last();
    void next();
    void prior();
    bool eof() const;
    bool bof() const;
    bool hasRecord() const; // false on an empty view
    // Rows not deleted, regardless of index, range and filter.
    int recordCount() const;
    // The rows the file's header counts and the whole rows the table holds
    // (deleted rows included). A file cut short inside its counted rows
    // holds fewer whole rows than it counts; only those are read.
    int countedRows() const;
    int wholeRows() const;
    // The current row's position in the file, from 1; 0 when there is none.
    int recNo() const;
    // Moves to the row at recNo (as recNo() gave it) when the view holds it:
    // not deleted, in the index, within the range and let through by the
    // filter; next() and prior() go on from it in the current order.
    // Otherwise returns false and leaves the cursor where it was.
    bool goTo(int recNo);

    // Writing.
    void append();
    void insert();
    void edit(); // RecordGone: see Two programs
    void post(); // RecordGone: see Two programs
    void cancel();
    void remove(); // RecordGone: see Two programs
    // A run of writes through this handle (the rows of one poll reply, a pass
    // over a table): the lock of writes is taken once, by beginRun(), and
    // held until endRun() or close(), instead of once by every post() and
    // remove(). Meanwhile the other programs' writes of the table, and those
    // of this program's other handles on it, wait (see Two programs, one
    // table), so a run lasts as long as its writes, never an operator's
    // answer. beginRun() raises as post() does when it cannot have the
    // lock; runs nest, each beginRun() ended by one endRun().
    void beginRun();
    void endRun();
    bool inRun() const;
    // Writes the rows an exclusive table gathered, then waits until the
    // file's posted rows are on the disk (one fdatasync, none when nothing
    // was written since the last flush that succeeded).
    // Raises NotOpen, or WriteFailed when the disk refuses them; the next
    // flush then syncs again.
    void flush();

    // Filter.
    void setFilter(Filter filter); // moves to the first row the filter lets through
    void clearFilter(); // keeps the current row
    bool isFiltered() const;

    // On: a text that a text field cannot hold whole (DbfFieldDef::
    // wholeTextFault) is refused by setAsString with ValueOutOfRange naming
    // the field, instead of being cut or stored with '?'; the row is left as
    // it was. For what an operator typed, which must be stored as shown or
    // not at all. Off (the default) for a table's other writers.
    void setWholeTextOnly(bool on);
    bool wholeTextOnly() const;

    // Calculated fields (replaces an earlier set).
    void setCalcFields(const QStringList &names, CalcFields fill);

private:
    friend class DbfField;
    struct Private;
    std::unique_ptr<Private> d;
};

// A run (beginRun()) for as long as the object lives: a decision on the
// file as it is (whether a row is there, then its append) that no other
// program's write comes between.
class DbfRun
{
public:
    explicit DbfRun(DbfTable &table)
        : m_table(table)
    {
        table.beginRun();
    }
    ~DbfRun() { m_table.endRun(); }
    DbfRun(const DbfRun &) = delete;
    DbfRun &operator=(const DbfRun &) = delete;

private:
    DbfTable &m_table;
};

// A table whole-text-only (setWholeTextOnly) while the object lives, then as
// it was: around the writes of what an operator entered.
class DbfWholeTextOnly
{
public:
    explicit DbfWholeTextOnly(DbfTable &table)
        : m_table(table)
        , m_was(table.wholeTextOnly())
    {
        table.setWholeTextOnly(true);
    }
    ~DbfWholeTextOnly() { m_table.setWholeTextOnly(m_was); }
    DbfWholeTextOnly(const DbfWholeTextOnly &) = delete;
    DbfWholeTextOnly &operator=(const DbfWholeTextOnly &) = delete;

private:
    DbfTable &m_table;
    bool m_was;
};
