// Every export that writes a file, aimed at every table of the station (the
// tables of SYSDATA that the start-up made, a day file of LOGDATA), with a
// second handle holding the table and without: each is refused with a box,
// and the table keeps its bytes and its file, so that the station's handles
// still write into it. A dBase table outside the station that a second
// handle holds is refused as well; one no one holds is written.

#include "DialogTestSupport.h"
#include "LogFixtures.h"
#include "WholeStation.h"

#include "dbase/DbfTable.h"
#include "logs/LogForms.h"
#include "logs/TDBExporterForm.h"
#include "logs/TLogRptForm.h"
#include "logs/TLogViewerForm.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <sys/stat.h>

namespace {

struct FileState
{
    QByteArray bytes;
    ino_t inode = 0;
    bool operator==(const FileState &) const = default;
};

FileState stateOf(const QString &path)
{
    FileState state;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        state.bytes = file.readAll();
    struct stat info
    { };
    if (::stat(QFile::encodeName(path).constData(), &info) == 0)
        state.inode = info.st_ino;
    return state;
}

class ExportTargetTest : public ::testing::Test
{
protected:
    ExportTargetTest()
    {
        db().ValidateDataFiles();
        RegisterLogForms();
        logData = s.station().filePath(QStringLiteral("LOGDATA"));
        writeDayFile(logData, QStringLiteral("TR20050915.DBF"), { sampleRecord() });
        s.messages().clear();
    }
    TPortalisDB &db() { return s.station().portalisDB(); }

    // Clicks the export with the save dialog answered with path.
    static void saveAs(const QString &path, const std::function<void()> &click)
    {
        auto watch = whenModal<QFileDialog>([path](QFileDialog &d) {
            // The operator has answered the overwrite question Yes.
            d.setOption(QFileDialog::DontConfirmOverwrite);
            d.selectFile(path);
            static_cast<QDialog &>(d).accept();
        });
        click();
    }

    WholeStation s;
    ModalSafetyNet net;
    QString logData;
};

TEST_F(ExportTargetTest, EveryExportAimedAtEveryStationTableIsRefused)
{
    TDBExporterForm tables;
    tables.show();
    tables.cmbTblName()->setCurrentIndex(tables.cmbTblName()->findText(QStringLiteral("Department")));
    tables.ShowTable();
    ASSERT_TRUE(tables.bbtnExport()->isEnabled());

    TLogViewerForm preview;
    preview.show();
    preview.FileListBox1()->setCurrentRow(0);
    preview.bbnRebuildClick();
    auto *previewFormat = preview.findChild<QComboBox *>(QStringLiteral("cmbEType"));
    auto *previewExport = preview.findChild<QPushButton *>(QStringLiteral("bbnExport"));
    ASSERT_TRUE(previewExport->isEnabled());

    TLogRptForm report;
    report.show();
    report.SourceFileListBox()->setCurrentRow(0);
    report.SourceFileListBox()->item(0)->setSelected(true);
    report.SourceFileListBoxClick();

    const struct
    {
        const char *what;
        std::function<void()> click;
    } exports[] = {
        { "data table CSV", [&] { tables.cmbEType()->setCurrentIndex(0), tables.bbtnExport()->click(); } },
        { "data table TXT", [&] { tables.cmbEType()->setCurrentIndex(1), tables.bbtnExport()->click(); } },
        { "data table dBase", [&] { tables.cmbEType()->setCurrentIndex(2), tables.bbtnExport()->click(); } },
        { "preview CSV", [&] { previewFormat->setCurrentIndex(0), preview.bbnExportClick(); } },
        { "preview TXT", [&] { previewFormat->setCurrentIndex(1), preview.bbnExportClick(); } },
        { "preview dBase", [&] { previewFormat->setCurrentIndex(2), preview.bbnExportClick(); } },
        { "preview Paradox", [&] { previewFormat->setCurrentIndex(3), preview.bbnExportClick(); } },
        { "log report CSV", [&] { report.bbnExportLogClick(); } },
    };

    QStringList targets = QDir(db().SysDataPath()).entryList({ QStringLiteral("*.DBF") }, QDir::Files, QDir::Name);
    for (QString &name : targets)
        name = QDir(db().SysDataPath()).filePath(name);
    ASSERT_GE(targets.size(), 30);
    targets << QDir(logData).filePath(QStringLiteral("TR20050915.DBF"));

    for (const auto &e : exports) {
        SCOPED_TRACE(e.what);
        for (const QString &target : std::as_const(targets)) {
            SCOPED_TRACE(target.toStdString());
            for (const bool held : { true, false }) {
                SCOPED_TRACE(held ? "held by a second handle" : "as the station keeps it");
                std::optional<DbfTable> second;
                if (held) {
                    second.emplace();
                    second->open(QFileInfo(target).path(), QFileInfo(target).fileName(), {}, DbfTable::ReadOnly);
                }
                const FileState before = stateOf(target);
                s.messages().clear();
                saveAs(target, e.click);
                second.reset();
                EXPECT_EQ(stateOf(target), before) << "the table is as it was, in the same file";
                EXPECT_FALSE(s.messages().errors().isEmpty()) << "the refusal is told";
                for (const auto &box : s.messages().boxes())
                    EXPECT_NE(box.lines.Line1, QStringLiteral("Process completed!"));
            }
        }
    }

    // In the station's words.
    s.messages().clear();
    saveAs(QDir(db().SysDataPath()).filePath(QStringLiteral("kx7depart.dbf")), exports[2].click);
    EXPECT_EQ(s.messages().errors(), QStringList { "kx7depart.dbf is a table of the station; nothing was exported." });

    // The station's handle still writes into the table a refused export was aimed at.
    StationTable &departments = db().DepartTable;
    if (!departments.isOpen())
        db().OpenDepartTable();
    departments.append();
    departments.fieldByName(QStringLiteral("T_NAME")).setAsString(QStringLiteral("NEWDEPT"));
    departments.post();
    DbfTable reread;
    reread.open(db().SysDataPath(), QStringLiteral("Kx7DEPART.DBF"), {}, DbfTable::ReadOnly);
    bool found = false;
    for (reread.first(); !reread.eof() && reread.hasRecord(); reread.next())
        found = found || reread.fieldByName(QStringLiteral("T_NAME")).asString() == u"NEWDEPT";
    EXPECT_TRUE(found);

    // A dBase table outside the station: refused while a second handle holds it, written once none does.
    const QString outside = s.station().filePath(QStringLiteral("EXPORT")) + QStringLiteral("/HELD.DBF");
    writeDayFile(QFileInfo(outside).path(), QFileInfo(outside).fileName(), {});
    for (const auto &[what, click] :
        { std::pair { "data table dBase", exports[2].click }, std::pair { "preview dBase", exports[5].click } }) {
        SCOPED_TRACE(what);
        {
            DbfTable second;
            second.open(QFileInfo(outside).path(), QFileInfo(outside).fileName(), {}, DbfTable::ReadOnly);
            const FileState before = stateOf(outside);
            s.messages().clear();
            saveAs(outside, click);
            EXPECT_EQ(stateOf(outside), before);
            EXPECT_EQ(s.messages().errors(),
                QStringList { "HELD.DBF is in use on another station or in another window; nothing was exported." });
        }
        s.messages().clear();
        saveAs(outside, click);
        EXPECT_TRUE(s.messages().errors().isEmpty()) << s.messages().errors().join(u'|').toStdString();
    }
}

} // namespace
