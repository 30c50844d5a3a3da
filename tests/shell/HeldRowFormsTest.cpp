// Every form that writes a row outside the setup form kit, on a started
// station: the form is opened on row A, the real background path moves the
// shared table to row B (the scheduled card import, a door alarm with the
// floor plan on alarm, a remote terminal's login) or another form does,
// then Save, Delete or Upload: row A changes as the operator asked, row B is
// untouched (read back with python3-dbfread) and an upload names row A.
// Also the two confirmed cases end to end, on the real window with its
// timers running and the dialogs opened modally by their real openers.

#include "CardFixtures.h"
#include "StartupStation.h"

#include "access/AccessForms.h"
#include "access/TfrmDoor.h"
#include "access/TfrmQInfoDoor.h"
#include "access/TfrmSltDrData.h"
#include "attendance/forms/TViewCardAttForm.h"
#include "cards/CardForms.h"
#include "cards/TfrmCardUser.h"
#include "cards/TfrmUpdCard.h"
#include "comm/commsys/OnlineTransaction.h"
#include "comm/remote/TRemoteModule.h"
#include "guardtour/GuardTourForms.h"
#include "kit/PickRow.h"
#include "setup/SetupForms.h"
#include "setup/TfrmQInfoCtrl.h"
#include "setup/TfrmSysUser.h"
#include "shell/FloorPlanView.h"
#include "shell/ScheduledTasks.h"
#include "shell/ShellForms.h"
#include "shell/TConfigureMapForm.h"
#include "shell/TfrmDoorOp.h"
#include "shell/TfrmQInfoCard.h"
#include "store/Globals.h"
#include "ui/OpenerRegistry.h"
#include "ui/TableGrid.h"
#include "ui/TfrmSelData.h"

#include <QComboBox>
#include <QHostAddress>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

// The fields of every row of a table file as python3-dbfread reads them,
// each row its values joined by "|", in file order.
QStringList rowsOnDisk(const QString &file, const QStringList &fields)
{
    QProcess python;
    // The script gets the file as sys.argv[1] and the field names after it, and prints one line
    // per record. A null value becomes an empty string so that the join doesn't fail. dbfread
    // yields only the records not marked as deleted, so a deleted row is missing from the result.
    python.start(QStringLiteral("/usr/bin/python3"),
        QStringList { QStringLiteral("-c"),
            QStringLiteral("import dbfread, sys\n"
                           "for r in dbfread.DBF(sys.argv[1], char_decode_errors='strict'):\n"
                           "    print('|'.join((r[f] or '') for f in sys.argv[2:]))\n"),
            file }
            + fields);
    // A missing file, an unknown field name or text that doesn't decode under 'strict' ends the
    // script with a non-zero exit code. The test is then marked failed with Python's own message,
    // and the empty list makes the caller's comparison fail too.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        ADD_FAILURE() << python.readAllStandardError().toStdString();
        return {};
    }
    // Skipping empty parts drops the piece after the last newline. A row whose second field is
    // blank is still kept, because its bar makes the line non-empty: "CTRL-A|".
    return QString::fromLatin1(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// A line of the default card import layout.
QByteArray importLine(const QString &card, const QString &name)
{
    // The columns are fixed: card 10, "S" in 15, name 35, then two dates of 10 and a closing "1",
    // 81 characters in all. leftJustified() pads but doesn't cut, so a card longer than 10 or a
    // name longer than 35 would shift every column after it.
    return (card.leftJustified(10) + QStringLiteral("S").leftJustified(15) + name.leftJustified(35)
        + QStringLiteral("2024/01/012024/12/311"))
        .toLatin1();
}

// Two plain colours that differ, so that one pixel tells which map's picture a file holds.
const QColor kAlphaColour { 200, 0, 0 };
const QColor kZedColour { 0, 160, 0 };

// A started, logged-in station whose tables hold at least two rows wherever a form is tested: one
// the form is opened on and one the shared table is moved to. The background paths below move the
// table in the way the running program does, and users() and maps() read the outcome from the
// files rather than from the tables in memory.
class HeldRowFormsTest : public ::testing::Test, protected StartupStation
{
protected:
    // The tables, pictures and parameters are laid into the data folder before startUp(), so the
    // station comes up with them already there. The order of the rows matters, since the checks
    // compare them in file order.
    HeldRowFormsTest()
    {
        makeCardTables(station());
        addCardUser(station(), { { "T_CARDNO", "0000000001" }, { "T_STAFFN", "Ann" }, { "T_RX7000_FPID", "00000" } });
        addCardUser(station(), { { "T_CARDNO", "0000000009" }, { "T_STAFFN", "Ivy" }, { "T_RX7000_FPID", "00000" } });
        addControllerRow(QStringLiteral("0"), QStringLiteral("01"), QStringLiteral("CTRL-A"));
        // CTRL-B is added through a handle of its own, closed again before the station starts. It
        // is opened with the indexes of its table definition, as the tests later look the row up
        // by name.
        DbfTable controllers;
        controllers.open(db().SysDataPath(), QStringLiteral("Kx7CTRLER.DBF"),
            FindTableDef(QStringLiteral("Kx7CTRLER.DBF"))->indexes);
        controllers.append();
        for (const auto &[field, value] : { std::pair { "T_NAME", "CTRL-B" }, { "T_BUSNO", "0" }, { "T_ADDR", "02" },
                 { "T_TYPE", "0" }, { "T_DMODE", "2" } })
            controllers.fieldByName(QLatin1String(field)).setAsString(QLatin1String(value));
        controllers.post();
        controllers.close();
        db().CreateDoorTable(db().DoorTable, QStringLiteral("Kx7DOOR"), true);
        db().CreateMapTable(db().MapTable, QStringLiteral("Kx7MAP"), true);
        {
            // Both doors hang on CTRL-A as doors 1 and 2, each described by its own name in lower
            // case: AAA as "aaa". The checks recognise an untouched row by that description. The
            // block ends the life of both handles before startUp().
            DbfTable doors;
            doors.open(db().SysDataPath(), QStringLiteral("Kx7DOOR.DBF"),
                FindTableDef(QStringLiteral("Kx7DOOR.DBF"))->indexes);
            for (const auto &[name, door] : { std::pair { "AAA", "1" }, std::pair { "BBB", "2" } }) {
                doors.append();
                doors.fieldByName(QStringLiteral("T_NAME")).setAsString(QLatin1String(name));
                doors.fieldByName(QStringLiteral("T_DESC")).setAsString(QString(QLatin1String(name)).toLower());
                doors.fieldByName(QStringLiteral("T_CTRLTAG")).setAsString(QStringLiteral("CTRL-A"));
                doors.fieldByName(QStringLiteral("T_BUSNO")).setAsString(QStringLiteral("0"));
                doors.fieldByName(QStringLiteral("T_ADDR")).setAsString(QStringLiteral("1"));
                doors.fieldByName(QStringLiteral("T_DOORNO")).setAsString(QLatin1String(door));
                doors.post();
            }
            DbfTable maps;
            maps.open(
                db().SysDataPath(), QStringLiteral("Kx7MAP.DBF"), FindTableDef(QStringLiteral("Kx7MAP.DBF"))->indexes);
            // ZED is written before ALPHA, so maps() gives ZED first, while the form's grid shows
            // it second. The tests therefore select grid row 1 to stand on ZED.
            for (const auto &[id, desc] : { std::pair { "ZED", "Zed" }, std::pair { "ALPHA", "Alpha" } }) {
                maps.append();
                maps.fieldByName(QStringLiteral("MAPID")).setAsString(QLatin1String(id));
                maps.fieldByName(QStringLiteral("T_DESC")).setAsString(QLatin1String(desc));
                // The alarmed door is on ALPHA only.
                if (QLatin1String(id) == u"ALPHA")
                    maps.fieldByName(QStringLiteral("DEV01")).setAsString(QStringLiteral("AAA"));
                maps.post();
            }
        }
        picture(QStringLiteral("ALPHA"), kAlphaColour);
        picture(QStringLiteral("ZED"), kZedColour);
        // Shows the floor plan on an alarm, without which the alarm cases would have nothing to
        // move the map table.
        setParams({ { "T_FlrPlan", "Y" } });
        scriptOptions({ 0, QString() });
        scriptLogin(QStringLiteral("Tarvin"), kInitialPassword);
        startUp();
        EXPECT_TRUE(window().MonitorRunning());
        window().show();
        // What the startup left behind is dropped here, so that the boxes a test finds are its
        // own. The floor plan test at the end reads the whole list without clearing it first.
        station().globals().RequestUpload = false;
        whole.messages().clear();
    }
    // The first test registers an opener that holds a reference to a local list of that test. The
    // registration would outlive the list, so it is replaced by an empty one whatever way the test
    // ended.
    ~HeldRowFormsTest() override { RegisterItemOpener(TfrmQInfoCard::CardUpdateKey, {}); }

    void picture(const QString &id, const QColor &colour)
    {
        // The extension .CDM names no image format, so "BMP" is given outright, here and when
        // reading back. BMP keeps the colours exactly, which lets the checks compare them for
        // equality.
        QImage image(QSize(64, 48), QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(whole.path(QStringLiteral("FLOORPLAN/") + id + QStringLiteral(".CDM")), "BMP"));
    }
    QColor pictureColour(const QString &id)
    {
        // A missing or unreadable picture gives an invalid colour, which equals neither of the two
        // map colours, so a lost file fails the check as a wrong one does.
        const QImage image(whole.path(QStringLiteral("FLOORPLAN/") + id + QStringLiteral(".CDM")), "BMP");
        return image.isNull() ? QColor() : image.pixelColor(0, 0);
    }

    // ---- The background paths.

    // The data timer's card import of one card, due now.
    void scheduledImport(const QString &card, const QString &name)
    {
        // Writes a one-card file, points the parameters at it and runs the import directly,
        // without waiting for a timer. Every call blanks T_ACDIMDATE and sets the time to 00:00,
        // so the import at 09:00 is due again even when the same test has already run one.
        const QString path = files.filePath(card + QStringLiteral(".txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(importLine(card, name) + "\r\n");
        file.close();
        setParams(
            { { "T_ACDIMFLAG", "Y" }, { "T_ACDIMDATE", "" }, { "T_ACDIMTIME", "00:00" }, { "T_ACDIMPATH", path } });
        window().scheduledTasks().RunScheduledCardImport(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    }
    // A door alarm of door AAA (on map ALPHA) as the live queue hands it over.
    void doorAlarm()
    {
        // Goes straight to the intake, past the queue and its timer, so the alarm has been dealt
        // with when this returns. The door's name is what ties the alarm to a map: AAA is in DEV01
        // of ALPHA, so the shared map table is drawn away from ZED.
        OnlineTransactionRecord r;
        r.Date = QStringLiteral("2024/03/05");
        r.Time = QStringLiteral("09:00:00");
        r.Code = QStringLiteral("Ag");
        r.Bus = QStringLiteral("0");
        r.Unit = QStringLiteral("01");
        r.Reader = QStringLiteral("01");
        r.Door = QStringLiteral("AAA");
        window().intake().ProcessOnlineTransaction(r, false);
    }

    // File order, not card order: an imported card comes after the two of the fixture, so
    // 0000000002 is listed behind 0000000009.
    QString users()
    {
        return rowsOnDisk(whole.path(QStringLiteral("SYSDATA/Kx7USER.DBF")), { "T_CARDNO", "T_STAFFN" }).join(u' ');
    }
    QString maps()
    {
        return rowsOnDisk(whole.path(QStringLiteral("SYSDATA/Kx7MAP.DBF")), { "MAPID", "T_DESC" }).join(u' ');
    }

    // Holds the import files for as long as the fixture lives, since the data timer reads its file
    // some time after the test has written it.
    QTemporaryDir files;
};

// ---------------------------------------------------------------- the table of forms

TEST_F(HeldRowFormsTest, EachFormWritesDeletesAndSendsTheRowItWasOpenedOn)
{
    struct Case
    {
        const char *name;
        // Opens the form on row A and shows it.
        std::function<std::unique_ptr<QDialog>()> open;
        // Presses the first button (Modify, or nothing), runs the background path, presses the last.
        std::function<void(QDialog &)> act;
        // The rows afterwards, and what was sent.
        std::function<void()> check;
    };
    QStringList cardsSent;
    // Upload hands its card to the opener registered under this key. This one notes the card and
    // reports success instead of opening a window, so the check can see which card would have been
    // sent.
    RegisterItemOpener(TfrmQInfoCard::CardUpdateKey, [&](QWidget *, const QString &card) {
        cardsSent << card;
        return true;
    });
    ScriptedMessageService &boxes = whole.messages();
    // TfrmQInfoCard is given no card: it takes the row UserTable stands on. The table must
    // therefore be on the card before the form is made, and moving it afterwards is what the cases
    // try.
    const auto openCard = [this](const char *card) {
        EXPECT_TRUE(db().UserTable.findKey(QLatin1String(card)));
        auto form = std::make_unique<TfrmQInfoCard>(station());
        form->show();
        return std::unique_ptr<QDialog>(std::move(form));
    };
    const auto openMapOnZed = [this] {
        auto form = std::make_unique<TConfigureMapForm>(station());
        form->show();
        // Row 1 is the second line of the grid. The record is checked at once, because a case
        // started on ALPHA would stand on the alarm's own map and prove nothing.
        form->dbgMap()->selectRow(1);
        EXPECT_EQ(form->CurrentRecord().id, "ZED");
        return std::unique_ptr<QDialog>(std::move(form));
    };
    // An ASSERT in this helper or in press() leaves just the helper, not the test: a missing field
    // or button is reported and the case runs on to its check.
    const auto edit = [](QDialog &d, const char *name, const char *text) {
        auto *e = d.findChild<QLineEdit *>(QLatin1String(name));
        ASSERT_NE(e, nullptr) << name;
        e->setText(QLatin1String(text));
    };
    const auto press = [](QDialog &d, const char *name) {
        auto *b = d.findChild<QPushButton *>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    };

    // The cases run in this order on one station and build on each other's rows. The card user
    // case expects the cards 0000000002 and 0000000003 imported by the first two, and the door
    // setting case expects "bbb changed" from the door quick setting. A case that is added,
    // dropped or moved changes what the later checks must expect.
    const Case cases[] = {
        { "card quick setting, Save, while the card import runs", [&] { return openCard("0000000001"); },
            [&](QDialog &d) {
                // bbnMod serves twice: the first click starts the editing, the second saves. The
                // import runs between the two, when the form holds unsaved text and the shared
                // table is moved under it.
                press(d, "bbnMod");
                edit(d, "edtStaffN", "Ann Changed");
                scheduledImport(QStringLiteral("0000000002"), QStringLiteral("BOB IMPORT"));
                press(d, "bbnMod");
            },
            [&] {
                // Had the save gone to the row the table was moved to, "Ann Changed" would stand
                // on card 0000000002 and "Ann" would still be on 0000000001.
                EXPECT_EQ(users(), "0000000001|Ann Changed 0000000009|Ivy 0000000002|BOB IMPORT");
                QString holder;
                // The card holders as the communication part looks them up must follow the save
                // and the import as well, not just the file. The beginning is compared because the
                // holder text may go on after the name.
                ASSERT_TRUE(station().comm().FindCardHolder(QStringLiteral("0000000001"), holder));
                EXPECT_TRUE(holder.startsWith(QStringLiteral("Ann Changed"))) << holder.toStdString();
                ASSERT_TRUE(station().comm().FindCardHolder(QStringLiteral("0000000002"), holder));
                EXPECT_TRUE(holder.startsWith(QStringLiteral("BOB IMPORT"))) << holder.toStdString();
            } },
        { "card quick setting, Upload, while the card import runs", [&] { return openCard("0000000009"); },
            [&](QDialog &d) {
                scheduledImport(QStringLiteral("0000000003"), QStringLiteral("CAT IMPORT"));
                // The answer is laid ready before the click, as the question comes up and is
                // answered inside it.
                boxes.answer(mrYes);
                press(d, "bbnSend");
            },
            [&] { EXPECT_EQ(cardsSent, QStringList { "0000000009" }); } },
        { "floor plan setting, Modify, after a door alarm", openMapOnZed,
            [&](QDialog &d) {
                doorAlarm();
                // Set up before the click, because bbnMod opens its dialog modally and returns
                // only when that is closed. The text found in the dialog already tells which row
                // the form reads: "Zed", although the alarm has shown ALPHA.
                onNextModal<QDialog>([](QDialog &ask) {
                    auto *desc = ask.findChild<QLineEdit *>(QStringLiteral("Description"));
                    ASSERT_NE(desc, nullptr);
                    EXPECT_EQ(desc->text(), "Zed");
                    desc->setText(QStringLiteral("Zed changed"));
                    ask.accept();
                });
                press(d, "bbnMod");
            },
            [&] { EXPECT_EQ(maps(), "ZED|Zed changed ALPHA|Alpha"); } },
        { "floor plan setting, Save Floor Plan, after a door alarm", openMapOnZed,
            [&](QDialog &d) {
                doorAlarm();
                boxes.answer(mrYes);
                press(d, "SaveButton");
            },
            [&] {
                // The question must name ZED, and both pictures must keep their colours. Saving
                // ZED's picture to its own map leaves it green; a save that followed the table
                // would put the wrong colour into one of the files.
                ASSERT_FALSE(boxes.boxes().empty());
                EXPECT_EQ(boxes.boxes().back().lines.Line2, "Record :(ZED)");
                EXPECT_EQ(pictureColour(QStringLiteral("ALPHA")), kAlphaColour);
                EXPECT_EQ(pictureColour(QStringLiteral("ZED")), kZedColour);
            } },
        { "floor plan setting, Delete, alarm inside the question", openMapOnZed,
            [&](QDialog &d) {
                boxes.answer(mrYes);
                // The alarm comes while the question is open, after the form has chosen its record
                // and before it deletes. The hook is taken off right after the click, so that
                // boxes of later cases raise no alarm.
                boxes.onBox = [&](const ScriptedMessageService::Box &) { doorAlarm(); };
                press(d, "bbnDel");
                boxes.onBox = {};
            },
            [&] {
                // Record and picture must go together: ZED's row and ZED.CDM are gone, while ALPHA
                // keeps both.
                EXPECT_EQ(maps(), "ALPHA|Alpha");
                EXPECT_FALSE(QFile::exists(whole.path(QStringLiteral("FLOORPLAN/ZED.CDM"))));
                EXPECT_EQ(pictureColour(QStringLiteral("ALPHA")), kAlphaColour);
            } },
        { "door quick setting, Save, while another form moves the door table",
            [&] {
                // findKey() searches by the index in force, so the name index is chosen first. The
                // form then opens on the row found, BBB.
                db().DoorTable.setIndex(QStringLiteral("I_NAME"));
                EXPECT_TRUE(db().DoorTable.findKey(QStringLiteral("BBB")));
                auto form = std::make_unique<TfrmQInfoDoor>();
                form->show();
                return std::unique_ptr<QDialog>(std::move(form));
            },
            [&](QDialog &d) {
                press(d, "bbnMod");
                edit(d, "edtDesc", "bbb changed");
                // Called for what it does to the table: looking up AAA stands for the other form
                // that takes the shared door table off BBB while the edit is unsaved.
                EXPECT_TRUE(db().DoorNameExists(QStringLiteral("AAA")));
                press(d, "bbnMod");
            },
            [&] {
                EXPECT_EQ(rowsOnDisk(whole.path(QStringLiteral("SYSDATA/Kx7DOOR.DBF")), { "T_NAME", "T_DESC" }),
                    QStringList({ "AAA|aaa", "BBB|bbb changed" }));
            } },
        { "controller quick setting, Save, while another form moves the controller table",
            [&] {
                db().ControllerTable.setIndex(QStringLiteral("I_NAME"));
                EXPECT_TRUE(db().ControllerTable.findKey(QStringLiteral("CTRL-B")));
                auto form = std::make_unique<TfrmQInfoCtrl>();
                form->show();
                return std::unique_ptr<QDialog>(std::move(form));
            },
            [&](QDialog &d) {
                press(d, "bbnMod");
                edit(d, "edtDesc", "second changed");
                EXPECT_TRUE(db().ControllerTable.findKey(QStringLiteral("CTRL-A")));
                press(d, "bbnMod");
            },
            [&] {
                // CTRL-A was made without a description, so its untouched row reads "CTRL-A|". Any
                // text behind the bar would be the edit landing on the wrong controller.
                EXPECT_EQ(rowsOnDisk(whole.path(QStringLiteral("SYSDATA/Kx7CTRLER.DBF")), { "T_NAME", "T_DESC" }),
                    QStringList({ "CTRL-A|", "CTRL-B|second changed" }));
            } },
        { "card user setting (a view of its own), Save, while the card import runs",
            [&] {
                // No row is looked up beforehand: this form has a view of its own and starts on
                // the first card, wherever UserTable stands. That card is called "Ann Changed" by
                // now, hence the new name "Ann Again".
                auto form = std::make_unique<TfrmCardUser>();
                form->show();
                EXPECT_EQ(form->keyEdit()->text(), "0000000001");
                return std::unique_ptr<QDialog>(std::move(form));
            },
            [&](QDialog &d) {
                press(d, "bbnMod");
                edit(d, "edtStaffN", "Ann Again");
                scheduledImport(QStringLiteral("0000000004"), QStringLiteral("DAN IMPORT"));
                press(d, "bbnMod");
            },
            [&] {
                EXPECT_EQ(users(),
                    "0000000001|Ann Again 0000000009|Ivy 0000000002|BOB IMPORT 0000000003|CAT IMPORT "
                    "0000000004|DAN IMPORT");
            } },
        { "door setting (a view of its own), Save, while another form moves the door table",
            [&] {
                auto form = std::make_unique<TfrmDoor>();
                form->show();
                EXPECT_EQ(form->keyEdit()->text(), "AAA");
                return std::unique_ptr<QDialog>(std::move(form));
            },
            [&](QDialog &d) {
                press(d, "bbnMod");
                edit(d, "edtDesc", "aaa changed");
                EXPECT_TRUE(db().DoorNameExists(QStringLiteral("BBB")));
                press(d, "bbnMod");
            },
            [&] {
                EXPECT_EQ(rowsOnDisk(whole.path(QStringLiteral("SYSDATA/Kx7DOOR.DBF")), { "T_NAME", "T_DESC" }),
                    QStringList({ "AAA|aaa changed", "BBB|bbb changed" }));
            } },
        { "software user setting (setup form kit), Save, while a remote terminal logs in",
            [&] {
                // ZOE is added before ANNA, yet the form opens on ANNA. The operator's edit is
                // thus on ANNA, and the terminal's login is made for the other user.
                StationTable &t = db().SysUserTable;
                for (const char *user : { "ZOE", "ANNA" }) {
                    t.append();
                    t.fieldByName(QStringLiteral("T_USERID")).setAsString(QLatin1String(user));
                    t.fieldByName(QStringLiteral("T_USERN")).setAsString(QString(QLatin1String(user)).toLower());
                    t.fieldByName(QStringLiteral("T_REMOTE")).setAsString(QStringLiteral("Y"));
                    t.post();
                }
                auto form = std::make_unique<TfrmSysUser>();
                form->show();
                EXPECT_EQ(form->edtUserID()->text(), "ANNA");
                return std::unique_ptr<QDialog>(std::move(form));
            },
            [&](QDialog &d) {
                press(d, "bbnMod");
                edit(d, "edtUserName", "anna changed");
                // No network traffic is needed: the ports are 0, and the datagram is handed
                // straight to HandleMainRequest() as if it had just come in.
                RemoteTerminalSettings settings;
                settings.address = QHostAddress::LocalHost;
                settings.mainPort = settings.transPort = settings.cmdPort = 0;
                TRemoteModule remote(settings);
                // A terminal's login datagram, scrambled as terminals send it.
                QByteArray login = (QStringLiteral("X") + QStringLiteral("ZOE").leftJustified(12)
                    + QStringLiteral("wrong").leftJustified(12))
                                       .toLatin1();
                // Each byte is combined with the same key by exclusive or, which the same step
                // undoes on the receiving side. The cast to quint8 keeps a char above 127 from
                // being taken as negative.
                for (char &c : login)
                    c = char(quint8(c) ^ settings.scrambleKey);
                // The flag belongs to the whole station, so it is switched on for this one request
                // and put back before the form saves.
                const bool serving = station().globals().TransactionServerEnabled;
                station().globals().TransactionServerEnabled = true;
                remote.HandleMainRequest(QHostAddress::LocalHost, 3847, login);
                station().globals().TransactionServerEnabled = serving;
                press(d, "bbnMod");
            },
            [&] {
                // Sorted because the file holds ZOE before ANNA, and filtered because the table
                // also has users that are not part of this case. The bar in the pattern keeps a
                // longer name that merely begins the same from matching.
                QStringList rows
                    = rowsOnDisk(whole.path(QStringLiteral("SYSDATA/Kx7SYSUSER.DBF")), { "T_USERID", "T_USERN" });
                rows.sort();
                EXPECT_EQ(rows.filter(QRegularExpression(QStringLiteral("^(ANNA|ZOE)\\|"))),
                    QStringList({ "ANNA|anna changed", "ZOE|zoe" }));
            } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ModalSafetyNet net;
        boxes.clear();
        std::unique_ptr<QDialog> form = c.open();
        c.act(*form);
        // The form is destroyed before the check, so whatever it does to the tables on its way out
        // is part of what is read back.
        form.reset();
        c.check();
        for (const auto &box : boxes.boxes())
            EXPECT_NE(box.lines.Line1, "No record found!") << box.text().toStdString();
    }
}

// ---------------------------------------------------------------- item openers

// Every item opener given a key while the data module's table of that key
// stands on another row (as the card compilation view leaves UserTable on
// the card it showed before): the form opens on the row of the key.
TEST_F(HeldRowFormsTest, EachItemOpenerOpensOnTheRowOfTheKeyItIsGiven)
{
    RegisterSetupForms();
    RegisterAccessForms();
    RegisterGuardTourForms();
    RegisterCardForms();
    RegisterShellForms();
    using Table = StationTable TPortalisDB::*;
    using Open = void (TPortalisDB::*)();
    // Tables whose new installation holds one row get a second.
    const auto second = [this](Table table, Open open, const char *name) {
        // The row is appended only when the name isn't there yet, so a table that already has it
        // gets no duplicate. The name is the one field filled, as it is all the pickers are asked
        // for.
        StationTable &t = db().*table;
        if (StandOnName(nullptr, table, open, QLatin1String(name)))
            return;
        t.append();
        t.fieldByName(QStringLiteral("T_NAME")).setAsString(QLatin1String(name));
        t.post();
    };
    second(&TPortalisDB::TimeAttSettingListTable, &TPortalisDB::OpenShiftTable, "ZZZ");
    for (const auto &[table, open] : { std::pair { &TPortalisDB::GTTimerTable, &TPortalisDB::OpenGTTimerTable },
             { &TPortalisDB::GTRouteTable, &TPortalisDB::OpenGTRouteTable },
             { &TPortalisDB::GTShiftTable, &TPortalisDB::OpenGTShiftTable },
             { &TPortalisDB::FlrZoneTable, &TPortalisDB::OpenFlrZoneTable },
             { &TPortalisDB::FlrAccTable, &TPortalisDB::OpenFlrAccTable } })
        second(table, open, "001");
    // Gives back a function instead of moving the table now. The cases share tables, and an opener
    // run for one case leaves its table on another row, so the move has to come right before the
    // opener it belongs to.
    const auto standOn = [this](Table table, Open open, const char *name) {
        return [this, table, open, name] { ASSERT_TRUE(StandOnName(&window(), table, open, QLatin1String(name))); };
    };
    const auto onCard = [this](const char *card) {
        return [this, card] {
            db().UserTable.setIndex(QStringLiteral("I_CARDNO"));
            ASSERT_TRUE(db().UserTable.findKey(QLatin1String(card)));
        };
    };
    // A missing field gives a text such as "no edtName" rather than a crash, and since no key
    // reads like that, the comparison fails and says why. The readers below do the same.
    const auto text = [](const char *name) {
        return [name](QDialog &d) {
            auto *edit = d.findChild<QLineEdit *>(QLatin1String(name));
            return edit ? edit->text() : QStringLiteral("no %1").arg(QLatin1String(name));
        };
    };
    const auto picked = [](QDialog &d) {
        auto *picker = qobject_cast<TfrmSelData *>(&d);
        return picker ? picker->fieldValue(QStringLiteral("T_NAME")) : QStringLiteral("no picker");
    };
    // This form's choice is read from the shared access table itself, so here the opener has to
    // have moved the table from "000" to the key.
    const auto levelPicked
        = [this](QDialog &) { return db().AccessTable.fieldByName(QStringLiteral("T_NAME")).asString(); };
    // For the door lists opened by controller the key is a controller, not a door, so what counts
    // is the controller the list was preset to.
    const auto doorsOf = [](QDialog &d) {
        auto *picker = qobject_cast<TfrmSltDrData *>(&d);
        return picker ? picker->PresetCtlTag : QStringLiteral("no door list");
    };
    // Serves two forms, one listing controllers and one listing doors. Exactly one item is asked
    // for: a list that held the right row among others would not be accepted.
    const auto listed = [](QDialog &d) {
        auto *list = d.findChild<QListWidget *>(QStringLiteral("clbController"));
        if (!list)
            list = d.findChild<QListWidget *>(QStringLiteral("clbDoor"));
        return list && list->count() == 1 ? list->item(0)->text() : QStringLiteral("not one item");
    };
    const auto button = [](const char *name) {
        return [name](QDialog &d) {
            auto *b = d.findChild<QPushButton *>(QLatin1String(name));
            return b ? b->text() : QStringLiteral("no %1").arg(QLatin1String(name));
        };
    };
    struct Case
    {
        const char *opener;
        const char *key;
        std::function<void()> standElsewhere;
        std::function<QString(QDialog &)> shown;
    };
    // Every case stands its table on a row other than the key, so an opener that went by the
    // table's position would show the wrong value. The card user form is the exception in kind:
    // 0000000005 is on no row, and the form must still come up showing that number.
    const Case cases[] = {
        { "TfrmQInfoCard", "0000000009", onCard("0000000001"), text("edtCardNo") },
        { "TfrmQInfoDoor", "BBB", standOn(&TPortalisDB::DoorTable, &TPortalisDB::OpenDoorTable, "AAA"),
            text("edtName") },
        { "TfrmQInfoCtrl", "CTRL-B",
            standOn(&TPortalisDB::ControllerTable, &TPortalisDB::OpenControllerTables, "CTRL-A"), text("edtName") },
        { "TfrmDoorOp", "BBB", standOn(&TPortalisDB::DoorTable, &TPortalisDB::OpenDoorTable, "AAA"), listed },
        { "TfrmUpdCard", "CTRL-B", standOn(&TPortalisDB::ControllerTable, &TPortalisDB::OpenControllerTables, "CTRL-A"),
            listed },
        { "TfrmUpdCard.Card", "0000000009", onCard("0000000001"), text("ledFrCard") },
        { "TfrmSelRepCard", "0000000009", onCard("0000000001"), button("bbnFrCard") },
        { "TfrmCardUser", "0000000005", onCard("0000000001"), text("medCardNo") },
        { "TfrmSltDrData", "BBB", standOn(&TPortalisDB::DoorTable, &TPortalisDB::OpenDoorTable, "AAA"), picked },
        { "TfrmSltDrData/Controller", "CTRL-A",
            standOn(&TPortalisDB::ControllerTable, &TPortalisDB::OpenControllerTables, "CTRL-B"), doorsOf },
        { "TfrmSltDrData/List", "CTRL-A",
            standOn(&TPortalisDB::ControllerTable, &TPortalisDB::OpenControllerTables, "CTRL-B"), doorsOf },
        { "TfrmSltCtrData", "CTRL-B",
            standOn(&TPortalisDB::ControllerTable, &TPortalisDB::OpenControllerTables, "CTRL-A"), picked },
        { "TfrmSltAccData", "001", standOn(&TPortalisDB::AccessTable, &TPortalisDB::OpenAccessTable, "000"), picked },
        { "TSelectDoorAccessForm", "001", standOn(&TPortalisDB::AccessTable, &TPortalisDB::OpenAccessTable, "000"),
            levelPicked },
        { "TfrmSltFzData", "001", standOn(&TPortalisDB::FlrZoneTable, &TPortalisDB::OpenFlrZoneTable, "000"), picked },
        { "TfrmSltFaData", "001", standOn(&TPortalisDB::FlrAccTable, &TPortalisDB::OpenFlrAccTable, "000"), picked },
        { "TfrmSltTSData", "001", standOn(&TPortalisDB::TimeSetTable, &TPortalisDB::OpenTimeSetTable, "000"), picked },
        { "TfrmSltTzData", "001", standOn(&TPortalisDB::TimeZoneTable, &TPortalisDB::OpenTimeZoneTable, "000"),
            picked },
        { "TfrmSltWSData", "ZZZ",
            standOn(&TPortalisDB::TimeAttSettingListTable, &TPortalisDB::OpenShiftTable, "Default"), picked },
        { "TfrmSltGTTsData", "001", standOn(&TPortalisDB::GTTimerTable, &TPortalisDB::OpenGTTimerTable, "000"),
            picked },
        { "TfrmSltGTRtData", "001", standOn(&TPortalisDB::GTRouteTable, &TPortalisDB::OpenGTRouteTable, "000"),
            picked },
        { "TfrmSltGTShData", "001", standOn(&TPortalisDB::GTShiftTable, &TPortalisDB::OpenGTShiftTable, "000"),
            picked },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.opener);
        ModalSafetyNet net;
        ASSERT_TRUE(ItemOpenerRegistered(QLatin1String(c.opener)));
        c.standElsewhere();
        QString shown;
        ModalScript script;
        // Reads the value while the dialog is open and then closes it, which lets
        // OpenRegisteredFor() return. If no dialog comes, shown stays empty and can't equal the
        // key.
        script.on<QDialog>([&](QDialog &d) {
            shown = c.shown(d);
            d.reject();
        });
        OpenRegisteredFor(QLatin1String(c.opener), &window(), QLatin1String(c.key));
        EXPECT_EQ(shown, QLatin1String(c.key));
    }
}

// The quick setting dialogs opened for a key their table does not hold
// refuse before anything is shown; the card dialog saves into the card it
// was given, not the one UserTable stood on.
TEST_F(HeldRowFormsTest, TheOneRowDialogsRefuseAKeyTheyDoNotHoldAndSaveTheRowOfTheirKey)
{
    RegisterSetupForms();
    RegisterAccessForms();
    RegisterShellForms();
    ScriptedMessageService &boxes = whole.messages();
    // The key 0000000404 is a card, door and controller in none of the three tables, so one value
    // serves all the openers.
    for (const char *opener : { "TfrmQInfoCard", "TfrmQInfoDoor", "TfrmQInfoCtrl" }) {
        SCOPED_TRACE(opener);
        ModalSafetyNet net;
        boxes.clear();
        bool shown = false;
        // The timer also fires inside a modal dialog's event loop. A dialog opened against
        // expectation is therefore noted and closed, and the test fails instead of hanging.
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()); d && d->isVisible()) {
                shown = true;
                d->reject();
            }
        });
        watch.start();
        EXPECT_FALSE(OpenRegisteredFor(QLatin1String(opener), &window(), QStringLiteral("0000000404")));
        EXPECT_FALSE(shown);
        // One box and no more: the refusal is told once. The size is asserted first because
        // front() needs a box to look at.
        ASSERT_EQ(boxes.boxes().size(), 1U);
        EXPECT_EQ(boxes.boxes().front().lines.Line2, "No record found!");
    }

    ModalSafetyNet net;
    // The table is put on Ann while the opener is asked for 0000000009. The save must reach Ivy's
    // row and leave Ann's name as it was.
    ASSERT_TRUE(db().UserTable.findKey(QStringLiteral("0000000001")));
    onNextModal<TfrmQInfoCard>([](TfrmQInfoCard &d) {
        d.bbnMod()->click();
        d.findChild<QLineEdit *>(QStringLiteral("edtStaffN"))->setText(QStringLiteral("Ivy Changed"));
        d.bbnMod()->click();
        d.accept();
    });
    EXPECT_TRUE(OpenRegisteredFor(QStringLiteral("TfrmQInfoCard"), &window(), QStringLiteral("0000000009")));
    EXPECT_EQ(users(), "0000000001|Ann 0000000009|Ivy Changed");
}

// A real double-click on a card user of the compilation view opens the quick
// card setting on that card, whatever the shared card display table stands on
// by then: something moves it between the press and the double-click, or
// deletes the card (the table going on to the next one), and the opener then
// tells the card has gone.
TEST_F(HeldRowFormsTest, TheCompilationViewOpensTheCardDoubleClickedWhereverTheCardTableStands)
{
    RegisterShellForms();
    db().CreateDepartTable(db().DepartTable, QStringLiteral("Kx7DEPART"), true);
    if (!db().DepartTable.isOpen())
        db().OpenDepartTable();
    db().DepartTable.append();
    db().DepartTable.fieldByName(QStringLiteral("T_NAME")).setAsString(QStringLiteral("OPS"));
    db().DepartTable.post();
    StationTable &users = db().UserTable;
    users.setIndex(QStringLiteral("I_CARDNO"));
    // Both cards go into the one department, so the view's tree has a single top item with the
    // cards below it, Ann first.
    for (const char *card : { "0000000001", "0000000009" }) {
        ASSERT_TRUE(users.findKey(QLatin1String(card)));
        users.edit();
        users.fieldByName(QStringLiteral("T_DEPART")).setAsString(QStringLiteral("OPS"));
        users.post();
    }
    struct Case
    {
        const char *what;
        std::function<void(StationTable &cards)> meanwhile;
        const char *opened;
        QStringList errors;
    };
    // The order counts: the second case deletes Ann for good, and both need her in the tree when
    // the view is built.
    const Case cases[] = {
        { "the table moved to Ivy",
            [](StationTable &cards) { ASSERT_TRUE(cards.findKey(QStringLiteral("0000000009"))); }, "0000000001", {} },
        { "Ann deleted",
            [this](StationTable &cards) {
                StationTable &users = db().UserTable;
                // This runs at every press the tree reports. Removing only after a successful find
                // keeps a second run from deleting whichever card the table stands on by then.
                if (users.findKey(QStringLiteral("0000000001")))
                    users.remove();
                ASSERT_TRUE(cards.findKey(QStringLiteral("0000000009")));
            },
            "", { "No record found!" } },
    };
    ScriptedMessageService &boxes = whole.messages();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ModalSafetyNet net;
        TViewCardAttForm view(&window());
        view.show();
        QTreeWidget *tree = view.TreeView1();
        tree->expandAll();
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        QTreeWidgetItem *ann = tree->topLevelItem(0)->child(0);
        ASSERT_EQ(ann->text(0), QStringLiteral("0000000001 Ann"));
        // Connected after the view's own press handler: runs once it has shown Ann.
        QObject::connect(tree, &QTreeWidget::itemPressed, &view, [&] { c.meanwhile(db().CardDispTable); });
        QString opened;
        QTimer watch;
        watch.setInterval(0);
        // Picks up the card number of the quick setting and closes it, since the double-click
        // below doesn't return while the dialog is open. When the card has gone no dialog comes,
        // and opened stays empty as the second case expects.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (auto *d = qobject_cast<TfrmQInfoCard *>(QApplication::activeModalWidget()); d && d->isVisible()) {
                opened = d->findChild<QLineEdit *>(QStringLiteral("edtCardNo"))->text();
                d->reject();
            }
        });
        watch.start();
        boxes.clear();
        // A real double-click on Ann's node: press, release, double-click, release.
        const QPointF at = tree->visualItemRect(ann).center();
        // The events go to the viewport, where an item view takes its mouse input and to which
        // visualItemRect() is relative. The first press makes the view show Ann and then runs the
        // case's change, so the table has already moved when the double-click arrives.
        for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                 QEvent::MouseButtonRelease }) {
            // The button is named in every event, but the set of buttons held down is empty on a
            // release, as with a real mouse.
            QMouseEvent event(type, at, tree->viewport()->mapToGlobal(at), Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(tree->viewport(), &event);
        }
        EXPECT_EQ(opened, QLatin1String(c.opened));
        EXPECT_EQ(boxes.errors(), c.errors);
    }
}

// ---------------------------------------------------------------- end to end

TEST_F(HeldRowFormsTest, TheCardQuickSettingSavesItsCardWhileTheDataTimerImportsAnother)
{
    RegisterShellForms();
    // Shortened to 20 ms so that the import comes soon after it falls due. The file is ready
    // beforehand, but the parameters naming it are set only inside the dialog, so nothing is
    // imported too early.
    window().DataTimer()->setInterval(20);
    const QString path = files.filePath(QStringLiteral("cards.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(importLine(QStringLiteral("0000000002"), QStringLiteral("BOB IMPORT")) + "\r\n");
    file.close();
    ModalSafetyNet net;
    bool shown = false;
    onNextModal<TfrmQInfoCard>([&](TfrmQInfoCard &d) {
        shown = true;
        d.bbnMod()->click();
        d.findChild<QLineEdit *>(QStringLiteral("edtStaffN"))->setText(QStringLiteral("Ann Changed"));
        // The import falls due while the dialog is open; the window's data timer runs it.
        setParams(
            { { "T_ACDIMFLAG", "Y" }, { "T_ACDIMDATE", "" }, { "T_ACDIMTIME", "00:00" }, { "T_ACDIMPATH", path } });
        // The station starts with two cards, so a count of three means the import is in. Waiting
        // here keeps the dialog open and unsaved while the window's own timer does the work.
        EXPECT_TRUE(waitUntil([&] { return db().UserTable.recordCount() == 3; }));
        d.bbnMod()->click();
        d.accept();
    });
    ASSERT_TRUE(db().UserTable.findKey(QStringLiteral("0000000001")));
    OpenRegisteredFor(QStringLiteral("TfrmQInfoCard"), &window(), QStringLiteral("0000000001"));
    // Without this a dialog that never opened would leave the script unrun, and the test would
    // fail further down with a less telling message.
    ASSERT_TRUE(shown);
    EXPECT_EQ(users(), "0000000001|Ann Changed 0000000009|Ivy 0000000002|BOB IMPORT");
    QString holder;
    ASSERT_TRUE(station().comm().FindCardHolder(QStringLiteral("0000000002"), holder));
    EXPECT_TRUE(holder.startsWith(QStringLiteral("BOB IMPORT"))) << holder.toStdString();
    EXPECT_EQ(db().UserTable.fieldByName(QStringLiteral("T_CARDNO")).asString(), "0000000001")
        << "the card stays current for the opener";
}

TEST_F(HeldRowFormsTest, TheFloorPlanSettingSavesItsMapWhileTheLiveIntakeShowsAnAlarmsMap)
{
    RegisterShellForms();
    // The alarm is only queued in this test, so the timer that empties the queue has to be
    // running.
    ASSERT_TRUE(window().OnlineTimer()->isActive());
    ModalSafetyNet net;
    bool shown = false;
    onNextModal<TConfigureMapForm>([&](TConfigureMapForm &d) {
        shown = true;
        d.dbgMap()->selectRow(1);
        ASSERT_EQ(d.CurrentRecord().id, "ZED");
        OnlineTransactionRecord r;
        r.Date = QStringLiteral("2024/03/05");
        r.Time = QStringLiteral("09:00:00");
        r.Code = QStringLiteral("Ag");
        r.Bus = QStringLiteral("0");
        r.Unit = QStringLiteral("01");
        r.Reader = QStringLiteral("01");
        r.Door = QStringLiteral("AAA");
        // Pushed as a text line, the form in which the queue takes its records. Unlike
        // doorAlarm(), this goes the whole way through queue, timer and intake.
        station().comm().OnlineTransBuffer.Push(r.toLine());
        // The window's online timer takes the alarm and shows the door's map.
        EXPECT_TRUE(waitUntil([&] { return window().floorPlan().MapID()->currentText() == u"ALPHA"; }));
        // The Yes is given only now, after the alarm has been shown, so that it is there for the
        // question of the save.
        whole.messages().answer(mrYes);
        d.SaveButton()->click();
        d.accept();
    });
    OpenRegistered(QStringLiteral("FloorPlanSetting1"), &window());
    ASSERT_TRUE(shown);
    // All the boxes are gathered and searched for the one question, as the alarm may have added
    // others before or after it.
    QStringList questions;
    for (const auto &box : whole.messages().boxes())
        questions << box.text();
    EXPECT_TRUE(questions.contains(QStringLiteral("Confirm to save this record?\nRecord :(ZED)")))
        << questions.join(u';').toStdString();
    EXPECT_EQ(pictureColour(QStringLiteral("ZED")), kZedColour);
    EXPECT_EQ(pictureColour(QStringLiteral("ALPHA")), kAlphaColour) << "the alarm's map keeps its picture";
    EXPECT_EQ(maps(), "ZED|Zed ALPHA|Alpha");
}

} // namespace
