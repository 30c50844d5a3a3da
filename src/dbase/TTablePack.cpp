/*
 * Failures arrive here as a result number or as a DbfError and leave as a raised exception. Both
 * Check overloads end in raise, which composes the text, sounds the beep if one is installed and
 * then throws through RaisePackError. The beep is one function shared by all tables, so installing
 * it once serves every instance.
 */
#include "dbase/TTablePack.h"

namespace {

// Results of failures the old engine had no class of its own for.
constexpr quint16 kOwnResultBase = 0xF000;

// A local static is built on first use, and the returned reference lets setWarningBeep replace it
// in place. It starts out empty.
std::function<void()> &warningBeep()
{
    static std::function<void()> beep;
    return beep;
}

} // namespace

TTablePack::TTablePack() = default;

TTablePack::~TTablePack() = default;

void TTablePack::Check(quint16 result)
{
    if (result == 0)
        return;
    raise(result, nullptr, QString());
}

void TTablePack::Check(const DbfError &error)
{
    ErrorInfo info;
    // The same number goes into info and to raise, so errorMessage picks the error's detail over
    // the fixed text.
    info.result = resultCode(error.code());
    info.message = error.detail();
    if (!error.fileName().isEmpty())
        info.contexts.append(QStringLiteral("File: %1").arg(error.fileName()));
    raise(info.result, &info, error.fileName());
}

quint16 TTablePack::resultCode(DbfError::Code code)
{
    switch (code) {
    case DbfError::FileNotFound:
        return EPack_NoSuchTable::Result;
    case DbfError::NotDbfFile:
        return EPack_UnknownTblType::Result;
    case DbfError::FileInUse:
    case DbfError::ExclusiveRequired:
        return EPack_NeedExclAccess::Result;
    case DbfError::NotOpen:
        return EPack_InvalidHndl::Result;
    case DbfError::NotSupported:
        return EPack_NotSupported::Result;
    case DbfError::BadFieldName:
    case DbfError::BadFieldDef:
    case DbfError::BadIndexName:
    case DbfError::BadIndexDef:
    case DbfError::NoIndex:
        return EPack_InvalidParam::Result;
    default:
        // 0xF000 is 61440, so a code of value c becomes 61440 + c; resultText subtracts the base
        // to find the code's name again.
        return quint16(kOwnResultBase + code);
    }
}

QString TTablePack::resultText(quint16 result)
{
    switch (result) {
    case EPack_NoConfigFile::Result:
        return QStringLiteral("No configuration file");
    case EPack_DBLimit::Result:
        return QStringLiteral("Database limit reached");
    case EPack_InvalidParam::Result:
        return QStringLiteral("Invalid parameter");
    case EPack_InvalidHndl::Result:
        return QStringLiteral("Invalid handle");
    case EPack_UnknownTblType::Result:
        return QStringLiteral("Unknown table type");
    case EPack_UnknownDB::Result:
        return QStringLiteral("Unknown database");
    case EPack_NoSuchTable::Result:
        return QStringLiteral("Table does not exist");
    case EPack_NeedExclAccess::Result:
        return QStringLiteral("Table needs exclusive access");
    case EPack_NotSupported::Result:
        return QStringLiteral("Not supported");
    case EPack_InvalidDBSpec::Result:
        return QStringLiteral("Invalid database definition");
    default:
        break;
    }
    // The base itself falls through to "Table error", as would a code numbered above NotSupported;
    // adding one there means moving this bound.
    if (result > kOwnResultBase && result <= kOwnResultBase + DbfError::NotSupported)
        return QString::fromLatin1(DbfError::codeName(DbfError::Code(result - kOwnResultBase)));
    return QStringLiteral("Table error");
}

QString TTablePack::errorMessage(quint16 result, const ErrorInfo *info)
{
    QString text;
    if (info && info->result == result) {
        text = info->message + QStringLiteral("  ");
        for (const QString &context : info->contexts) {
            if (!context.isEmpty())
                text = QStringLiteral("%1  %2").arg(text, context);
        }
    } else {
        text = resultText(result);
    }
    // The text goes in last, so a "%1" inside a file name or detail is not taken for a
    // placeholder.
    return QStringLiteral("Table Pack Error: %1.  %2").arg(result).arg(text);
}

void TTablePack::setWarningBeep(std::function<void()> beep)
{
    warningBeep() = std::move(beep);
}

void TTablePack::raise(quint16 result, const ErrorInfo *info, const QString &fileName)
{
    const QString message = errorMessage(result, info);
    // Calling an empty std::function would throw std::bad_function_call in place of the pack
    // error.
    if (warningBeep())
        warningBeep()();
    RaisePackError(result, message, fileName);
}
