// The site form offscreen on a temporary station whose site table the data
// module made with its fixed row "Local": what a new or changed site stores
// per type, the refusals of "Local", the phone entry's keys, the group and
// height per type, what the communication object makes of the sites at its
// next controller load, the picker and the listing printed to PDF.

#include "DialogTestSupport.h"
#include "ReportTestSupport.h"
#include "ScriptedMessageService.h"
#include "TempStation.h"

#include "comm/commsys/TCommSys.h"
#include "dbase/DbfQuery.h"
#include "report/Report.h"
#include "report/ReportForm.h"
#include "report/ReportPages.h"
#include "setup/SetupForms.h"
#include "setup/TfrmSiteSet.h"
#include "setup/TfrmSltSiteData.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"
#include "ui/TableGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <memory>

namespace {

using Row = QMap<QString, QString>;

// Each test gets a fixture object of its own, so station, scripted answers and form start new
// every time. A test puts rows in the file with addSite, works the form that open made, and judges
// the outcome with site, which reads the table file and not what the form shows.
class SiteFormTest : public ::testing::Test
{
protected:
    SiteFormTest()
    {
        db().CheckSiteTable();
        // Cleared after the table check, so that a test counts only the messages its own steps
        // raise.
        boxes.clear();
        RegisterSetupForms();
    }

    TPortalisDB &db() { return station.station().portalisDB(); }

    TfrmSiteSet &open()
    {
        // The assignment builds the new form before it destroys the old one. A test that opens
        // twice therefore calls form.reset() first, so that two forms never work on the table
        // together. References to the old form are dead from then on.
        form = std::make_unique<TfrmSiteSet>();
        form->show();
        // EXPECT and not ASSERT, as the fatal macros need a function that returns void. The wait
        // matters because the tests read isVisible and height, which say little before the window
        // is shown.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get(), kHangBoundMs));
        return *form;
    }

    // Writes the row past the form, so none of the form's checks apply; that is how rows with a
    // type such as "X" get in. Fields not named keep what append gave them. Call it before open
    // when the form has to show the row. Being static, it finds the data folder through
    // PortalisDB() and not through the fixture's station.
    static void addSite(const Row &fields)
    {
        DbfTable t;
        t.open(PortalisDB().SysDataPath(), QStringLiteral("Kx7SITE.DBF"),
            FindTableDef(QStringLiteral("Kx7SITE"))->indexes);
        t.append();
        for (auto it = fields.begin(); it != fields.end(); ++it)
            t.fieldByName(it.key()).setAsString(it.value());
        t.post();
    }

    // Every field of the named site as the file holds it, trimmed; empty when there is none.
    Row site(const QString &name)
    {
        DbfTable t;
        t.open(station.path(QStringLiteral("SYSDATA")), QStringLiteral("Kx7SITE.DBF"));
        for (t.first(); !t.eof(); t.next()) {
            if (t.fieldByName(QStringLiteral("T_NAME")).asString() != name)
                continue;
            Row row;
            // Trimming lets the tests expect "" for a blank field whatever its width. It also
            // means that blanks around a stored value cannot be seen through this helper.
            for (int i = 0; i < t.fieldCount(); ++i)
                row[t.fieldDef(i).name] = t.field(i).asString().trimmed();
            return row;
        }
        // The empty row stands for "no such site", which the deletion checks rely on; a row that
        // was found holds at least its T_NAME.
        return {};
    }

    // Looks the name up in column 0 of the grid and then checks that the edits followed the
    // selection. A fatal failure here ends only this helper, and the calling test goes on.
    void select(const QString &name)
    {
        TableGrid *grid = form->grid();
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            if (grid->model()->index(row, 0).data().toString() == name) {
                grid->selectRow(row);
                ASSERT_EQ(form->edtName()->text(), name);
                return;
            }
        FAIL() << "no site " << name.toStdString();
    }

    // Sets the combo and then calls the change handler itself, because Qt emits activated only for
    // a choice made by the user. The type constants of the form are used directly as combo
    // indexes.
    void chooseType(int type)
    {
        form->cmbSType()->setCurrentIndex(type);
        form->cmbSTypeChange();
    }

    // Members are destroyed in reverse order, so the form goes first, while the message service
    // and the station it works with still exist. Keep the form declared last.
    TempStation station;
    ScriptedMessageService boxes;
    std::unique_ptr<TfrmSiteSet> form;
};

// Both passes use the same station: the first sees "Local" as the only row, the second has
// "REMOTE" beside it, and the last part deletes "REMOTE" to show that the refusal belongs to the
// one row.
TEST_F(SiteFormTest, LocalCanBeNeitherModifiedNorDeletedAlsoAsTheOnlyRow)
{
    for (const bool alone : { true, false }) {
        SCOPED_TRACE(alone ? "alone" : "beside another site");
        if (!alone)
            addSite({ { "T_NAME", "REMOTE" }, { "T_TYPE", "M" } });
        TfrmSiteSet &f = open();
        select(QStringLiteral("Local"));
        boxes.clear();
        f.bbnMod()->click();
        f.bbnDel()->click();
        EXPECT_EQ(boxes.errors(), (QStringList { "Default Record, cannot modify!", "Default Record, cannot delete!" }));
        EXPECT_EQ(boxes.boxes().front().lines.Line1, "Error :");
        // In modify mode this button reads "&Save", so the unchanged caption shows that the
        // refusal came before the mode switch.
        EXPECT_EQ(f.bbnMod()->text(), "&Modify") << "not in modify mode";
        EXPECT_EQ(site(QStringLiteral("Local")).value("T_TYPE"), "L");
        form.reset();
    }
    // Another row can be.
    TfrmSiteSet &f = open();
    select(QStringLiteral("REMOTE"));
    boxes.clear();
    // The answer is queued before the click, since the question is asked and answered inside it.
    boxes.answer(mrYes);
    f.bbnDel()->click();
    EXPECT_TRUE(site(QStringLiteral("REMOTE")).isEmpty());
    EXPECT_FALSE(site(QStringLiteral("Local")).isEmpty());
}

TEST_F(SiteFormTest, ANewSiteStoresTheBlankDefaultsThenItsTypesFields)
{
    struct Case
    {
        const char *name;
        int type;
        std::function<void(TfrmSiteSet &)> fill;
        Row stored;
    };
    // The cases share one open form and run in this order on purpose. "NET" follows "MDM", so its
    // expected blank phone, "N" and blank prefix also show that nothing of the modem entry is
    // carried over.
    const Case cases[] = {
        { "LOC2", TfrmSiteSet::Local, {},
            { { "T_TYPE", "L" }, { "T_PHONE", "" }, { "T_DIALMODE", "N" }, { "T_PREFIX", "" },
                { "T_IPADDR", "0.0.0.0" }, { "T_REMOTE", "" }, { "T_PORTNO", "" } } },
        { "MDM", TfrmSiteSet::Modem,
            [](TfrmSiteSet &f) {
                QTest::keyClicks(f.medPhoneNo(), QStringLiteral("5551234"));
                // A ticked box stores T_DIALMODE "Y" with the number in T_PREFIX, here "9";
                // unticked, as in the other two cases, the mode is "N" and the prefix blank.
                f.chbPrefix()->click();
                f.spePrefix()->setValue(9);
            },
            { { "T_TYPE", "M" }, { "T_PHONE", "5551234" }, { "T_DIALMODE", "Y" }, { "T_PREFIX", "9" },
                { "T_IPADDR", "0.0.0.0" }, { "T_REMOTE", "" }, { "T_PORTNO", "" } } },
        { "NET", TfrmSiteSet::Network,
            [](TfrmSiteSet &f) {
                // The group "000" comes back as typed and is not shortened to "0". The outer
                // blanks are absent from the value read back.
                f.medIPAddr()->setText(QStringLiteral(" 10.000.0.5 "));
                // Index 1 is stored as the letter "C"; the sites of the other types keep T_REMOTE
                // blank.
                f.cmbTermType()->setCurrentIndex(1);
                f.spePortNo()->setValue(7001);
            },
            { { "T_TYPE", "N" }, { "T_PHONE", "" }, { "T_DIALMODE", "N" }, { "T_PREFIX", "" },
                { "T_IPADDR", "10.000.0.5" }, { "T_REMOTE", "C" }, { "T_PORTNO", "7001" } } },
    };
    TfrmSiteSet &f = open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The first click on Add starts the entry, and the second one below saves it.
        f.bbnAdd()->click();
        QTest::keyClicks(f.edtName(), QLatin1String(c.name));
        QTest::keyClicks(f.edtDesc(), QStringLiteral("Site ") + QLatin1String(c.name));
        chooseType(c.type);
        // "LOC2" has no fill step, and calling an empty std::function would throw.
        if (c.fill)
            c.fill(f);
        f.bbnAdd()->click();
        EXPECT_TRUE(boxes.boxes().empty());
        const Row stored = site(QLatin1String(c.name));
        for (auto it = c.stored.begin(); it != c.stored.end(); ++it)
            EXPECT_EQ(stored.value(it.key()), it.value()) << it.key().toStdString();
        EXPECT_EQ(stored.value("T_DESC"), QStringLiteral("Site ") + QLatin1String(c.name));
    }
}

// A new site starts from blank defaults, but a changed one starts from its stored row. Saving as a
// modem site writes the type, phone and dial mode and leaves the address, terminal and port in
// place, although the form no longer shows them.
TEST_F(SiteFormTest, ANetworkSiteChangedToModemKeepsItsNetworkFields)
{
    addSite({ { "T_NAME", "NET" }, { "T_TYPE", "N" }, { "T_IPADDR", "10.0.0.5" }, { "T_REMOTE", "C" },
        { "T_PORTNO", "7001" }, { "T_DIALMODE", "N" } });
    TfrmSiteSet &f = open();
    select(QStringLiteral("NET"));
    f.bbnMod()->click();
    ASSERT_EQ(f.bbnMod()->text(), "&Save");
    EXPECT_EQ(f.medIPAddr()->text(), "10.0.0.5") << "modify mode shows the stored values";
    EXPECT_EQ(f.spePortNo()->value(), 7001);
    chooseType(TfrmSiteSet::Modem);
    EXPECT_TRUE(f.medPhoneNo()->text().isEmpty());
    QTest::keyClicks(f.medPhoneNo(), QStringLiteral("777"));
    f.bbnMod()->click();
    EXPECT_TRUE(boxes.boxes().empty());

    const Row stored = site(QStringLiteral("NET"));
    EXPECT_EQ(stored.value("T_TYPE"), "M");
    EXPECT_EQ(stored.value("T_PHONE"), "777");
    // "N" because the prefix box was not ticked, not because the field was skipped.
    EXPECT_EQ(stored.value("T_DIALMODE"), "N");
    EXPECT_EQ(stored.value("T_IPADDR"), "10.0.0.5");
    EXPECT_EQ(stored.value("T_REMOTE"), "C");
    EXPECT_EQ(stored.value("T_PORTNO"), "7001");
}

TEST_F(SiteFormTest, ThePhoneEntryTakesDigitsOnly)
{
    TfrmSiteSet &f = open();
    f.bbnAdd()->click();
    chooseType(TfrmSiteSet::Modem);
    QTest::keyClicks(f.medPhoneNo(), QStringLiteral("123"));
    EXPECT_EQ(f.medPhoneNo()->text(), "123");
    EXPECT_TRUE(boxes.boxes().empty());
    struct Case
    {
        const char *name;
        std::function<void(QLineEdit *)> type;
    };
    // Each wrong key empties the whole entry, so the loop puts "123" back before every case.
    // Backspace handled in the usual way would have left "12", and a letter let through would have
    // stayed behind in the edit.
    const Case cases[] = {
        { "a letter", [](QLineEdit *e) { QTest::keyClick(e, Qt::Key_A); } },
        { "Backspace", [](QLineEdit *e) { QTest::keyClick(e, Qt::Key_Backspace); } },
        { "a blank", [](QLineEdit *e) { QTest::keyClick(e, Qt::Key_Space); } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        f.medPhoneNo()->setText(QStringLiteral("123"));
        boxes.clear();
        c.type(f.medPhoneNo());
        EXPECT_EQ(boxes.errors(), QStringList { "Invalid data entry!" });
        EXPECT_EQ(f.medPhoneNo()->text(), "") << "emptied, and the key not entered";
    }
    f.medPhoneNo()->setText(QStringLiteral("123"));
    // The text is refused as a whole: its digits are not picked out and added to the "123" already
    // there.
    pasteBothWays(f.medPhoneNo(), QStringLiteral("+65 12-34"));
    EXPECT_EQ(f.medPhoneNo()->text(), "123") << "a pasted text with a non-digit is refused";
}

TEST_F(SiteFormTest, TheGroupAndHeightFollowTheType)
{
    struct Case
    {
        int type;
        bool modem;
        bool network;
        int height;
    };
    // "Local" comes last, after both groups have been shown once, so its row also proves that they
    // are hidden again.
    const Case cases[] = {
        { TfrmSiteSet::Modem, true, false, 377 },
        { TfrmSiteSet::Network, false, true, 400 },
        { TfrmSiteSet::Local, false, false, 275 },
    };
    TfrmSiteSet &f = open();
    EXPECT_EQ(f.height(), 275) << "Local shown";
    EXPECT_EQ(f.spePortNo()->value(), 7257) << "until a network site has been shown";
    f.bbnAdd()->click();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        chooseType(c.type);
        EXPECT_EQ(f.grbModem()->isVisible(), c.modem);
        EXPECT_EQ(f.grbNetwork()->isVisible(), c.network);
        // Reads as "if the modem group is shown, it is enabled"; for the other types nothing is
        // asked of it.
        EXPECT_TRUE(!c.modem || f.grbModem()->isEnabled());
        EXPECT_EQ(f.height(), c.height);
        if (c.network) {
            EXPECT_EQ(f.medIPAddr()->text(), "0.0.0.0");
        }
    }
    // The prefix only while ticked; left blank it becomes 0 with a message.
    chooseType(TfrmSiteSet::Modem);
    EXPECT_FALSE(f.spePrefix()->isVisible());
    f.chbPrefix()->click();
    EXPECT_TRUE(f.spePrefix()->isVisible());
    // setValue cannot make a spin box blank, so the text is cleared in its inner line edit.
    f.spePrefix()->findChild<QLineEdit *>()->clear();
    ASSERT_TRUE(f.spePrefix()->text().isEmpty());
    boxes.clear();
    // The event is sent by hand, so the check does not depend on which window is active offscreen.
    // sendEvent delivers it before returning and does not take ownership, which is why it may live
    // on the stack.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(f.spePrefix(), &out);
    EXPECT_EQ(boxes.errors(), QStringList { "Invalid blank data entry!" });
    // Value and text are checked apart, as the box could hold 0 while still showing nothing.
    EXPECT_EQ(f.spePrefix()->value(), 0);
    EXPECT_EQ(f.spePrefix()->text(), "0");
    f.chbPrefix()->click();
    EXPECT_FALSE(f.spePrefix()->isVisible());

    // Browse mode shows each row's group, disabled.
    f.bbnClose()->click();
    addSite(
        { { "T_NAME", "MDM" }, { "T_TYPE", "M" }, { "T_PHONE", "12 4" }, { "T_DIALMODE", "Y" }, { "T_PREFIX", "9" } });
    form.reset();
    TfrmSiteSet &g = open();
    select(QStringLiteral("MDM"));
    EXPECT_TRUE(g.grbModem()->isVisible());
    EXPECT_FALSE(g.grbModem()->isEnabled());
    // The blank inside the stored "12 4" is shown as 0, so the four characters become four digits.
    EXPECT_EQ(g.medPhoneNo()->text(), "1204");
    EXPECT_TRUE(g.chbPrefix()->isChecked());
    EXPECT_EQ(g.spePrefix()->value(), 9);
    EXPECT_EQ(g.height(), 377);
    select(QStringLiteral("Local"));
    EXPECT_FALSE(g.grbModem()->isVisible());
    EXPECT_EQ(g.height(), 275);
}

// All three sites get the same address and port, so only the terminal type and the deletion can
// make the controllers differ.
TEST_F(SiteFormTest, TheNextControllerLoadReachesControllersAsTheirSitesSay)
{
    db().CreateControllerTable(db().ControllerTable, QStringLiteral("Kx7CTRLER"), true);
    db().CreateDoorTable(db().DoorTable, QStringLiteral("Kx7DOOR"), true);
    db().CreateUserTable(db().UserTable, QStringLiteral("Kx7USER"), true);
    db().CreateFingerTable(db().FingerIDTable, QStringLiteral("Kx7FINGER"), true);
    // A controller refers to its site by name alone. Nothing checks the name here, so the
    // controllers can be added before their sites exist.
    const auto addController = [](const char *name, const char *unit, const char *siteName) {
        DbfTable t;
        t.open(PortalisDB().SysDataPath(), QStringLiteral("Kx7CTRLER.DBF"),
            FindTableDef(QStringLiteral("Kx7CTRLER"))->indexes);
        t.append();
        t.fieldByName(QStringLiteral("T_NAME")).setAsString(QLatin1String(name));
        t.fieldByName(QStringLiteral("T_BUSNO")).setAsString(QStringLiteral("0"));
        t.fieldByName(QStringLiteral("T_ADDR")).setAsString(QLatin1String(unit));
        t.fieldByName(QStringLiteral("T_TYPE")).setAsString(QStringLiteral("0"));
        t.fieldByName(QStringLiteral("T_SITE")).setAsString(QLatin1String(siteName));
        t.post();
    };
    addController("WZ", "01", "NETWZ");
    addController("AG", "02", "NETAG");
    addController("GONE", "03", "NETGONE");

    // The sites made through the form.
    TfrmSiteSet &f = open();
    // Terminal index 1 is the kind reached over TCP, index 0 the AGENT kind.
    for (const auto &[name, terminal] :
        { std::pair { "NETWZ", 1 }, std::pair { "NETAG", 0 }, std::pair { "NETGONE", 1 } }) {
        f.bbnAdd()->click();
        QTest::keyClicks(f.edtName(), QLatin1String(name));
        chooseType(TfrmSiteSet::Network);
        f.medIPAddr()->setText(QStringLiteral("10.0.0.5"));
        f.cmbTermType()->setCurrentIndex(terminal);
        f.spePortNo()->setValue(7001);
        f.bbnAdd()->click();
    }
    // Only the site goes; controller "GONE" keeps naming it, which is the dangling reference the
    // last checks look at.
    select(QStringLiteral("NETGONE"));
    boxes.answer(mrYes);
    f.bbnDel()->click();
    EXPECT_TRUE(site(QStringLiteral("NETGONE")).isEmpty());
    form.reset();

    TCommSys comm(station.station());
    comm.LoadControllers();
    // The arguments are the bus and the unit address, so T_BUSNO "0" with T_ADDR "01" is found as
    // (0, 1).
    const TController wz = comm.Controller(0, 1);
    EXPECT_TRUE(wz.TcpLink);
    EXPECT_EQ(wz.IPAddress, "10.0.0.5");
    EXPECT_EQ(wz.TcpPort, 7001);
    EXPECT_FALSE(comm.Controller(0, 2).TcpLink) << "an AGENT terminal stays on the serial bus";
    // Without this check, a controller that was never loaded could pass the next one just as well.
    EXPECT_TRUE(comm.Controller(0, 3).Configured);
    EXPECT_FALSE(comm.Controller(0, 3).TcpLink) << "a deleted site: reached as on a Local site";
}

TEST_F(SiteFormTest, ThePickerShowsTheCurrentSitesDetailAndLeavesTheTableOnThePick)
{
    addSite({ { "T_NAME", "NET" }, { "T_TYPE", "N" }, { "T_IPADDR", "10.0.0.5" }, { "T_REMOTE", "C" } });
    addSite({ { "T_NAME", "ODD" }, { "T_TYPE", "X" }, { "T_REMOTE", "Z" } });
    ModalSafetyNet net;
    // Set up before the picker opens, because OpenRegistered returns only after the picker has
    // closed.
    onNextModal<TfrmSltSiteData>([](TfrmSltSiteData &picker) {
        EXPECT_EQ(picker.windowTitle(), "Site Code List");
        EXPECT_FALSE(picker.edtSType()->isEnabled());
        EXPECT_EQ(picker.edtSType()->text(), "Local");
        picker.edtName()->setText(QStringLiteral("NET"));
        EXPECT_EQ(picker.edtSType()->text(), "Network");
        EXPECT_EQ(picker.medIPAddr()->text(), "10.0.0.5");
        EXPECT_EQ(picker.edtTermType()->text(), "WZ-73");
        // Other letters leave the fields as they were.
        picker.edtName()->setText(QStringLiteral("ODD"));
        EXPECT_EQ(picker.edtSType()->text(), "Network");
        EXPECT_EQ(picker.edtTermType()->text(), "WZ-73");
        picker.edtName()->setText(QStringLiteral("NET"));
        picker.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
    });
    ASSERT_TRUE(OpenRegistered(QStringLiteral("TfrmSltSiteData"), nullptr));
    // The pick is the current record of the shared site table, so that is what is read here.
    EXPECT_EQ(db().SiteTable.fieldByName(QStringLiteral("T_NAME")).asString(), "NET");
    EXPECT_TRUE(OpenerRegistered(QStringLiteral("TfrmSiteSet")));
    EXPECT_TRUE(FindSetupForm(QStringLiteral("Kx7SITE.DBF")));
}

TEST_F(SiteFormTest, TheReportDecodesTypeDialModeAndTerminal)
{
    addSite({ { "T_NAME", "MDM" }, { "T_DESC", "Dial up" }, { "T_TYPE", "M" }, { "T_PHONE", "5551234" },
        { "T_DIALMODE", "Y" }, { "T_PREFIX", "9" } });
    addSite({ { "T_NAME", "NOTYPE" }, { "T_TYPE", "" }, { "T_DIALMODE", "N" }, { "T_IPADDR", "10.1.1.1" },
        { "T_PORTNO", "7001" } });
    ScriptedReportServices services;
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("sites.pdf"));
    // Declared before the report made from it, so that it is also destroyed after it.
    DbfQuery query;
    query.select(station.path(QStringLiteral("SYSDATA")), QStringLiteral("Kx7SITE.DBF"), {},
        { QStringLiteral("T_NAME"), QStringLiteral("T_DESC") });
    const ListingReportMaker maker = FindListingReport(QStringLiteral("Kx7SITE.DBF"), false);
    ASSERT_TRUE(maker);
    std::unique_ptr<ReportForm> report(maker.make(query, nullptr));
    ASSERT_TRUE(report->report()->prepare().savePdf(pdf));

    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    const QString page = pages.first();
    EXPECT_TRUE(page.contains(QStringLiteral("Site Code Setting Report")));
    EXPECT_TRUE(page.contains(QStringLiteral("Modem Setting")));
    EXPECT_TRUE(page.contains(QStringLiteral("Network Setting")));
    QMap<QString, QString> lines;
    // A listing line starts with its running number, so the second word is the name, as in "1
    // Local". simplified() turns the column gaps into single blanks, which lets the checks below
    // match neighbouring columns as one text.
    for (const QString &line : page.split(u'\n'))
        for (const char *name : { "Local", "MDM", "NOTYPE" })
            if (line.simplified().section(u' ', 1, 1) == QLatin1String(name))
                lines[QLatin1String(name)] = line.simplified();
    EXPECT_TRUE(lines.value("MDM").contains(QStringLiteral("Modem 5551234 Yes (9) -N/A-")))
        << lines.value("MDM").toStdString();
    EXPECT_TRUE(lines.value("NOTYPE").contains(QStringLiteral("Unknown")));
    EXPECT_TRUE(lines.value("NOTYPE").contains(QStringLiteral("No ()")));
    // The row does have "7001" stored; with a blank type the line still ends in "-N/A-".
    EXPECT_TRUE(lines.value("NOTYPE").endsWith(QStringLiteral("10.1.1.1 -N/A-"))) << "no port";
    EXPECT_TRUE(lines.value("Local").contains(QStringLiteral("Local")));
}

} // namespace
