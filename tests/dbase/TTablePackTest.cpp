// TTablePack::Check: engine failures to result numbers, exception classes and messages.

#include "dbase/TTablePack.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

// The class Check raises, by name, and its result.
template<typename F> std::pair<std::string, quint16> raised(F &&f, QString *message = nullptr)
{
    // The base class is caught by reference, so typeid gives the class actually thrown, not
    // EPackError. An exception of another type passes through and fails the test.
    try {
        f();
    } catch (const EPackError &e) {
        if (message)
            *message = e.message();
        return { typeid(e).name(), e.result() };
    }
    // No case expects this pair, so a Check that returns quietly shows up as a mismatch. The
    // message stays as the caller left it.
    return { "nothing", 0 };
}

// The text of type_info::name() depends on the compiler, so expected names are made the same way
// as the caught ones instead of being spelled out.
template<typename T> std::string name()
{
    return typeid(T).name();
}

TEST(TTablePackTest, EachEngineFailureHasItsResultAndClass)
{
    const struct
    {
        DbfError::Code code;
        // Codes can share a result: FileInUse and ExclusiveRequired both give 10253. The last
        // three rows expect 0xF000 (61440) plus the code's own value, with plain EPackError as the
        // class.
        quint16 result;
        std::string cls;
    } cases[] = {
        { DbfError::FileNotFound, 10024, name<EPack_NoSuchTable>() },
        { DbfError::NotDbfFile, 9991, name<EPack_UnknownTblType>() },
        { DbfError::NotSupported, 12289, name<EPack_NotSupported>() },
        { DbfError::FileInUse, 10253, name<EPack_NeedExclAccess>() },
        { DbfError::ExclusiveRequired, 10253, name<EPack_NeedExclAccess>() },
        { DbfError::NotOpen, 9990, name<EPack_InvalidHndl>() },
        { DbfError::BadFieldName, 9986, name<EPack_InvalidParam>() },
        { DbfError::BadIndexDef, 9986, name<EPack_InvalidParam>() },
        { DbfError::NoIndex, 9986, name<EPack_InvalidParam>() },
        { DbfError::WriteFailed, 0xF000 + DbfError::WriteFailed, name<EPackError>() },
        { DbfError::ReadOnly, 0xF000 + DbfError::ReadOnly, name<EPackError>() },
        { DbfError::RecordLocked, 0xF000 + DbfError::RecordLocked, name<EPackError>() },
    };
    TTablePack table;
    for (const auto &c : cases) {
        SCOPED_TRACE(DbfError::codeName(c.code));
        const DbfError error(c.code, "/st/SYSDATA/Kx7USER.DBF", "what went wrong");
        QString message;
        // This has to run before the message is compared, since raised() fills it in.
        EXPECT_EQ(raised([&] { table.Check(error); }, &message), std::make_pair(c.cls, c.result));
        // The text is the error's own: FileNotFound gives "10024.  what went wrong" here, while
        // Check(10024) gives "Table does not exist".
        EXPECT_EQ(message,
            QStringLiteral("Table Pack Error: %1.  what went wrong    File: /st/SYSDATA/Kx7USER.DBF").arg(c.result));
    }
}

TEST(TTablePackTest, CheckOfAResultNumber)
{
    const struct
    {
        quint16 result;
        std::string cls;
        QString message;
    } cases[] = {
        { 8452, name<EPack_NoConfigFile>(), "Table Pack Error: 8452.  No configuration file" },
        { 9489, name<EPack_DBLimit>(), "Table Pack Error: 9489.  Database limit reached" },
        { 10014, name<EPack_UnknownDB>(), "Table Pack Error: 10014.  Unknown database" },
        { 10024, name<EPack_NoSuchTable>(), "Table Pack Error: 10024.  Table does not exist" },
        { 12289, name<EPack_NotSupported>(), "Table Pack Error: 12289.  Not supported" },
        { 12545, name<EPack_InvalidDBSpec>(), "Table Pack Error: 12545.  Invalid database definition" },
        { 65535, name<EPackError>(), "Table Pack Error: 65535.  Table error" },
    };
    int beeps = 0;
    TTablePack::setWarningBeep([&] { ++beeps; });
    TTablePack table;
    // Result 0 means success: no exception and no beep.
    EXPECT_NO_THROW(table.Check(0));
    EXPECT_EQ(beeps, 0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.result);
        QString message;
        EXPECT_EQ(raised([&] { table.Check(c.result); }, &message), std::make_pair(c.cls, c.result));
        EXPECT_EQ(message, c.message);
    }
    // One beep for each failing Check, seven in all; the earlier Check(0) adds none.
    EXPECT_EQ(beeps, int(std::size(cases)));
    // The hook is shared by the whole class and refers to the local beeps, so it must be cleared
    // before that variable goes away.
    TTablePack::setWarningBeep({});
}

TEST(TTablePackTest, ContextsFollowTheMessage)
{
    TTablePack::ErrorInfo info { 10253, "Table is busy", { "Table: Kx7USER.DBF", "", "User: other", "" } };
    // Empty contexts are skipped without leaving extra separators.
    EXPECT_EQ(TTablePack::errorMessage(10253, &info),
        "Table Pack Error: 10253.  Table is busy    Table: Kx7USER.DBF  User: other");
    info.contexts.clear();
    // The two spaces after the message stay even when no context follows.
    EXPECT_EQ(TTablePack::errorMessage(10253, &info), "Table Pack Error: 10253.  Table is busy  ");
    // Information about another failure is not used.
    EXPECT_EQ(TTablePack::errorMessage(9991, &info), "Table Pack Error: 9991.  Unknown table type");
}

} // namespace
