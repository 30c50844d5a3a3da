// The floor access form driven through its controls on a temporary station
// with a door controller (bus 0 unit 2), a fingerprint controller (unit 4)
// and a lift controller (unit 5): the lift panels the detail page lists, the
// zone chosen by a double click, what Save writes, what Add refuses; the
// download lines for lift and door controllers; the list; both listings read
// back from their PDFs.

#include "DoorStation.h"
#include "ReportTestSupport.h"
#include "ScriptedSender.h"

#include "access/TfrmFlrAccSet.h"
#include "access/TfrmSltFaData.h"
#include "comm/forms/TSendDataForm.h"
#include "dbase/DbfQuery.h"
#include "platform/Clock.h"
#include "report/Report.h"
#include "report/ReportForm.h"
#include "ui/FormRegistry.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

#include <memory>
#include <tuple>

namespace {

using Row = QMap<QString, QString>;

class FloorAccessFormTest : public ::testing::Test
{
protected:
    // Keeps item (1, 4), which the pick list test overwrites. Item (3, 1) is changed here too, but
    // DoorStation saves and restores that one itself.
    FloorAccessFormTest()
        : m_menuRights(CurrentUser().item(1, 4))
    {
        TPortalisDB &db = s.db();
        // After these create and check calls the level table already holds the defaults 000 "No
        // Access" and 001 "Full Access", which the tests count on.
        db.CreateFlrZoneTable(db.FlrZoneTable, QStringLiteral("Kx7FZONE"), true);
        db.CheckFlrZoneTable();
        db.CreateFlrAccTable(db.FlrAccTable, QStringLiteral("Kx7FACC"), true);
        db.CheckFlrAccTable();
        db.FlrZoneTable.close();
        for (const char *zone : { "003", "099" })
            s.putRow(QStringLiteral("Kx7FZONE.DBF"), { { "T_NAME", zone }, { "T_DESC", "Zone" } });
        // DoorStation grants the door right alone; floor access needs another position of the same
        // string, so all 50 are granted.
        CurrentUser().item(3, 1) = QString(50, u'F');
        // LIFT-A2 is added before LIFT-A1 so that a listing in file order would be noticed.
        // LIFT-A3 is door 2 of a lift controller that has only doors 0 and 1, and the last two
        // doors sit on controllers that are no lifts.
        for (const auto &[name, unit, door] : { std::tuple { "LIFT-A2", "5", "1" }, { "LIFT-A1", "5", "0" },
                 { "LIFT-A3", "5", "2" }, { "FRONT", "2", "0" }, { "FP-1", "4", "0" } })
            s.addDoor({ { "T_NAME", name }, { "T_CTRLTAG", unit[0] == '5' ? "LIFT" : "STD" }, { "T_BUSNO", "0" },
                { "T_ADDR", unit }, { "T_DOORNO", door } });
        // The zone list stand-in: shows nothing, puts the zone table on pickZone.
        RegisterItemOpener(QStringLiteral("TfrmSltFzData"), [this](QWidget *, const QString &shown) {
            // Noted before the answer is worked out, so a cancelled pick is recorded as well.
            zonesOffered << shown;
            StationTable &t = s.db().FlrZoneTable;
            if (!t.active())
                s.db().OpenFlrZoneTable();
            t.setIndex(QStringLiteral("I_NAME"));
            // False stands for Cancel, for an empty pickZone or a zone not in the table. On true
            // the zone table is left on the chosen row, where the form finds the pick.
            return !pickZone.isEmpty() && t.findKey(pickZone);
        });
        s.boxes().clear();
    }
    ~FloorAccessFormTest() override
    {
        form.reset();
        RegisterAccessForms();
        CurrentUser().item(1, 4) = m_menuRights;
    }

    // The reference lasts until the next open() or form.reset(); a test that reopens the form must
    // not use the old one.
    TfrmFlrAccSet &open()
    {
        form = std::make_unique<TfrmFlrAccSet>();
        form->show();
        return *form;
    }

    // The detail grid's rows, the cells of each joined by "|".
    QStringList panelRows() const
    {
        QStringList out;
        QTableWidget *g = form->stgFlrAccSet();
        for (int r = 0; r < g->rowCount(); ++r) {
            QStringList cells;
            // A cell without an item becomes an empty string, so each row keeps its full number of
            // columns.
            for (int c = 0; c < g->columnCount(); ++c)
                cells << (g->item(r, c) ? g->item(r, c)->text() : QString());
            out << cells.join(u'|');
        }
        return out;
    }

    void doubleClickRow(int row)
    {
        // The handler takes no row, so the row has to be made current before it is called.
        form->stgFlrAccSet()->setCurrentCell(row, 1);
        form->stgFlrAccSetDblClick();
    }

    // Moves the form's table, brings the grid to the same row and then signals the move, as a
    // user's click would. A failed ASSERT leaves only this helper, not the calling test.
    void showLevel(const QString &name)
    {
        ASSERT_TRUE(form->table().findKey(name)) << name.toStdString();
        form->grid()->followTable();
        emit form->grid()->rowMoved();
    }

    // A level row with every column "000000" but those given.
    void putLevel(Row fields)
    {
        // Two buses of 16 units make 32 columns, from C0000 to C0115. Each holds two zones of
        // three digits, the one for door 0 first.
        for (int bus = 0; bus < 2; ++bus)
            for (int unit = 0; unit < 16; ++unit)
                if (const QString c = TfrmFlrAccSet::ColumnName(bus, unit); !fields.contains(c))
                    fields.insert(c, QStringLiteral("000000"));
        s.db().FlrAccTable.close();
        s.putRow(QStringLiteral("Kx7FACC.DBF"), fields);
    }

    // Declared before the form, so the station is built first and destroyed last.
    DoorStation s;
    std::unique_ptr<TfrmFlrAccSet> form;
    QString pickZone;
    QStringList zonesOffered;

private:
    QString m_menuRights;
};

TEST_F(FloorAccessFormTest, DetailListsLiftPanelsAndSaveWritesTheChosenZone)
{
    TfrmFlrAccSet &f = open();
    EXPECT_EQ(f.windowTitle(), "Floor Accessibility Setting");
    ASSERT_EQ(f.stgFlrAccSet()->columnCount(), 6);
    EXPECT_EQ(f.stgFlrAccSet()->horizontalHeaderItem(5)->text(), "Floor Zone");
    EXPECT_EQ(f.stgFlrAccSet()->columnWidth(1), 130);
    // Full access: zone 1 on both panels; door 2 and the other controllers' doors are no panels.
    showLevel(QStringLiteral("001"));
    // The cells are row number, panel, bus, unit, door and zone.
    EXPECT_EQ(panelRows(), (QStringList { "1|LIFT-A1|0|5|0|1", "2|LIFT-A2|0|5|1|1" }));

    // Browse mode: a double click does nothing.
    pickZone = QStringLiteral("003");
    // pickZone is already set, so the empty zonesOffered proves that the list was not opened, not
    // merely cancelled.
    doubleClickRow(1);
    EXPECT_TRUE(zonesOffered.isEmpty());
    EXPECT_TRUE(s.boxes().boxes().empty());

    f.bbnAdd()->click();
    // 000 and 001 are taken, so the form proposes 002, with zone 0 on both panels.
    EXPECT_EQ(f.medName()->text(), "002");
    EXPECT_EQ(panelRows(), (QStringList { "1|LIFT-A1|0|5|0|0", "2|LIFT-A2|0|5|1|0" }));
    // A default level's zones are not chosen.
    f.medName()->setText(QStringLiteral("001"));
    // The level number typed is checked before the zone list opens, hence a message box and still
    // nothing in zonesOffered.
    doubleClickRow(1);
    ASSERT_EQ(s.boxes().boxes().size(), 1u);
    EXPECT_EQ(s.boxes().boxes()[0].text(), "Can not modify the default setting!\nRecord : (001)");
    EXPECT_TRUE(zonesOffered.isEmpty());
    s.boxes().clear();

    f.medName()->setText(QStringLiteral("2"));
    f.edtDesc()->setText(QStringLiteral("Upper levels"));
    doubleClickRow(1);
    // The list is handed the panel's present zone in three digits, although the grid shows it as
    // 0.
    EXPECT_EQ(zonesOffered, QStringList { "000" });
    EXPECT_EQ(panelRows().value(1), "2|LIFT-A2|0|5|1|3");
    f.bbnAdd()->click();
    EXPECT_TRUE(s.boxes().boxes().empty()) << s.boxes().errors().join(u'|').toStdString();

    const QMap<QString, Row> levels = s.rows(QStringLiteral("Kx7FACC.DBF"));
    // The "2" typed above is stored as "002".
    ASSERT_TRUE(levels.contains(QStringLiteral("002")));
    const Row &two = levels.value(QStringLiteral("002"));
    EXPECT_EQ(two.value("T_DESC"), "Upper levels");
    // The start date follows the clock, while the end date is a fixed text.
    EXPECT_EQ(two.value("T_SDATE"), Clock::current().today().toString(QStringLiteral("yyyy/MM/dd")));
    EXPECT_EQ(two.value("T_EDATE"), "2020/12/31");
    for (int bus = 0; bus < 2; ++bus)
        for (int unit = 0; unit < 16; ++unit) {
            const QString column = TfrmFlrAccSet::ColumnName(bus, unit);
            // The zone was picked for door 1, so it fills the last three digits of C0005: "000" +
            // "003". The other 31 columns stay at zero.
            EXPECT_EQ(two.value(column), column == QLatin1String("C0005") ? "000003" : "000000")
                << column.toStdString();
        }

    // Modify starts from the stored zones and keeps the ones not touched.
    showLevel(QStringLiteral("002"));
    EXPECT_EQ(panelRows().value(1), "2|LIFT-A2|0|5|1|3");
    f.bbnMod()->click();
    pickZone = QStringLiteral("099");
    doubleClickRow(0);
    EXPECT_EQ(zonesOffered.last(), "000");
    f.bbnMod()->click();
    // Only door 0 was changed: "099" replaces the first three digits and the stored "003" stays
    // behind it.
    EXPECT_EQ(s.rows(QStringLiteral("Kx7FACC.DBF")).value(QStringLiteral("002")).value("C0005"), "099003");
}

TEST_F(FloorAccessFormTest, AddRefusesNumbersOutsideTwoToNinetyNineAndDefaultsStay)
{
    TfrmFlrAccSet &f = open();
    const struct
    {
        const char *typed;
        // The order matters: "99" is saved as 099, which is what makes the "099" after it a
        // duplicate.
        const char *error;
    } cases[] = { { "1", "Invalid data entry!" }, { "100", "Invalid data entry!" }, { "", "Invalid blank data entry!" },
        { "99", nullptr }, { "099", "Record already existed!" } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        s.boxes().clear();
        // The first press starts a new level and the second saves it. The pass for "99" expects no
        // box at all, so the refused blank entry before it must have ended the adding.
        f.bbnAdd()->click();
        f.medName()->setText(QLatin1String(c.typed));
        f.bbnAdd()->click();
        // A refusal may come as an error or as the first line of an ordinary box; either counts.
        if (c.error)
            ASSERT_TRUE(s.boxes().errors().contains(QLatin1String(c.error))
                || (!s.boxes().boxes().empty() && s.boxes().boxes()[0].lines.Line1 == QLatin1String(c.error)))
                << s.boxes().boxes().size();
        else
            EXPECT_TRUE(s.boxes().boxes().empty());
    }
    // The map sorts its keys, so the list does not depend on the order of the rows in the file.
    EXPECT_EQ(s.rows(QStringLiteral("Kx7FACC.DBF")).keys(), (QStringList { "000", "001", "099" }));
    for (const char *fixed : { "000", "001" }) {
        showLevel(QLatin1String(fixed));
        s.boxes().clear();
        f.bbnMod()->click();
        f.bbnDel()->click();
        // One box for each button: both are refused outright, with no confirming question in
        // between.
        ASSERT_EQ(s.boxes().boxes().size(), 2u) << fixed;
        EXPECT_EQ(s.boxes().boxes()[1].text(),
            QStringLiteral("Can not delete the default setting!\nRecord : (%1)").arg(fixed));
    }
}

TEST_F(FloorAccessFormTest, LinesGoToReadyLiftControllersWithTheirOwnColumn)
{
    const UploadDescriptor upload = TfrmFlrAccSet::FloorAccessUpload();
    EXPECT_EQ(upload.operation, DownloadOp::SendFloorAccessLevel);
    // Counted from one: right 44 is character 43 of the rights string, which the upload test below
    // takes away.
    EXPECT_EQ(upload.rightIndex, 44);
    const QList<SettingRow> controllers {
        SettingRow { { "T_NAME", "DOOR-A" }, { "T_BUSNO", "0" }, { "T_ADDR", "2" } },
        SettingRow { { "T_NAME", "LIFT-A" }, { "T_BUSNO", "0" }, { "T_ADDR", "5" } },
        SettingRow { { "T_NAME", "LIFT-B" }, { "T_BUSNO", "1" }, { "T_ADDR", "15" } },
    };
    ScriptedSender sender;
    // Pairs of bus and unit. DOOR-A is not among them and so gets no line.
    sender.lifts = { { 0, 5 }, { 1, 15 } };
    // A line is the name filled to 12 characters, then bus, unit, level and both zones in two
    // digits each: 00 05 02 00 03 for LIFT-A. LIFT-B's column splits into "120" and "0X7"; neither
    // fits two digits, so both go out as 00.
    const SettingRow two { { "T_NAME", "002" }, { "C0005", "000003" }, { "C0115", "1200X7" } };
    // Level 100 does not fit the line's two digits, so it yields an error and no lines even though
    // its zones are valid.
    const SettingRow far { { "T_NAME", "100" }, { "C0005", "000003" } };
    const struct
    {
        const SettingRow &row;
        bool deleting;
        QStringList lines;
    } cases[] = {
        { two, false, { "LIFT-A      0005020003", "LIFT-B      0115020000" } },
        { two, true, { "LIFT-A      0005020000", "LIFT-B      0115020000" } },
        { far, false, {} },
    };
    for (const auto &c : cases) {
        const UploadLines out = BuildUploadLines(upload, c.row, c.deleting, controllers, sender);
        EXPECT_EQ(out.lines, c.lines);
        // Errors and lines exclude each other in these cases.
        EXPECT_EQ(out.errors.isEmpty(), !c.lines.isEmpty());
    }
    sender.notReady = { { 0, 5 }, { 1, 15 } };
    EXPECT_FALSE(BuildUploadLines(upload, two, false, controllers, sender).anyReady);
}

TEST_F(FloorAccessFormTest, UploadRefusesLevelHundredAndFindsNoActiveController)
{
    // Written straight to the file, because the form's Add refuses 100.
    putLevel({ { "T_NAME", "100" }, { "T_DESC", "Too far" } });
    putLevel({ { "T_NAME", "003" }, { "T_DESC", "Lobby" } });
    // Only the door controller is ready.
    ScriptedSender sender;
    sender.lifts = { { 0, 5 } };
    sender.notReady = { { 0, 5 } };
    // The dialog gets the scripted sender, so whether a lift is ready is decided by the test and
    // not by a bus.
    TSendDataForm dialog(&sender);
    TfrmFlrAccSet &f = open();
    f.setSendDataForm(&dialog);
    showLevel(QStringLiteral("100"));
    s.boxes().answer(mrYes);
    f.bbnSend()->click();
    // Level 100 is refused for its number, while 003 below passes that check and gets as far as
    // the search for a ready lift.
    EXPECT_EQ(s.boxes().errors(), QStringList { "Invalid data entry!" });
    s.boxes().clear();
    showLevel(QStringLiteral("003"));
    s.boxes().answer(mrYes);
    f.bbnSend()->click();
    EXPECT_EQ(s.boxes().errors(), QStringList { "No active controller!" });
    // The form that was handed the dialog goes before the dialog leaves scope; the one opened
    // below never receives it.
    form.reset();
    QString rights(50, u'F');
    rights[43] = u'0';
    CurrentUser().item(3, 1) = rights;
    EXPECT_FALSE(open().bbnSend()->isEnabled());
}

TEST_F(FloorAccessFormTest, ListPicksALevelForTheCardForms)
{
    putLevel({ { "T_NAME", "004" }, { "T_DESC", "Offices" } });
    putLevel({ { "T_NAME", "006" }, { "T_DESC", "Gym" } });
    for (const QChar right : { u'0', u'1' }) {
        QString menu(50, u'F');
        // Character 1 of the menu rights governs the list's Add button: "0" disables it, while "1"
        // is enough to enable it.
        menu[1] = right;
        CurrentUser().item(1, 4) = menu;
        TfrmSltFaData list;
        list.show();
        EXPECT_EQ(list.windowTitle(), "Floor Accessibility List");
        EXPECT_NE(list.findChild<QLineEdit *>(QStringLiteral("ledSKey")), nullptr);
        EXPECT_EQ(list.bbnAdd()->isEnabled(), right != u'0');
        EXPECT_TRUE(list.findChild<QPushButton *>(QStringLiteral("bbnOK"))->isDefault());
        EXPECT_EQ(list.dbgSelData()->model()->headerData(1, Qt::Horizontal).toString(), "Description");
    }
    ModalSafetyNet net;
    QString shownFirst;
    {
        // Set up before the list is opened, since the call that opens it returns only once the
        // list is closed. The inner block ends this handler before the cancelling one is made.
        auto pick = whenModal<TfrmSltFaData>([&](TfrmSltFaData &list) {
            shownFirst = list.fieldValue(QStringLiteral("T_NAME"));
            list.tblSelData().findKey(QStringLiteral("006"));
            list.accept();
        });
        EXPECT_TRUE(OpenRegisteredFor(QStringLiteral("TfrmSltFaData"), nullptr, QStringLiteral("004")));
    }
    EXPECT_EQ(shownFirst, "004");
    // The pick is handed over through the station's own table, which is left on the chosen row.
    EXPECT_EQ(s.db().FlrAccTable.fieldByName(QStringLiteral("T_NAME")).asString(), "006");
    {
        auto cancel = whenModal<TfrmSltFaData>([](TfrmSltFaData &list) { list.reject(); });
        EXPECT_FALSE(OpenRegistered(QStringLiteral("TfrmSltFaData"), nullptr));
    }
    EXPECT_TRUE(OpenerRegistered(QStringLiteral("TfrmFlrAccSet")));
}

TEST_F(FloorAccessFormTest, DetailReportListsLiftPanelsPerLevelAndSummaryEveryLevel)
{
    putLevel({ { "T_NAME", "002" }, { "T_DESC", "Upper levels" }, { "C0005", "000003" } });
    ScriptedReportServices services;
    QTemporaryDir out;
    DbfQuery query;
    // Sorted by name, so the running numbers in the reports follow the level numbers.
    query.select(s.db().SysDataPath(), QStringLiteral("Kx7FACC.DBF"), {}, { QStringLiteral("T_NAME") });

    // The last argument chooses the listing: false for the summary, true for the detail.
    const ListingReportMaker summary = FindListingReport(QStringLiteral("Kx7FACC.DBF"), false);
    ASSERT_TRUE(summary);
    {
        std::unique_ptr<ReportForm> report(summary.make(query, nullptr));
        const QString path = out.filePath(QStringLiteral("summary.pdf"));
        ASSERT_TRUE(report->report()->exportToPdf(path));
        // Pages are joined by a form feed, which \s also matches, so a page break between two
        // columns does not break the pattern.
        const QString text = pdfPages(path).join(u'\f');
        EXPECT_TRUE(text.contains("Floor Accessibility Summary Report"));
        static const QRegularExpression levels(
            QStringLiteral("1\\s+000\\s+No Access\\s+2\\s+001\\s+Full Access\\s+3\\s+002\\s+Upper levels"));
        EXPECT_TRUE(levels.match(text).hasMatch()) << text.toStdString();
    }

    const ListingReportMaker detail = FindListingReport(QStringLiteral("Kx7FACC.DBF"), true);
    ASSERT_TRUE(detail);
    ASSERT_TRUE(detail.mainTable);
    std::unique_ptr<ReportForm> report(detail.make(query, nullptr));
    // The report options dialog's range: 001 to 002.
    detail.mainTable(report.get())->setFilter([](DbfTable &t) {
        // Names are three digits wide, so comparing text gives number order. This drops 000; no
        // upper limit is needed because 002 is the highest level.
        return t.fieldByName(QStringLiteral("T_NAME")).asString() >= QLatin1String("001");
    });
    const QString path = out.filePath(QStringLiteral("detail.pdf"));
    ASSERT_TRUE(report->report()->exportToPdf(path));
    const QString text = pdfPages(path).join(u'\f');
    EXPECT_TRUE(text.contains("Floor Accessibility Setting Report"));
    for (const char *title : { "Panel Name", "Controller", "Bus No", "Unit No", "Door No", "Floor Zone" })
        EXPECT_TRUE(text.contains(QLatin1String(title))) << title;
    // Level 002 stores "000003", so its panels print 000 and 003. Numbering starts at 1 with level
    // 001, as 000 was filtered out.
    static const QRegularExpression lines(QStringLiteral(
        "1\\s+001\\s+Full "
        "Access\\s+LIFT-A1\\s+LIFT\\s+00\\s+05\\s+00\\s+001\\s+LIFT-A2\\s+LIFT\\s+00\\s+05\\s+01\\s+001\\s+"
        "2\\s+002\\s+Upper "
        "levels\\s+LIFT-A1\\s+LIFT\\s+00\\s+05\\s+00\\s+000\\s+LIFT-A2\\s+LIFT\\s+00\\s+05\\s+01\\s+003"));
    EXPECT_TRUE(lines.match(text).hasMatch()) << text.toStdString();
    // The filtered level, the door beyond the lift's two and the standard controller's door must
    // all be absent.
    EXPECT_FALSE(text.contains("No Access"));
    EXPECT_FALSE(text.contains("LIFT-A3"));
    EXPECT_FALSE(text.contains("FRONT"));
}

} // namespace
