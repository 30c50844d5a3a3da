#pragma once
// The exceptions of the table components (TTablePack::Check): one class per
// kind of table failure the station tells apart, each with its result number
// and a message "Table Pack Error: <number>.  <text>". The numbers are those
// the station has always shown for these failures, so that an operator's
// report of one still means the same thing.

#include <QString>

#include <stdexcept>

class EPackError : public std::runtime_error
{
public:
    EPackError(quint16 result, const QString &message, const QString &fileName = QString());

    quint16 result() const { return m_result; }
    QString message() const { return QString::fromStdString(what()); }
    // The table file concerned; may be empty.
    const QString &fileName() const { return m_fileName; }

private:
    quint16 m_result;
    QString m_fileName;
};

#define PORTALIS_PACK_ERROR(Name, Number)                                                                              \
    class Name : public EPackError                                                                                     \
    {                                                                                                                  \
    public:                                                                                                            \
        static constexpr quint16 Result = Number;                                                                      \
        using EPackError::EPackError;                                                                                  \
    };

PORTALIS_PACK_ERROR(EPack_NoConfigFile, 8452) // no configuration file
PORTALIS_PACK_ERROR(EPack_DBLimit, 9489) // database limit
PORTALIS_PACK_ERROR(EPack_InvalidParam, 9986) // invalid parameter
PORTALIS_PACK_ERROR(EPack_InvalidHndl, 9990) // invalid handle
PORTALIS_PACK_ERROR(EPack_UnknownTblType, 9991) // a table type the engine does not recognise
PORTALIS_PACK_ERROR(EPack_UnknownDB, 10014) // a database the engine does not recognise
PORTALIS_PACK_ERROR(EPack_NoSuchTable, 10024) // no such table
PORTALIS_PACK_ERROR(EPack_NeedExclAccess, 10253) // exclusive access needed
PORTALIS_PACK_ERROR(EPack_NotSupported, 12289) // not supported
PORTALIS_PACK_ERROR(EPack_InvalidDBSpec, 12545) // invalid database definition

#undef PORTALIS_PACK_ERROR

// Raises the class of result (EPackError for a number without a class of its own).
[[noreturn]] void RaisePackError(quint16 result, const QString &message, const QString &fileName = QString());
