/*
 * Carries a table failure as a standard exception with its number and file name, and picks the
 * exception class from the number, so that callers can catch one kind of failure by type or the
 * rest by the base class.
 */
#include "dbase/EPackError.h"

EPackError::EPackError(quint16 result, const QString &message, const QString &fileName)
    : std::runtime_error(message.toStdString())
    , m_result(result)
    , m_fileName(fileName)
{ }

void RaisePackError(quint16 result, const QString &message, const QString &fileName)
{
    // The numbers come from the classes' own Result constants. A class added to the header needs a
    // case here too, or its number is thrown as a plain EPackError.
    switch (result) {
    case EPack_NoConfigFile::Result:
        throw EPack_NoConfigFile(result, message, fileName);
    case EPack_DBLimit::Result:
        throw EPack_DBLimit(result, message, fileName);
    case EPack_InvalidParam::Result:
        throw EPack_InvalidParam(result, message, fileName);
    case EPack_InvalidHndl::Result:
        throw EPack_InvalidHndl(result, message, fileName);
    case EPack_UnknownTblType::Result:
        throw EPack_UnknownTblType(result, message, fileName);
    case EPack_UnknownDB::Result:
        throw EPack_UnknownDB(result, message, fileName);
    case EPack_NoSuchTable::Result:
        throw EPack_NoSuchTable(result, message, fileName);
    case EPack_NeedExclAccess::Result:
        throw EPack_NeedExclAccess(result, message, fileName);
    case EPack_NotSupported::Result:
        throw EPack_NotSupported(result, message, fileName);
    case EPack_InvalidDBSpec::Result:
        throw EPack_InvalidDBSpec(result, message, fileName);
    default:
        throw EPackError(result, message, fileName);
    }
}
