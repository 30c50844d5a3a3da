// Every operator action of a form that writes more than one table (and the
// quick settings and the floor plan's points, which write one each), on a
// started station, meets the engine's refusals: each action is run with the
// first, the second ... write of each table it changes refused as if another
// program had deleted the row (RecordGone) or held the table (FileInUse).
// Afterwards every table of the station is compared with what the action
// left when nothing was refused:
// - none of them changed, and the operator was told ("No record found!" with
//   the row's key, or that another program holds the table); then the same
//   action once more, nothing refused, does all of it; or
// - all of them changed as without the refusal, and nothing was said. A row
//   that another program deleted is passed over: its table holds each row as
//   it was or as the action leaves it.
// Whatever is refused, no engine text about a row that has gone reaches a box,
// no box says "Report to System Support!", nothing reaches the window
// system's last resort, and no table is left in the middle of a write or
// held to itself.

#include "StartupStation.h"

#include "access/AccessForms.h"
#include "access/TfrmDoor.h"
#include "attendance/AttendanceEngine.h"
#include "attendance/forms/TfrmLvApply.h"
#include "cards/TBatchAddCardForm.h"
#include "cards/TfrmCardImport.h"
#include "cards/TfrmCardUser.h"
#include "dbase/DbfRefusal.h"
#include "setup/SetupForms.h"
#include "setup/TfrmCmdAcc.h"
#include "shell/PortalisApplication.h"
#include "shell/ShellForms.h"
#include "shell/TConfigureMapForm.h"
#include "store/Globals.h"
#include "store/Translate.h"
#include "ui/OpenerRegistry.h"
#include "ui/TableGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <map>
#include <set>

namespace {

constexpr int kMostWrites = 40;

const QString kAnn = QStringLiteral("0000000001");
const QString kBob = QStringLiteral("0000000002");
const QString kTue = QStringLiteral("2024/03/05");
const QString kWed = QStringLiteral("2024/03/06");

// Every table file of a folder (its name in upper case) with its rows, each
// row its fields joined, sorted: the rows a table holds, whatever their
// place in the file.
using Tables = std::map<QString, QStringList>;

Tables readTables(const QString &folder)
{
    Tables tables;
    for (const QString &file : QDir(folder).entryList(QDir::Files)) {
        if (!file.endsWith(QLatin1String(".DBF"), Qt::CaseInsensitive))
            continue;
        DbfTable t;
        t.open(folder, file, {}, DbfTable::ReadOnly);
        QStringList rows;
        for (t.first(); !t.eof() && t.hasRecord(); t.next()) {
            QStringList fields;
            for (int i = 0; i < t.fieldCount(); ++i)
                fields << t.field(i).asString();
            rows << fields.join(u'|');
        }
        rows.sort();
        tables[file.toUpper()] = rows;
    }
    return tables;
}

std::set<QString> changedTables(const Tables &before, const Tables &after)
{
    std::set<QString> changed;
    for (const auto &[file, rows] : after)
        if (!before.count(file) || before.at(file) != rows)
            changed.insert(file);
    for (const auto &[file, rows] : before)
        if (!after.count(file))
            changed.insert(file);
    return changed;
}

QString names(const std::set<QString> &files)
{
    QStringList all(files.begin(), files.end());
    return all.join(u' ');
}

struct Action
{
    const char *name;
    // The tables the action changes when nothing is refused.
    std::set<QString> changes;
    // Opens the form, does what the operator does and closes it.
    std::function<void()> run;
};

class FormRefusalSweep : public ::testing::Test, protected StartupStation
{
protected:
    void SetUp() override
    {
        scriptOptions({});
        scriptLogin(QStringLiteral("Tarvin"), kInitialPassword);
        startUp();
        ASSERT_TRUE(window().MonitorRunning());
        Globals().RequestUpload = false;
        for (bool (TPortalisDB::*check)() : { &TPortalisDB::CheckTimeAttTable, &TPortalisDB::CheckLeaveTable,
                 &TPortalisDB::CheckLeaveTypeTable, &TPortalisDB::CheckShiftTable, &TPortalisDB::CheckFingerTable })
            (db().*check)();
        for (const QString &card : { kAnn, kBob })
            addRow("Kx7USER.DBF",
                { { "T_CARDNO", card }, { "T_STAFFN", "User " + card.right(1) }, { "T_SHIFT", "Default" },
                    { "T_SDATE", "2024/01/01" }, { "T_EDATE", "2024/12/31" }, { "T_ACTIVE", "Y" },
                    { "T_CARDTYPE", "1" }, { "T_LEAVE", "10" }, { "T_LFOR", "0" }, { "T_LBAL", "9.0" },
                    { "T_LEXP", "5" } });
        addRow("Kx7FINGER.DBF", { { "T_CARDNO", kAnn }, { "F0000", "00000" } });
        addRow("Kx7LVTYPE.DBF", { { "T_NAME", "AL" }, { "T_DESC", "Annual" }, { "T_LTYPE", "Y" } });
        addRow("Kx7LEAVE.DBF",
            { { "T_CARDNO", kAnn }, { "T_NAME", "User 1" }, { "T_DATE", kWed }, { "T_TYPE", "AL" }, { "T_ISANN", "Y" },
                { "T_FULL", "Y" }, { "T_PAID", "Y" }, { "T_EXP", "5" }, { "T_INDEX", kAnn + kWed },
                { "T_INDEX2", kWed + kAnn } });
        {
            AttendanceEngine engine(station());
            engine.CreateDailyRecords(kTue, kWed, kAnn, kAnn);
        }
        // A door on bus 1, unit 3, door 5, in two access levels.
        addRow("Kx7DOOR.DBF",
            { { "T_NAME", "B1U3D5" }, { "T_CTRLTAG", "FAR" }, { "T_BUSNO", "1" }, { "T_ADDR", "3" },
                { "T_DOORNO", "5" }, { "T_FIELD", "010305" } });
        QString levelDoors;
        for (int n = 1; n <= 32; ++n)
            levelDoors += QStringLiteral("%1").arg(n + 100, 3, 10, QLatin1Char('0'));
        for (const char *level : { "002", "003" })
            addRow("Kx7DACC.DBF", { { "T_NAME", level }, { "T_DESC", "Level" }, { "C0103", levelDoors } });
        addRow("Kx7CTRLER.DBF",
            { { "T_NAME", "FAR" }, { "T_DESC", "Far" }, { "T_BUSNO", "1" }, { "T_ADDR", "3" }, { "T_TYPE", "0" },
                { "T_DMODE", "2" } });
        addRow("Kx7MAP.DBF", { { "MAPID", "LOBBY" }, { "T_DESC", "Lobby" }, { "DEV01", "B1U3D5" } });
        // A card import file of one new card.
        QDir().mkpath(whole.path(QStringLiteral("EXPORT")));
        QFile cards(whole.path(QStringLiteral("EXPORT/cards.TXT")));
        ASSERT_TRUE(cards.open(QIODevice::WriteOnly));
        cards.write((QStringLiteral("0000000091").leftJustified(10) + QStringLiteral("S91").leftJustified(15)
            + QStringLiteral("IMPORTED").leftJustified(35) + QStringLiteral("2024/01/012024/12/311\r\n"))
                        .toLatin1());
        cards.close();
        RegisterSetupForms();
        RegisterAccessForms();
        RegisterShellForms();
        // A role of its own, added as the operator adds it.
        {
            TfrmCmdAcc roles;
            roles.show();
            roles.bbnAdd()->click();
            QTest::keyClicks(roles.ledName(), QStringLiteral("OPS"));
            roles.bbnAdd()->click();
        }
        whole.messages().onBox = [this](const ScriptedMessageService::Box &box) {
            if (box.question)
                whole.messages().answer(mrYes);
        };
        takeSnapshot();
    }

    void TearDown() override { whole.messages().onBox = nullptr; }

    QString sysData() { return db().SysDataPath(); }

    // The station's tables as they are now, kept for restore().
    void takeSnapshot()
    {
        m_openAtSnapshot.clear();
        for (StationTable *t : db().components())
            if (t->isOpen())
                m_openAtSnapshot.insert(t, t->indexName());
        m_masterCount = Globals().FingerprintMasterCount;
        const QDir from(sysData());
        for (const QString &file : from.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(from.filePath(file), m_snapshot.filePath(file))) << file.toStdString();
        m_tables = readTables(sysData());
    }

    // Every table of the station back as the snapshot holds it, the data
    // module's tables open again as they were. Only the files that differ
    // are put back, with every table component on them closed meanwhile.
    void restore()
    {
        const QDir to(sysData());
        const QDir from(m_snapshot.path());
        QStringList changed = to.entryList(QDir::Files);
        for (const QString &file : from.entryList(QDir::Files)) {
            QFile now(to.filePath(file));
            QFile kept(from.filePath(file));
            if (now.open(QIODevice::ReadOnly) && kept.open(QIODevice::ReadOnly) && now.readAll() == kept.readAll())
                changed.removeOne(file);
            else if (!changed.contains(file))
                changed << file;
        }
        const auto onChanged = [&](StationTable *t) { return changed.contains(t->fileName(), Qt::CaseInsensitive); };
        for (StationTable *t : db().components())
            if (t->isOpen() && onChanged(t))
                t->close();
        for (const QString &file : std::as_const(changed)) {
            QFile::remove(to.filePath(file));
            if (from.exists(file))
                ASSERT_TRUE(QFile::copy(from.filePath(file), to.filePath(file))) << file.toStdString();
        }
        for (auto it = m_openAtSnapshot.cbegin(); it != m_openAtSnapshot.cend(); ++it) {
            StationTable &t = *it.key();
            if (t.indexName().compare(it.value(), Qt::CaseInsensitive) != 0)
                t.setIndexName(it.value());
            if (!t.isOpen())
                t.open();
        }
        for (StationTable *t : db().components())
            if (t->isOpen() && !m_openAtSnapshot.contains(t))
                t->close();
        Globals().FingerprintMasterCount = m_masterCount;
    }

    // What a run may never leave: a table in the middle of a write or held to itself.
    void expectTablesAtRest()
    {
        for (StationTable *t : db().components()) {
            if (!t->isOpen())
                continue;
            EXPECT_EQ(t->state(), DbfTable::Browse) << t->name().toStdString();
            EXPECT_NE(t->mode(), DbfTable::Exclusive) << t->name().toStdString();
        }
    }

    // Runs the action, and whatever escaped it fails the test.
    void run(const Action &action)
    {
        whole.messages().clear();
        try {
            action.run();
        } catch (const std::exception &e) {
            ADD_FAILURE() << "escaped the action: " << e.what();
        }
    }

    std::string boxes()
    {
        QStringList all;
        for (const auto &box : whole.messages().boxes())
            all << box.text().replace(u'\n', QStringLiteral(" / "));
        return all.join(QStringLiteral("; ")).toStdString();
    }

    void sweep(const Action &action)
    {
        SCOPED_TRACE(action.name);
        restore();
        run(action);
        EXPECT_TRUE(whole.messages().errors().isEmpty()) << boxes();
        const Tables full = readTables(sysData());
        const std::set<QString> changes = changedTables(m_tables, full);
        ASSERT_EQ(names(changes), names(action.changes)) << "what the action changes";

        for (const QString &table : changes) {
            for (const DbfError::Code code : { DbfError::RecordGone, DbfError::FileInUse }) {
                for (int n = 1; n <= kMostWrites; ++n) {
                    SCOPED_TRACE(
                        table.toStdString() + ", " + DbfError::codeName(code) + " at write " + std::to_string(n));
                    restore();
                    const int lastResort = PortalisApplication::LastResortReports();
                    DbfRefusal::arm(table, code, n);
                    run(action);
                    const bool reached = DbfRefusal::fired() == 1;
                    DbfRefusal::disarm();
                    if (!reached)
                        break;
                    EXPECT_EQ(PortalisApplication::LastResortReports(), lastResort);
                    for (const auto &box : whole.messages().boxes()) {
                        EXPECT_NE(box.lines.Line2, "Report to System Support!") << boxes();
                        EXPECT_FALSE(box.text().contains(QLatin1String("deleted or given other keys"))) << boxes();
                    }
                    expectTablesAtRest();
                    const Tables refused = readTables(sysData());
                    const std::set<QString> changed = changedTables(m_tables, refused);
                    if (changed.empty()) {
                        bool told = false;
                        // The card import tells a line it could not store among the lines
                        // skipped, and why in the text log.
                        for (const auto &box : whole.messages().boxes())
                            told = told || box.text().contains(QLatin1String("No record found!"))
                                || box.text().contains(QLatin1String("another program holds the table"))
                                || box.text().contains(QLatin1String("Lines skipped : 1"));
                        EXPECT_TRUE(told) << "nothing done and nothing said: " << boxes();
                        // The same action again does all of it.
                        run(action);
                        EXPECT_TRUE(whole.messages().errors().isEmpty()) << "the second try: " << boxes();
                        const Tables again = readTables(sysData());
                        for (const QString &t : changes)
                            EXPECT_EQ(again.at(t), full.at(t)) << "the second try: " << t.toStdString();
                        expectTablesAtRest();
                        continue;
                    }
                    // All of it, as without the refusal; a row that had gone is passed over.
                    EXPECT_TRUE(whole.messages().errors().isEmpty()) << boxes();
                    for (const QString &t : changed)
                        EXPECT_TRUE(changes.count(t)) << "changed beside the action: " << t.toStdString();
                    for (const QString &t : changes) {
                        if (code == DbfError::RecordGone && t == table) {
                            for (const QString &row : refused.at(t))
                                EXPECT_TRUE(m_tables.at(t).contains(row) || full.at(t).contains(row))
                                    << t.toStdString() << " holds a row neither as it was nor as the action leaves it";
                            continue;
                        }
                        EXPECT_EQ(refused.at(t), full.at(t))
                            << "half done: " << t.toStdString() << " (changed: " << names(changed).toStdString()
                            << "); " << boxes();
                    }
                }
            }
        }
    }

    QTemporaryDir m_snapshot;
    Tables m_tables;
    // The tables open then, each with the index it stood on.
    QMap<StationTable *, QString> m_openAtSnapshot;
    int m_masterCount = 0;
};

// ---------------------------------------------------------------- the actions

void addCardByForm()
{
    TfrmCardUser form;
    form.show();
    form.bbnAdd()->click();
    form.medCardNo()->setText(QStringLiteral("77"));
    form.edtStaffN()->setText(QStringLiteral("New"));
    form.bbnAdd()->click();
}

void deleteFirstCardByForm()
{
    TfrmCardUser form;
    form.show();
    form.bbnDel()->click();
}

void batchAddByForm()
{
    TfrmCardUser form;
    form.show();
    form.BatchPause = [](int) {};
    auto dialog = whenModal<TBatchAddCardForm>([](TBatchAddCardForm &d) {
        // One card: a card and its fingerprint row are the unit that goes in whole or not at all.
        d.FromCardNo()->setText(QStringLiteral("0000000081"));
        d.ToCardNo()->setText(QStringLiteral("0000000081"));
        d.accept();
    });
    form.bbnBatch()->click();
}

void deleteDoorByForm()
{
    TfrmDoor form;
    form.show();
    if (!form.table().findKey(QStringLiteral("B1U3D5"))) {
        ADD_FAILURE() << "no door B1U3D5";
        return;
    }
    emit form.grid()->rowMoved();
    form.bbnDel()->click();
}

void selectRole(TfrmCmdAcc &form, const QString &name)
{
    TableGrid *grid = form.grid();
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        if (grid->model()->index(row, 0).data().toString() == name) {
            grid->selectRow(row);
            return;
        }
    ADD_FAILURE() << "no role " << name.toStdString();
}

void addRoleByForm()
{
    TfrmCmdAcc form;
    form.show();
    form.bbnAdd()->click();
    QTest::keyClicks(form.ledName(), QStringLiteral("NEW"));
    form.bbnAdd()->click();
}

void deleteRoleByForm()
{
    TfrmCmdAcc form;
    form.show();
    selectRole(form, QStringLiteral("OPS"));
    form.bbnDel()->click();
}

void modifyRoleByForm()
{
    TfrmCmdAcc form;
    form.show();
    selectRole(form, QStringLiteral("OPS"));
    form.bbnMod()->click();
    form.checkList(2)->item(0)->setCheckState(Qt::Checked);
    form.findChild<QToolButton *>(QStringLiteral("spbCtrl"))->click();
    form.bbnMod()->click();
}

void importCardsByForm()
{
    TfrmCardImport form;
    form.show();
    const auto found = form.flbSource()->findItems(QStringLiteral("cards.TXT"), Qt::MatchExactly);
    if (found.size() != 1) {
        ADD_FAILURE() << "no import file";
        return;
    }
    form.flbSource()->setCurrentItem(found.first());
    form.bbnImport()->click();
}

// A quick setting dialog opened on its key, its description changed and saved.
void modifyInQuickDialog(const char *opener, const char *key, const char *edit)
{
    onNextModal<QDialog>([edit](QDialog &d) {
        d.findChild<QPushButton *>(QStringLiteral("bbnMod"))->click();
        d.findChild<QLineEdit *>(QLatin1String(edit))->setText(QStringLiteral("Changed"));
        d.findChild<QPushButton *>(QStringLiteral("bbnMod"))->click();
        d.reject();
    });
    OpenRegisteredFor(QLatin1String(opener), nullptr, QLatin1String(key));
}

void movePointByForm(Station &station)
{
    TConfigureMapForm form(station);
    form.show();
    form.dbgMap()->selectRow(0);
    MapRecord moved = form.CurrentRecord();
    if (moved.id != u"LOBBY") {
        ADD_FAILURE() << "not on LOBBY";
        return;
    }
    moved.doors[0].x = 40;
    moved.doors[0].y = 30;
    form.SaveMapPoint(moved, 1);
}

// The leave application on the first card user, Ann.
void addLeaveByForm()
{
    TfrmLvApply form;
    form.show();
    form.bbnAdd()->click();
    form.dtpLvDate()->setDate(QDate(2024, 3, 5));
    form.bbnLvType()->setText(QStringLiteral("AL"));
    form.pnlAnnualLvM()->setText(Translate(QStringLiteral("Yes")));
    form.cmbDayM()->setCurrentIndex(0);
    form.medExpenses()->setText(QStringLiteral("12.5"));
    form.bbnAdd()->click();
}

void modifyLeaveByForm()
{
    TfrmLvApply form;
    form.show();
    form.dbgLvApply()->selectRow(0);
    form.bbnMod()->click();
    form.cmbDayM()->setCurrentIndex(0);
    form.medExpenses()->setText(QStringLiteral("7"));
    form.bbnMod()->click();
}

void deleteLeaveByForm()
{
    TfrmLvApply form;
    form.show();
    form.dbgLvApply()->selectRow(0);
    form.bbnDel()->click();
}

TEST_F(FormRefusalSweep, EveryActionThatWritesTwoTablesWritesAllOrNone)
{
    const PollPause::Guard quiet(comm().pollPause());
    const Action actions[] = {
        { "card user Add", { "KX7USER.DBF", "KX7FINGER.DBF" }, addCardByForm },
        { "card user Delete", { "KX7USER.DBF", "KX7FINGER.DBF" }, deleteFirstCardByForm },
        { "card user Batch Add", { "KX7USER.DBF", "KX7FINGER.DBF" }, batchAddByForm },
        { "door Delete", { "KX7DOOR.DBF", "KX7DACC.DBF" }, deleteDoorByForm },
        { "role Add", { "KX7MENU.DBF", "KX7MENUITEM.DBF" }, addRoleByForm },
        { "role Delete", { "KX7MENU.DBF", "KX7MENUITEM.DBF" }, deleteRoleByForm },
        { "leave Add", { "KX7LEAVE.DBF", "KX7USER.DBF", "KX7DTIME.DBF" }, addLeaveByForm },
        { "leave Modify", { "KX7LEAVE.DBF", "KX7USER.DBF", "KX7DTIME.DBF" }, modifyLeaveByForm },
        { "leave Delete", { "KX7LEAVE.DBF", "KX7USER.DBF", "KX7DTIME.DBF" }, deleteLeaveByForm },
        { "role Modify", { "KX7MENU.DBF", "KX7MENUITEM.DBF" }, modifyRoleByForm },
        { "card import", { "KX7USER.DBF", "KX7FINGER.DBF" }, importCardsByForm },
        // The quick settings and the floor plan's points write one table each.
        { "card quick setting Modify", { "KX7USER.DBF" },
            [] { modifyInQuickDialog("TfrmQInfoCard", "0000000002", "edtStaffN"); } },
        { "door quick setting Modify", { "KX7DOOR.DBF" },
            [] { modifyInQuickDialog("TfrmQInfoDoor", "B1U3D5", "edtDesc"); } },
        { "controller quick setting Modify", { "KX7CTRLER.DBF" },
            [] { modifyInQuickDialog("TfrmQInfoCtrl", "FAR", "edtDesc"); } },
        { "floor plan point", { "KX7MAP.DBF" }, [this] { movePointByForm(station()); } },
    };
    for (const Action &action : actions)
        sweep(action);
}

} // namespace
