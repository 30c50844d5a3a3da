#pragma once
// TTablePack: the class of every table component of the data module, a
// DbfTable with one operation more, Check, which turns a failure into an
// exception of the EPackError family (EPackError.h) with the message
// "Table Pack Error: <number>.  <text>", after a warning beep.
//
// The engine reports failures as DbfError; each of its codes has the result
// number below (resultCode), chosen so that a failure keeps the number and
// class the station always showed for it:
//
//   DbfError code                         result  class
//   FileNotFound                          10024   EPack_NoSuchTable
//   NotDbfFile                             9991   EPack_UnknownTblType
//   FileInUse, ExclusiveRequired          10253   EPack_NeedExclAccess
//   NotOpen                                9990   EPack_InvalidHndl
//   BadFieldName, BadFieldDef,             9986   EPack_InvalidParam
//   BadIndexName, BadIndexDef, NoIndex
//   any other code c (ReadOnly, ReadFailed, 0xF000 + c  EPackError
//   WriteFailed - a full disk -, CreateFailed, the value and editing errors)
//
// The old engine's other results (8452 no configuration file, 9489 database
// limit, 10014 unknown database, 12289 not supported, 12545 invalid database
// definition) keep their classes for Check(result).
//
//     try { DbfMaintenance::pack(folder, name); } catch (const DbfError &e) { table.Check(e); }
//
// DbfTable has no virtual destructor: a TTablePack is owned as a TTablePack.

#include "dbase/DbfTable.h"
#include "dbase/EPackError.h"

#include <QStringList>

#include <functional>

class TTablePack : public DbfTable
{
public:
    // What is known of a failure beyond its number: a message and up to four
    // context texts (the file, the field...).
    struct ErrorInfo
    {
        quint16 result = 0;
        QString message;
        QStringList contexts;
    };

    TTablePack();
    virtual ~TTablePack();

    // Returns for 0; otherwise beeps and raises the class of result with the
    // text of result.
    virtual void Check(quint16 result);
    // Beeps and raises the class of the error's code with the error's detail
    // and the file's name as context.
    [[noreturn]] void Check(const DbfError &error);

    static quint16 resultCode(DbfError::Code code);
    // The text of a result without further information ("Table does not exist").
    static QString resultText(quint16 result);
    // "Table Pack Error: %d.  %s": with info for the same result, its message,
    // two blanks, and each non-empty context after two more blanks; else resultText().
    static QString errorMessage(quint16 result, const ErrorInfo *info = nullptr);

    // The warning beep sounded before each raise; the station installs its
    // sound service here (the table layer makes no sound of its own).
    static void setWarningBeep(std::function<void()> beep);

private:
    [[noreturn]] static void raise(quint16 result, const ErrorInfo *info, const QString &fileName);
};
