#pragma once
// Shared pieces of the table engine tests: a temporary folder per test, a
// quick way to make a table with rows, a check for the error code a
// statement raises, and another program that holds a table.

#include "HangBound.h"
#include "dbase/DbfTable.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// The code of the DbfError that f raises; nothing when it raises none.
inline std::optional<DbfError::Code> dbfErrorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const DbfError &e) {
        return e.code();
    }
    return std::nullopt;
}

#define EXPECT_DBF_ERROR(statement, expectedCode)                                                                      \
    EXPECT_EQ(dbfErrorOf([&] { statement; }), std::optional<DbfError::Code>(DbfError::expectedCode))

class DbfTest : public ::testing::Test
{
protected:
    QString folder() const { return m_dir.path(); }
    QString path(const QString &fileName) const { return m_dir.filePath(fileName); }

    // Creates fileName with fields and appends rows, each a list of texts in field order.
    void makeTable(const QString &fileName, const DbfFieldDefs &fields, const QList<QStringList> &rows = {})
    {
        DbfTable::create(path(fileName), fields);
        DbfTable table;
        table.open(folder(), fileName);
        for (const QStringList &row : rows) {
            table.append();
            for (int i = 0; i < row.size(); ++i)
                table.field(i).setAsString(row[i]);
            table.post();
        }
    }

    QByteArray fileBytes(const QString &fileName) const
    {
        QFile f(path(fileName));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void writeBytes(const QString &fileName, const QByteArray &bytes) const
    {
        QFile f(path(fileName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // The values of one field along a walk of the table as it stands.
    static QStringList walk(DbfTable &table, const QString &field)
    {
        QStringList values;
        DbfField f = table.fieldByName(field);
        for (table.first(); !table.eof(); table.next())
            values << f.asString();
        return values;
    }

    static QStringList walkBack(DbfTable &table, const QString &field)
    {
        QStringList values;
        DbfField f = table.fieldByName(field);
        for (table.last(); !table.bof(); table.prior())
            values << f.asString();
        return values;
    }

private:
    QTemporaryDir m_dir;
};

// The helper process holding (or failing to open) a table.
class OtherProcess
{
public:
    OtherProcess(const QString &folder, const QString &file, const char *mode)
    {
        m_process.start(QStringLiteral(DBASE_OPEN_HELPER), { folder, file, QString::fromLatin1(mode) });
        m_process.waitForReadyRead(kHangBoundMs);
        m_answer = QString::fromLatin1(m_process.readLine()).trimmed();
    }
    ~OtherProcess()
    {
        m_process.write("\n");
        m_process.closeWriteChannel();
        m_process.waitForFinished(kHangBoundMs);
    }
    const QString &answer() const { return m_answer; }

private:
    QProcess m_process;
    QString m_answer;
};
