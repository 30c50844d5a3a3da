// The global door setting form driven through its controls on a temporary
// station: what a new installation shows, the modes, what Save writes (the
// PIN mask's blanks, the cleared speed user, the blank guard tour zone, the
// facility code filter), Cancel, the pickers through the registries, the
// record the saved row makes, and the report read back from its PDF. Then,
// against simulated controllers on a pseudo-terminal, what a door and a
// fingerprint controller receive, and Upload with no ready controller.

#include "DialogTestSupport.h"
#include "ReportTestSupport.h"
#include "ScriptedMessageService.h"
#include "SimBus.h"
#include "TempStation.h"
#include "WaitUntil.h"
#include "WholeStation.h"

#include "access/AccessForms.h"
#include "access/TfrmDrGloSet.h"
#include "comm/commsys/TCommSys.h"
#include "comm/download/SettingRecords.h"
#include "comm/forms/TSendDataForm.h"
#include "dbase/DbfTable.h"
#include "store/Globals.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"
#include "ui/ReportPreview.h"
#include "ui/TViewResultStringForm.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

using Row = QMap<QString, QString>;

// Writes the given fields into the table's first row and posts them in one edit. Fields missing
// from the map keep their values, so a test names the ones it cares about. The table has to be
// open and hold a row, which the fixtures see to.
void setRow(StationTable &t, const Row &fields)
{
    t.first();
    t.edit();
    for (auto it = fields.begin(); it != fields.end(); ++it)
        t.fieldByName(it.key()).setAsString(it.value());
    t.post();
}

// Goes back to the first row before reading, because the form works on the same table object and
// may have left it elsewhere. The call therefore moves the table's cursor as a side effect.
QString field(StationTable &t, const QString &name)
{
    t.first();
    return t.fieldByName(name).asString();
}

// Members are destroyed in reverse order, so the form goes before the message boxes and the
// station whose tables it uses. Keep form declared after station.
class GlobalDoorFormTest : public ::testing::Test
{
protected:
    // Keeps a copy of the right item the form reads, since one test overwrites it and the user
    // object outlives the fixture. The parameter table is opened here because setRow and field
    // work on it directly.
    GlobalDoorFormTest()
        : m_rights(CurrentUser().item(3, 1))
    {
        db().CheckParamTable();
        db().OpenParamTable();
        db().CheckTimeZoneTable();
        // Boxes raised during setup are dropped, so that a test can count from zero.
        boxes.clear();
    }
    // Takes back what a test may have changed outside the fixture. The opener and the card picker
    // set by the picker test capture its local variables by reference, so they must not stay
    // registered once that test has returned.
    ~GlobalDoorFormTest() override
    {
        CurrentUser().item(3, 1) = m_rights;
        UnregisterOpener(QStringLiteral("TfrmSltTzData"));
        RegisterItemOpener(QStringLiteral("TfrmSltTzData"), {});
        SetCardUserPicker({});
    }

    TPortalisDB &db() { return station.station().portalisDB(); }
    StationTable &param() { return db().ParamTable; }

    // Builds a fresh form on the station and waits until its window is exposed, so that key events
    // and focus have a real window to go to. Rows meant to be shown at the start have to be
    // written before this call.
    TfrmDrGloSet &open()
    {
        form = std::make_unique<TfrmDrGloSet>(station.station());
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get(), kHangBoundMs));
        return *form;
    }

    // Reads the settings off the controls as one list: the three card flags, the guard tour mode
    // and zone, the facility code, then one "PIN/zone/user" entry per group. A single comparison
    // then reports whichever setting differs.
    QStringList shownSettings() const
    {
        const TfrmDrGloSet &f = *form;
        QStringList shown { f.bbnCardLO()->text(), f.bbnCardAPB()->text(), f.bbnCardExp()->text(),
            f.bbnGTMode()->text(), f.bbnGTTz()->text(), f.edtFacCode()->text() };
        for (int n = 1; n <= TfrmDrGloSet::kGroups; ++n)
            shown << f.medAPin(n)->text() + u'/' + f.bbnAPinTz(n)->text() + u'/' + f.bbnFPUser(n)->text();
        return shown;
    }

    TempStation station;
    ScriptedMessageService boxes;
    std::unique_ptr<TfrmDrGloSet> form;

private:
    QString m_rights;
};

// Walks the form through its two states. The same two buttons serve both: bbnMod starts entry and
// then saves, while bbnClose cancels entry and, outside it, closes the window.
TEST_F(GlobalDoorFormTest, ANewInstallationShowsTheDefaultsWithEntryDisabled)
{
    TfrmDrGloSet &f = open();
    QStringList expected { "Off", "Off", "Off", "Off", "000", "0000" };
    for (int n = 1; n <= TfrmDrGloSet::kGroups; ++n)
        expected << QStringLiteral("0000/000/0000000000");
    EXPECT_EQ(shownSettings(), expected);
    EXPECT_EQ(f.windowTitle(), "Global Door Setting");
    for (QWidget *control : std::initializer_list<QWidget *> {
             f.bbnCardLO(), f.bbnGTMode(), f.bbnGTTz(), f.medAPin(1), f.bbnAPinTz(10), f.bbnFPUser(5), f.spbClear(5) })
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    // The facility code is locked by being read-only, not by being disabled like the sampled
    // controls above.
    EXPECT_TRUE(f.edtFacCode()->isReadOnly());
    EXPECT_FALSE(f.bbnSend()->isEnabled()) << "no upload right";

    // Modify: entry enabled, Report and Upload hidden, the captions of the mode.
    f.bbnMod()->click();
    EXPECT_EQ(f.windowTitle(), "Global Door Setting - Modify");
    EXPECT_EQ(f.bbnClose()->text(), "&Cancel");
    EXPECT_EQ(f.bbnMod()->text(), "&Save");
    EXPECT_TRUE(f.bbnRep()->isHidden());
    EXPECT_TRUE(f.bbnSend()->isHidden());
    EXPECT_TRUE(f.bbnCardLO()->isEnabled());
    EXPECT_TRUE(f.spbClear(10)->isEnabled());
    EXPECT_FALSE(f.edtFacCode()->isReadOnly());

    // A button pressed twice reads as before; Cancel after toggles writes nothing.
    f.bbnCardAPB()->click();
    EXPECT_EQ(f.bbnCardAPB()->text(), "On");
    f.bbnCardAPB()->click();
    EXPECT_EQ(f.bbnCardAPB()->text(), "Off");
    f.bbnCardLO()->click();
    f.bbnGTMode()->click();
    f.bbnClose()->click();
    EXPECT_EQ(f.bbnClose()->text(), "&Close");
    EXPECT_FALSE(f.bbnRep()->isHidden());
    // The two toggled flags are read from the table, not from the buttons, to show that toggling
    // alone stores nothing. "N" is the stored form of "Off".
    EXPECT_EQ(field(param(), QStringLiteral("T_LO")), "N");
    EXPECT_EQ(field(param(), QStringLiteral("T_GTMODE")), "N");
    EXPECT_EQ(f.bbnCardLO()->text(), "Off") << "the stored row is shown again";
    EXPECT_TRUE(f.isVisible());
    f.bbnClose()->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(boxes.boxes().empty());
}

// Changes some controls, leaves others alone and saves, then compares the stored row with what
// each kind of control should give, and finally builds a controller record from that row.
TEST_F(GlobalDoorFormTest, SaveWritesTheRowAsTheControlsShowIt)
{
    // Each seeded value has its own part: user 2 is left alone and must survive, user 4 is
    // cleared, PIN 3 is typed over and the guard tour zone is blanked. Starting from zeros would
    // hide a clear or a blank that did nothing.
    setRow(param(),
        { { "T_FPUSER2", "0000004711" }, { "T_FPUSER4", "0000000815" }, { "T_PIN3", "9999" }, { "T_GTTZ", "005" } });
    // With this flag on, Save would go on to ask about an upload, and the check for no boxes
    // further down would fail.
    Globals().RequestUpload = false;
    TfrmDrGloSet &f = open();
    f.bbnMod()->click();
    f.bbnCardLO()->click();
    f.bbnCardExp()->click();
    f.bbnGTMode()->click();
    // Two digits left in a PIN: the rest shows as blanks after them, each
    // stored as the "0" it stands for.
    f.medAPin(3)->selectAll();
    QTest::keyClicks(f.medAPin(3), QStringLiteral("12"));
    EXPECT_EQ(f.medAPin(3)->displayText(), "12__");
    f.spbClear(4)->click();
    // An empty zone has to be stored as "000", not as a blank field.
    f.bbnGTTz()->setText(QString());
    // The blanks on both sides tell filling from padding: each blank becomes a zero in its place,
    // so " 4 " is stored as "040", where padding the number would give "004".
    f.bbnAPinTz(7)->setText(QStringLiteral(" 4 "));
    f.edtFacCode()->selectAll();
    // The letter is dropped and the digits around it are kept, so typing filters by character,
    // whereas a paste is taken or refused as a whole.
    QTest::keyClicks(f.edtFacCode(), QStringLiteral("1a2"));
    EXPECT_EQ(f.edtFacCode()->text(), "12") << "only digits are typed";
    // Nor pasted, with the keys or through the context menu.
    pasteBothWays(f.edtFacCode(), QStringLiteral("A1-2"));
    EXPECT_EQ(f.edtFacCode()->text(), "12") << "a pasted text with a non-digit is refused";
    f.bbnMod()->click();

    EXPECT_EQ(f.bbnMod()->text(), "&Modify");
    EXPECT_TRUE(boxes.boxes().empty()) << "no upload asked while RequestUpload is off";
    // The values are compared trimmed, so this table does not tell how a short facility code is
    // padded; the record below does. T_PIN1 stands for a group nobody touched.
    const Row expected { { "T_LO", "Y" }, { "T_ANTIPB", "N" }, { "T_CHKEXPR", "Y" }, { "T_GTMODE", "Y" },
        { "T_PIN3", "1200" }, { "T_PIN1", "0000" }, { "T_PIN7TZ", "040" }, { "T_FPUSER2", "0000004711" },
        { "T_FPUSER4", "0000000000" }, { "T_GTTZ", "000" }, { "T_FACCODE", "12" } };
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(field(param(), it.key()).trimmed(), it.value()) << it.key().toStdString();

    // The saved row makes a door controller's record of fixed widths: the
    // short facility code keeps the guard tour mode at character 79.
    param().first();
    const RecordResult record = globalDoorRecord(SettingRow::fromTable(param()), false);
    ASSERT_TRUE(record.ok());
    // The 82 characters add up as 4 flags, 70 for the groups (ten times a 4-digit PIN and a
    // 3-digit zone), 4 for the facility code, 1 for the guard tour mode and 3 for its zone.
    EXPECT_EQ(record.record.size(), 82);
    EXPECT_TRUE(record.record.startsWith(QStringLiteral("1101")));
    EXPECT_EQ(record.record.mid(74, 4), "12  ");
    // The offset counts from 0, so 78 is character 79: mode "1" followed by zone "000". Were "12"
    // not padded to four characters, both would move two places to the left.
    EXPECT_EQ(record.record.mid(78, 4), "1000");
}

// Backspace and non-digits leave the text alone, while typing over a selection replaces it. That
// is how the code is shortened or changed from the keyboard here.
TEST_F(GlobalDoorFormTest, TheFacilityCodeTakesDigitsOnlyAndNoBackspace)
{
    setRow(param(), { { "T_FACCODE", "1234" } });
    TfrmDrGloSet &f = open();
    f.bbnMod()->click();
    f.edtFacCode()->setFocus();
    // Puts the cursor behind the last digit with nothing selected, so that Backspace would have a
    // character to remove if the field let it through.
    f.edtFacCode()->end(false);
    QTest::keyClick(f.edtFacCode(), Qt::Key_Backspace);
    QTest::keyClicks(f.edtFacCode(), QStringLiteral(" -x"));
    EXPECT_EQ(f.edtFacCode()->text(), "1234");
    f.edtFacCode()->selectAll();
    QTest::keyClicks(f.edtFacCode(), QStringLiteral("98765"));
    EXPECT_EQ(f.edtFacCode()->text(), "9876") << "four characters at most";
}

// Presses the card and zone buttons twice, first with no picker registered and then with scripted
// ones. The first round must neither fail nor alter a button's text.
TEST_F(GlobalDoorFormTest, ThePickersFillTheirButtonAndNothingWithoutThem)
{
    TfrmDrGloSet &f = open();
    f.bbnMod()->click();
    // Until the card users exist the card buttons open nothing and change nothing.
    f.bbnFPUser(1)->click();
    EXPECT_EQ(f.bbnFPUser(1)->text(), "0000000000");
    f.bbnAPinTz(2)->click();
    EXPECT_EQ(f.bbnAPinTz(2)->text(), "000");

    QString asked;
    // The picker returns true for a choice and hands the card number back through its last
    // parameter. The index name and tag it was asked with are kept for the check below.
    SetCardUserPicker([&](QWidget *, const QString &indexName, int tag, QString &cardNo) {
        asked = indexName + u'/' + QString::number(tag);
        cardNo = QStringLiteral("0000123456");
        return true;
    });
    QString zoneStart;
    // An opener returns no more than success or failure, so the chosen zone reaches the form as
    // the current row of TimeZoneTable. That is why the table is opened if needed and left on
    // "001".
    RegisterItemOpener(QStringLiteral("TfrmSltTzData"), [&](QWidget *, const QString &start) {
        zoneStart = start;
        if (!db().TimeZoneTable.active())
            db().OpenTimeZoneTable();
        return db().TimeZoneTable.findKey(QStringLiteral("001"));
    });
    f.bbnFPUser(3)->click();
    EXPECT_EQ(asked, "I_CARDNO/0");
    EXPECT_EQ(f.bbnFPUser(3)->text(), "0000123456");
    f.bbnAPinTz(2)->click();
    // The zone form is started from the value the button showed at the time, here the default
    // "000".
    EXPECT_EQ(zoneStart, "000");
    EXPECT_EQ(f.bbnAPinTz(2)->text(), "001");
    f.bbnGTTz()->click();
    EXPECT_EQ(f.bbnGTTz()->text(), "001");
}

// The parameter row disappears while the form is open, and pressing Modify must report this and
// stay out of entry.
TEST_F(GlobalDoorFormTest, ModifyWithoutTheRowSaysSo)
{
    TfrmDrGloSet &f = open();
    param().first();
    // Removed after open(), so the form has already loaded its settings and meets the missing row
    // at Modify.
    param().remove();
    f.bbnMod()->click();
    EXPECT_EQ(boxes.errors(), QStringList { "No record found!" });
    EXPECT_EQ(f.bbnMod()->text(), "&Modify");
    // Upload with no row does nothing, not even ask.
    CurrentUser().item(3, 1) = QString(50, u'F');
    f.bbnSend()->click();
    EXPECT_EQ(boxes.boxes().size(), 1u);
}

// Fills the row with values that differ from group to group, saves the report as a PDF through the
// preview, and looks for whole printed lines in the text read back.
TEST_F(GlobalDoorFormTest, TheReportPrintsFlagsAsOnOffAndTheTenGroups)
{
    Row fields { { "T_LO", "Y" }, { "T_ANTIPB", "N" }, { "T_CHKEXPR", "Y" }, { "T_GTMODE", "Y" },
        { "T_FACCODE", "4321" }, { "T_GTTZ", "007" } };
    // Group n gets PIN 1000+n, zone 100+n and user n, so that a swapped column or a shifted group
    // changes the printed line. Group 3 has 1003, 103 and 0000000003.
    for (int n = 1; n <= 10; ++n) {
        fields.insert(QStringLiteral("T_PIN%1").arg(n), QStringLiteral("%1").arg(1000 + n));
        fields.insert(QStringLiteral("T_PIN%1TZ").arg(n), QStringLiteral("%1").arg(100 + n));
        // The arguments after n are a field width of 10, base 10 and the fill character.
        fields.insert(QStringLiteral("T_FPUSER%1").arg(n), QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0')));
    }
    setRow(param(), fields);
    ScriptedReportServices services;
    QTemporaryDir out;
    services.saveAnswer = out.filePath(QStringLiteral("global.pdf"));
    TfrmDrGloSet &f = open();
    // The handler is set before the click because the preview is modal: the click on Report
    // returns once the preview has closed. The handler saves first and then closes it.
    onNextModal<ReportPreview>([](ReportPreview &preview) {
        EXPECT_EQ(preview.windowTitle(), "Global Door Setting Report");
        preview.findChild<QToolButton *>(QStringLiteral("tbnSave"))->click();
        preview.findChild<QToolButton *>(QStringLiteral("tbnClose"))->click();
    });
    f.bbnRep()->click();

    const QStringList pages = pdfPages(services.saveAnswer);
    // An assertion that ends the test here, since the next statement reads the first page.
    ASSERT_EQ(pages.size(), 1);
    // The PDF's text has the "ff" ligature of "Off" as one character.
    const QString page = pages[0].normalized(QString::NormalizationForm_KC);
    // Runs of two or more blanks become " | " and single blanks stay. Columns are told apart
    // without depending on their exact spacing, and a label such as "Guard Tour Mode :" stays in
    // one piece.
    const auto squeezed = [](QString line) {
        return line.trimmed().split(QRegularExpression(QStringLiteral("\\s{2,}"))).join(QStringLiteral(" | "));
    };
    QStringList lines;
    for (const QString &line : page.split(u'\n'))
        if (!line.trimmed().isEmpty())
            lines << squeezed(line);
    // In order: T_LO, T_ANTIPB, T_CHKEXPR and T_FACCODE. The flag that is off stands between two
    // that are on, so a mix-up with a neighbour shows.
    EXPECT_TRUE(lines.contains(QStringLiteral("On | Off | On | 4321"))) << page.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Guard Tour Mode : | On"))) << page.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Guard Tour Time Zone : | 007"))) << page.toStdString();
    // The group number stands twice on a line, before the PIN and zone and again before the card
    // user. Group 10 reads "10. | 1010 | 110 | 10. | 0000000010".
    for (int n = 1; n <= 10; ++n)
        EXPECT_TRUE(lines.contains(QStringLiteral("%1. | %2 | %3 | %1. | %4")
                                       .arg(n)
                                       .arg(1000 + n)
                                       .arg(100 + n)
                                       .arg(n, 10, 10, QLatin1Char('0'))))
            << n << page.toStdString();
}

// Here the registered opener makes the form, so the handler works on the form it is given and not
// on the fixture's. The flag set inside it proves that the form came up at all.
TEST_F(GlobalDoorFormTest, TheToolBarOpenerShowsTheForm)
{
    RegisterAccessForms();
    ASSERT_TRUE(OpenerRegistered(QStringLiteral("sbDrGlob")));
    bool shown = false;
    onNextModal<TfrmDrGloSet>([&](TfrmDrGloSet &f) {
        shown = f.bbnCardLO()->text() == "Off";
        f.bbnClose()->click();
    });
    EXPECT_TRUE(OpenRegistered(QStringLiteral("sbDrGlob"), nullptr));
    EXPECT_TRUE(shown);
}

// ---------------------------------------------------------------- against simulated controllers

constexpr int kDoorUnit = 3;
// These unit numbers must match the T_ADDR values written in the fixture's constructor, or polling
// would not find the units ready.
constexpr int kFingerUnit = 4;

// The bus is declared before the station and so outlives it: the station's communication side is
// gone before the simulated line it talks to.
class GlobalDoorSimTest : public ::testing::Test
{
protected:
    // Writes one door and one fingerprint controller into new tables through a separate handle.
    // Nothing is loaded into the communication object yet; startPolling does that, and a test that
    // skips it has no ready controller.
    GlobalDoorSimTest()
        : m_rights(CurrentUser().item(3, 1))
    {
        TPortalisDB &db = station().portalisDB();
        db.CreateControllerTable(db.ControllerTable, QStringLiteral("Kx7CTRLER"), true);
        db.CreateSiteTable(db.SiteTable, QStringLiteral("Kx7SITE"), true);
        db.CheckParamTable();
        db.OpenParamTable();
        DbfTable controllers;
        controllers.open(
            db.SysDataPath(), QStringLiteral("Kx7CTRLER.DBF"), FindTableDef(QStringLiteral("Kx7CTRLER.DBF"))->indexes);
        // The third value goes to T_TYPE and decides which record a unit is sent: "0" for the door
        // controller, "1" for the fingerprint controller.
        for (const auto &[name, unit, type] : { std::tuple { "DOOR-A", "03", "0" }, { "FINGER-B", "04", "1" } }) {
            controllers.append();
            for (const auto &[f, value] : { std::pair { "T_NAME", name }, { "T_BUSNO", "00" }, { "T_ADDR", unit },
                     { "T_TYPE", type }, { "T_DMODE", "2" } })
                controllers.fieldByName(QLatin1String(f)).setAsString(QLatin1String(value));
            controllers.post();
        }
        controllers.close();
        // With this on, Save asks about an upload. The right string of "F" characters below
        // enables the form's Upload button.
        Globals().RequestUpload = true;
        CurrentUser().item(3, 1) = QString(50, u'F');
        whole.messages().clear();
    }
    ~GlobalDoorSimTest() override { CurrentUser().item(3, 1) = m_rights; }

    Station &station() { return whole.station(); }
    TCommSys &comm() { return station().comm(); }

    // Brings the simulated line up and waits for both units. The order matters: the port setting
    // must name the pseudo-terminal before the port is opened, and the controllers must be loaded
    // before polling starts.
    void startPolling()
    {
        station().settings().writeString(QStringLiteral("Ports"), QStringLiteral("COM1"), bus.deviceName());
        doorController = &bus.addController(kDoorUnit);
        fingerController = &bus.addController(kFingerUnit);
        bus.start();
        comm().OpenBusPort(true, 0, 1, 9600);
        comm().SetBusCount(1);
        comm().LoadControllers();
        comm().PollingEnabled = true;
        comm().PollingStarted = true;
        comm().WakePollThreads();
        // A download goes to ready controllers, so a test that sends must not go on before both
        // units have answered.
        ASSERT_TRUE(waitUntil([&] { return comm().IsUnitReady(0, kDoorUnit) && comm().IsUnitReady(0, kFingerUnit); }));
    }

    sim::Bus bus;
    WholeStation whole;
    sim::Controller *doorController = nullptr;
    sim::Controller *fingerController = nullptr;

private:
    QString m_rights;
};

// One Save sends to both units, and the two simulated controllers are then asked what they
// received. Their records differ in length and in what follows the flags.
TEST_F(GlobalDoorSimTest, EachControllerKindReceivesItsOwnRecord)
{
    startPolling();
    ModalSafetyNet net;
    setRow(station().portalisDB().ParamTable,
        { { "T_LO", "Y" }, { "T_CHKEXPR", "Y" }, { "T_FACCODE", "12" }, { "T_GTMODE", "Y" }, { "T_GTTZ", "003" },
            { "T_FPUSER1", "0000001234" } });
    TfrmDrGloSet form(station());
    form.show();
    int results = 0;
    // The result window is modal and would hold up the Save click, so it is accepted as soon as it
    // appears. Counting shows that it came once for the two controllers together.
    auto resultWindow = whenModal<TViewResultStringForm>([&](TViewResultStringForm &view) {
        ++results;
        view.accept();
    });
    // Save with RequestUpload on asks; Yes sends.
    whole.messages().answer(mrYes);
    // The first click starts entry and the second saves. The checks follow without a wait, so they
    // rely on the second click returning after the download and its result window are done.
    form.bbnMod()->click();
    form.bbnMod()->click();
    EXPECT_EQ(results, 1);
    const QByteArray door = doorController->setting("global door");
    const QByteArray finger = fingerController->setting("global door");
    EXPECT_EQ(door.size(), 82) << door.toStdString();
    EXPECT_TRUE(door.startsWith("1101")) << door.toStdString();
    // The tail splits into facility code "12" padded to four, mode "1" and zone "003".
    EXPECT_EQ(door.mid(74), "12  1003");
    // The 104 characters are the 4 flags and ten card numbers of ten digits. The first of them,
    // T_FPUSER1, follows the flags directly.
    EXPECT_EQ(finger.size(), 104) << finger.toStdString();
    EXPECT_EQ(finger.mid(0, 14), "11010000001234");
    EXPECT_EQ(station().sendDataForm().engine().OperationCode, DownloadOp::SendGlobalDoorToEach);
    EXPECT_TRUE(whole.messages().errors().isEmpty()) << whole.messages().errors().join(u'|').toStdString();
}

// startPolling is not called, so no controller is ready. The question is still answered with Yes,
// and the refusal comes after it.
TEST_F(GlobalDoorSimTest, NoReadyControllerSendsNothing)
{
    ModalSafetyNet net;
    TfrmDrGloSet form(station());
    form.show();
    ASSERT_TRUE(form.bbnSend()->isEnabled());
    whole.messages().answer(mrYes);
    form.bbnSend()->click();
    EXPECT_EQ(whole.messages().errors(), QStringList { "No active controller!" });
    EXPECT_EQ(station().sendDataForm().engine().Tag, 0) << "the download dialog never ran";
}

} // namespace
