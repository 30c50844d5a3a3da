/*
 * Joins file name and detail into the exception's text once, at construction, and keeps the parts
 * beside it with the code, so a caller can test or show them separately.
 */
#include "dbase/DbfError.h"

// The base class holds the text as UTF-8 bytes. Without a file name the detail stands alone, with
// no leading colon.
DbfError::DbfError(Code code, const QString &fileName, const QString &detail)
    : std::runtime_error((fileName.isEmpty() ? detail : fileName + QStringLiteral(": ") + detail).toStdString())
    , m_code(code)
    , m_fileName(fileName)
    , m_detail(detail)
{ }

// Decodes the same UTF-8 the constructor encoded, so file names beyond ASCII come back unchanged.
QString DbfError::message() const
{
    return QString::fromStdString(what());
}

const char *DbfError::codeName(Code code)
{
    // There is no default label, so a compiler can warn when a new code has no name here.
    switch (code) {
    case FileNotFound:
        return "FileNotFound";
    case NotDbfFile:
        return "NotDbfFile";
    case FileInUse:
        return "FileInUse";
    case ExclusiveRequired:
        return "ExclusiveRequired";
    case ReadOnly:
        return "ReadOnly";
    case ReadFailed:
        return "ReadFailed";
    case WriteFailed:
        return "WriteFailed";
    case CreateFailed:
        return "CreateFailed";
    case NotOpen:
        return "NotOpen";
    case BadFieldName:
        return "BadFieldName";
    case BadFieldDef:
        return "BadFieldDef";
    case BadIndexName:
        return "BadIndexName";
    case BadIndexDef:
        return "BadIndexDef";
    case NoIndex:
        return "NoIndex";
    case BadNumber:
        return "BadNumber";
    case BadDate:
        return "BadDate";
    case ValueOutOfRange:
        return "ValueOutOfRange";
    case TypeMismatch:
        return "TypeMismatch";
    case NoCurrentRecord:
        return "NoCurrentRecord";
    case NotEditing:
        return "NotEditing";
    case RecordLocked:
        return "RecordLocked";
    case NotSupported:
        return "NotSupported";
    case RecordGone:
        return "RecordGone";
    }
    // Reached only by a value outside the listed codes, such as a cast integer.
    return "Unknown";
}
