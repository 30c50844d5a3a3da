// Every table of the station folder (the system tables and the day's files
// the start writes its events into) left empty, its rows deleted without a
// pack (as any dBase tool leaves them), or its header damaged, met by a first
// start (the table alone in the folder) and by a later start (beside every
// other table): the station starts and says what it repaired, or it stops
// with a message that names the file. A table that is only empty never stops
// a start, and a table with fixed rows gets them back.

#include "StartupStation.h"

#include "store/Translate.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <set>

namespace {

// Rows a table must always hold: none, fixed rows the start puts back
// whenever they are missing, or the default rows a table made new gets,
// given back when the table holds no row at all.
enum class Fixed { None, Always, WhenEmpty };

struct TableCase
{
    const char *file;
    const char *caption;
    Fixed fixed;
    const char *folder = "SYSDATA";
};

void PrintTo(const TableCase &c, std::ostream *out)
{
    *out << c.file;
}

// The tables of the system folder with the captions of their messages.
const TableCase kTables[] = {
    { "Kx7PARAM.DBF", "System Setting", Fixed::Always },
    { "Kx7MENU.DBF", "Command Accessibility", Fixed::Always },
    { "Kx7MENUITEM.DBF", "Command Accessibility Sub-Item Setting", Fixed::Always },
    { "Kx7SYSUSER.DBF", "Software User Setting", Fixed::WhenEmpty },
    { "Kx7TIMESET.DBF", "Time Set Setting", Fixed::Always },
    { "Kx7TIMEZONE.DBF", "Time Zone Setting", Fixed::Always },
    { "Kx7HOLIDAY1.DBF", "Holiday Type I Setting", Fixed::None },
    { "Kx7HOLIDAY2.DBF", "Holiday Type II Setting", Fixed::None },
    { "Kx7SITE.DBF", "Site Code Setting", Fixed::Always },
    { "Kx7CTRLER.DBF", "Controller Setting", Fixed::None },
    { "Kx7EVNRELAY.DBF", "Event Relay Setting", Fixed::Always },
    { "Kx7DOOR.DBF", "Door Setting", Fixed::None },
    { "Kx7DRINTER.DBF", "Door Interlocking Group Setting", Fixed::None },
    { "Kx7DACC.DBF", "Door Accessibility Setting", Fixed::Always },
    { "Kx7MAP.DBF", "Floor Plan Setting", Fixed::None },
    { "Kx7DEPART.DBF", "Department Setting", Fixed::None },
    { "Kx7JOB.DBF", "Job Title Setting", Fixed::None },
    { "Kx7USER.DBF", "Card User Setting", Fixed::None },
    { "Kx7FINGER.DBF", "Finger Print User", Fixed::None },
    { "Kx7FPWORK.DBF", "Finger Print Working", Fixed::None },
    { "Kx7LVTYPE.DBF", "Leave Type Setting", Fixed::None },
    { "Kx7LEAVE.DBF", "Leave Application Setting", Fixed::None },
    { "Kx7SHIFT.DBF", "Working Shift Setting", Fixed::None },
    { "Kx7DTIME.DBF", "Time Attendance Daily Log", Fixed::None },
    { "Kx7XTIME.DBF", "Time Attendance Daily History Log", Fixed::None },
    { "Kx7WTIME.DBF", "Time Attendance Daily Detail Log", Fixed::None },
    { "Kx7MTIME.DBF", "Time Attendance Monthly Log", Fixed::None },
    { "Kx7ZTIME.DBF", "Time Attendance Monthly History Log", Fixed::None },
    { "Kx7CARPARK.DBF", "Car Park Collection Setting", Fixed::None },
    { "Kx7SMS.DBF", "SMS Message Setting", Fixed::None },
    { "Kx7GTTIMER.DBF", "Guard Tour Time Set Setting", Fixed::Always },
    { "Kx7GTROUTE.DBF", "Guard Tour Route Set Setting", Fixed::Always },
    { "Kx7GTSHIFT.DBF", "Guard Tour Shift Set Setting", Fixed::Always },
    { "Kx7GTSCHED.DBF", "Guard Tour Schedule Setting", Fixed::Always },
    { "Kx7GTSUM.DBF", "Guard Tour Transaction Summary", Fixed::None },
    { "Kx7GTLOG.DBF", "Guard Tour Transaction Log", Fixed::None },
    { "Kx7FZONE.DBF", "Floor Zone Setting", Fixed::Always },
    { "Kx7FACC.DBF", "Floor Accessibility Setting", Fixed::Always },
    // The day's files, which the start writes its events into.
    { "TR20240305.DBF", "", Fixed::None, "LOGDATA" },
    { "TK20240305.DBF", "", Fixed::None, "LOGDATA" },
};

enum class Fault { Emptied, RowsDeleted, Damaged };

const char *faultName(Fault fault)
{
    switch (fault) {
    case Fault::Emptied:
        return "emptied";
    case Fault::RowsDeleted:
        return "rows deleted";
    case Fault::Damaged:
        return "damaged";
    }
    return "";
}

// The file changed as another tool would leave it, by its bytes: the engine
// under test has no part in it.
void applyFault(const QString &path, Fault fault)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    QByteArray bytes = file.readAll();
    ASSERT_GE(bytes.size(), 32);
    const quint32 count = qFromLittleEndian<quint32>(bytes.constData() + 4);
    const quint16 headerLength = qFromLittleEndian<quint16>(bytes.constData() + 8);
    const quint16 recordLength = qFromLittleEndian<quint16>(bytes.constData() + 10);
    switch (fault) {
    case Fault::Emptied:
        qToLittleEndian<quint32>(0, bytes.data() + 4);
        bytes.truncate(headerLength);
        bytes.append('\x1a');
        break;
    case Fault::RowsDeleted:
        for (quint32 row = 0; row < count; ++row)
            bytes[qsizetype(headerLength) + qsizetype(row) * recordLength] = '*';
        break;
    case Fault::Damaged:
        bytes.replace(0, 32, QByteArray(32, '\x7f'));
        break;
    }
    file.resize(0);
    file.seek(0);
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The rows of a table an independent reader counts, deleted ones left out.
int liveRows(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 32)
        return -1;
    const quint32 count = qFromLittleEndian<quint32>(bytes.constData() + 4);
    const quint16 headerLength = qFromLittleEndian<quint16>(bytes.constData() + 8);
    const quint16 recordLength = qFromLittleEndian<quint16>(bytes.constData() + 10);
    int live = 0;
    for (quint32 row = 0; row < count; ++row) {
        const qsizetype at = qsizetype(headerLength) + qsizetype(row) * recordLength;
        if (at < bytes.size() && bytes[at] != '*')
            ++live;
    }
    return live;
}

// The tables a first start on an empty station leaves in its folders.
class Template
{
public:
    static const Template &get()
    {
        static const Template made;
        return made;
    }
    QString path(const char *folder, const QString &file) const
    {
        return m_dir.filePath(QLatin1String(folder) + u'/' + file);
    }
    QStringList files(const char *folder) const
    {
        return QDir(m_dir.filePath(QLatin1String(folder))).entryList({ QStringLiteral("*.DBF") }, QDir::Files);
    }

private:
    Template()
    {
        StartupStation first;
        first.scriptOptions({ 0 });
        first.scriptLogin(QStringLiteral("Tarvin"), kInitialPassword);
        first.startUp();
        EXPECT_TRUE(first.window().MonitorRunning());
        first.whole.tearDown();
        for (const char *folder : { "SYSDATA", "LOGDATA" }) {
            const QDir from(first.folder + u'/' + QLatin1String(folder));
            QDir().mkpath(m_dir.filePath(QLatin1String(folder)));
            for (const QString &name : from.entryList({ QStringLiteral("*.DBF") }, QDir::Files))
                EXPECT_TRUE(QFile::copy(from.filePath(name), path(folder, name)));
        }
    }
    QTemporaryDir m_dir;
};

class StartupTableFaults : public ::testing::TestWithParam<TableCase>
{ };

} // namespace

TEST(StartupTableFaultsList, TheSweepMeetsEveryTableAStartMakes)
{
    std::set<QString> swept;
    for (const TableCase &c : kTables)
        swept.insert(QString::fromLatin1(c.file).toUpper());
    std::set<QString> made;
    for (const char *folder : { "SYSDATA", "LOGDATA" })
        for (const QString &name : Template::get().files(folder))
            made.insert(name.toUpper());
    EXPECT_EQ(made, swept);
}

TEST_P(StartupTableFaults, TheStationStartsAndSaysWhatItRepairedOrStopsNamingTheFile)
{
    const TableCase &c = GetParam();
    const Template &made = Template::get();
    const QString file = QString::fromLatin1(c.file);
    const int fixedRows = liveRows(made.path(c.folder, file));
    for (const Fault fault : { Fault::Emptied, Fault::RowsDeleted, Fault::Damaged }) {
        for (const bool firstStart : { true, false }) {
            SCOPED_TRACE(std::string(faultName(fault)) + (firstStart ? ", first start" : ", later start"));
            StartupStation station;
            for (const char *folder : { "SYSDATA", "LOGDATA" }) {
                const QDir into(station.whole.path(QLatin1String(folder)));
                QDir().mkpath(into.path());
                // The day's file the station's making began already is replaced.
                for (const QString &name : made.files(folder))
                    if (!firstStart || name == file) {
                        QFile::remove(into.filePath(name));
                        ASSERT_TRUE(QFile::copy(made.path(folder, name), into.filePath(name)));
                    }
            }
            const QString tables = station.whole.path(QLatin1String(c.folder));
            applyFault(QDir(tables).filePath(file), fault);
            station.scriptOptions({ 0 });
            station.scriptLogin(QStringLiteral("Tarvin"), kInitialPassword);
            station.whole.messages().clear();
            try {
                station.window().FormActivate();
            } catch (const std::exception &e) {
                ADD_FAILURE() << "the start raised: " << e.what();
            }
            station.modals.forget();

            const bool started = station.window().MonitorRunning() && !station.window().Terminated();
            QStringList told;
            QStringList repaired;
            for (const ScriptedMessageService::Box &box : station.whole.messages().boxes()) {
                told << box.text();
                if (*c.caption && box.lines.Line1.startsWith(Translate(QLatin1String(c.caption)) + u' ')
                    && box.lines.Line2 != QLatin1String("New table created."))
                    repaired << box.text();
            }
            if (fault == Fault::Damaged) {
                const bool named = !started && station.window().Terminated()
                    && std::any_of(told.cbegin(), told.cend(),
                        [&](const QString &text) { return text.contains(file, Qt::CaseInsensitive); });
                EXPECT_TRUE(started || named) << told.join(QStringLiteral(" | ")).toStdString();
                continue;
            }
            // A table without rows is a table: nothing in it stops a start.
            EXPECT_TRUE(started) << told.join(QStringLiteral(" | ")).toStdString();
            if (c.fixed == Fixed::None || fixedRows <= 0)
                continue;
            EXPECT_EQ(repaired.size(), 1) << told.join(QStringLiteral(" | ")).toStdString();
            station.whole.tearDown();
            EXPECT_EQ(liveRows(QDir(tables).filePath(file)), fixedRows);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryTable, StartupTableFaults, ::testing::ValuesIn(kTables), [](const ::testing::TestParamInfo<TableCase> &info) {
        return QString::fromLatin1(info.param.file).section(u'.', 0, 0).toStdString();
    });
