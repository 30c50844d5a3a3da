#pragma once
// The one exception type of the table engine. Every failure of a table
// operation (a missing file, a file another program holds, a full disk, a
// field name the table does not have, a text that is not a number) raises a
// DbfError carrying a code that callers can test, the file it concerns and a
// readable message. Codes are only ever added at the end, so a caller that
// switches on them keeps working when the engine learns new failures.

#include <QString>

#include <stdexcept>

class DbfError : public std::runtime_error
{
public:
    enum Code {
        FileNotFound, // the table file does not exist
        NotDbfFile, // the file is not a dBase III/IV table, or its header is damaged
        FileInUse, // another handle or program holds the file (exclusively, or we asked for it exclusively)
        ExclusiveRequired, // the operation needs the table opened exclusively
        ReadOnly, // a write through a read-only handle, or to a file we may not write
        ReadFailed, // the operating system refused to read the file
        WriteFailed, // a write did not complete (disk full, I/O error); the table is as it was before
        CreateFailed, // a new table file could not be made
        NotOpen, // the handle has no table open
        BadFieldName, // the table has no field of that name
        BadFieldDef, // a field definition the dBase format cannot hold (name, type, width)
        BadIndexName, // no index of that name was declared at open
        BadIndexDef, // an index definition names no field, or conflicts with another handle's
        NoIndex, // a key search or range needs an index to be selected
        BadNumber, // a text that is not a number where a number is wanted
        BadDate, // a stored date that is not a calendar date
        ValueOutOfRange, // a number that does not fit the field or the type asked for
        TypeMismatch, // a value of a kind the field cannot take (a date into a numeric field)
        NoCurrentRecord, // there is no current row (empty table or view, or the row was deleted)
        NotEditing, // a field was set outside append/insert/edit, or post/cancel without them
        RecordLocked, // another handle is editing that row
        NotSupported, // a kind of table this engine does not handle (Paradox)
        RecordGone, // another program deleted the row, or changed its keys, since this one found it: nothing written
    };

    DbfError(Code code, const QString &fileName, const QString &detail);

    Code code() const { return m_code; }
    // The table file concerned, as the caller named it or as it was found on disk; may be empty.
    const QString &fileName() const { return m_fileName; }
    // The message without the file name, e.g. "field T_CARDNO: \"12a\" is not a number".
    const QString &detail() const { return m_detail; }
    // The whole message: "<file>: <detail>".
    QString message() const;

    // A short English name of a code, for logs ("FileInUse").
    static const char *codeName(Code code);

private:
    Code m_code;
    QString m_fileName;
    QString m_detail;
};
