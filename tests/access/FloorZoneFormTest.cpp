// The floor zone form driven through its controls on a temporary station:
// what Add takes and refuses, what Save writes, the fixed rows, the floors
// stepped but never typed; the download lines of a zone for lift and door
// controllers; the floor zone list and the listing read back from its PDF.

#include "DialogTestSupport.h"
#include "ReportTestSupport.h"
#include "ScriptedMessageService.h"
#include "ScriptedSender.h"
#include "WholeStation.h"

#include "access/AccessForms.h"
#include "access/TfrmFlrZoneSet.h"
#include "access/TfrmSltFzData.h"
#include "dbase/DbfQuery.h"
#include "dbase/DbfTable.h"
#include "report/Report.h"
#include "report/ReportForm.h"
#include "store/Globals.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"
#include "ui/TableGrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using Row = QMap<QString, QString>;

// Runs the form without a bus. Tests prepare rows with putZone(), open the form with open(), move
// it with showZone() and check the stored file with rows(), while message boxes are answered and
// recorded by the scripted service.
class FloorZoneFormTest : public ::testing::Test
{
protected:
    // Two entries of the user's rights are saved here, since one test also changes the menu right.
    FloorZoneFormTest()
        : m_rights(CurrentUser().item(3, 1))
        , m_menuRights(CurrentUser().item(1, 4))
    {
        db().CreateFlrZoneTable(db().FlrZoneTable, QStringLiteral("Kx7FZONE"), true);
        db().CheckFlrZoneTable();
        db().CreateControllerTable(db().ControllerTable, QStringLiteral("Kx7CTRLER"), true);
        RegisterAccessForms();
        CurrentUser().item(3, 1) = QString(50, u'F');
        // With this off, a successful save ends without any message box, which the Add test relies
        // on when it expects an empty list.
        Globals().RequestUpload = false;
        boxes().clear();
    }
    ~FloorZoneFormTest() override
    {
        // The form is destroyed while the test's rights are still in force, and before the station
        // it works on.
        form.reset();
        CurrentUser().item(3, 1) = m_rights;
        CurrentUser().item(1, 4) = m_menuRights;
    }

    TPortalisDB &db() { return whole.station().portalisDB(); }
    ScriptedMessageService &boxes() { return whole.messages(); }

    // The returned reference is valid until the next open() or form.reset(). Rows and rights
    // should be set up before this call, as the tests here do.
    TfrmFlrZoneSet &open()
    {
        form = std::make_unique<TfrmFlrZoneSet>();
        form->show();
        return *form;
    }

    // Every row of the zone file by T_NAME, as stored.
    QMap<QString, Row> rows()
    {
        // Reads through a fresh table object instead of the form's, so the result is what reached
        // the file. The map sorts by T_NAME, which lets a test compare keys() with an ordered
        // list; two rows with the same name would collapse into one.
        QMap<QString, Row> out;
        DbfTable t;
        t.open(db().SysDataPath(), QStringLiteral("Kx7FZONE.DBF"));
        for (t.first(); !t.eof(); t.next()) {
            Row row;
            for (int i = 0; i < t.fieldCount(); ++i)
                row.insert(t.fieldDef(i).name.toUpper(), t.field(i).asString());
            out.insert(row.value(QStringLiteral("T_NAME")), row);
        }
        return out;
    }

    // A zone row; ranges not given are "000" to "000".
    void putZone(Row fields)
    {
        // The field number is padded to two digits, so n = 1 gives T_START01 and T_END01. Ranges
        // given by the caller are kept.
        for (int n = 1; n <= 6; ++n)
            for (const char *kind : { "T_START%1", "T_END%1" })
                if (const QString name = QString::fromLatin1(kind).arg(n, 2, 10, QLatin1Char('0'));
                    !fields.contains(name))
                    fields.insert(name, QStringLiteral("000"));
        // The station's table is closed before the file is changed through another table object.
        db().FlrZoneTable.close();
        DbfTable t;
        // Opened with the index definitions, unlike in rows(), because this table writes and the
        // new row must be found by key later.
        t.open(
            db().SysDataPath(), QStringLiteral("Kx7FZONE.DBF"), FindTableDef(QStringLiteral("Kx7FZONE.DBF"))->indexes);
        t.append();
        for (auto it = fields.begin(); it != fields.end(); ++it)
            t.fieldByName(it.key()).setAsString(it.value());
        t.post();
    }

    // Needs an open form. The key search moves the table, the grid then follows it, and the signal
    // makes the form load the row; findKey() alone would leave the controls on the old zone.
    void showZone(const QString &name)
    {
        ASSERT_TRUE(form->table().findKey(name)) << name.toStdString();
        form->grid()->followTable();
        emit form->grid()->rowMoved();
    }

    WholeStation whole;
    // Declared after the station so that it is destroyed first.
    std::unique_ptr<TfrmFlrZoneSet> form;

private:
    QString m_rights;
    QString m_menuRights;
};

TEST_F(FloorZoneFormTest, AddTakesZonesTwoToNinetyNineAndWritesThreeDigitFloors)
{
    struct Case
    {
        const char *typed;
        int from1, to1;
        const char *error; // nullptr: saved
    };
    // The order matters: "02" is refused as a duplicate only because "2" was saved before it, and
    // both stand for "002". The values 1 and 100 lie just outside the accepted range, 2 and 99 on
    // its edges.
    const Case cases[] = {
        { "1", 0, 0, "Invalid data entry!" },
        { "2", 5, 12, nullptr },
        { "99", 0, 96, nullptr },
        { "100", 0, 0, "Invalid data entry!" },
        { "", 0, 0, "Invalid blank data entry!" },
        { "02", 1, 1, "Record already existed!" },
    };
    TfrmFlrZoneSet &f = open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        boxes().clear();
        // This click must start a new record, so the case before, saved or refused, has to have
        // left edit mode. Otherwise the click would try to save again.
        f.bbnAdd()->click();
        EXPECT_EQ(f.medName()->text(), "002") << "a new zone is offered as 002";
        f.medName()->setText(QLatin1String(c.typed));
        f.edtDesc()->setText(QStringLiteral("Zone ") + QLatin1String(c.typed));
        f.speFrom(1)->setValue(c.from1);
        f.speTo(1)->setValue(c.to1);
        f.bbnAdd()->click();
        if (c.error) {
            ASSERT_EQ(boxes().boxes().size(), 1u);
            // Some boxes carry "Error :" on the first line and the text on the second, others have
            // the text on the first. The comparison takes whichever line holds the text.
            EXPECT_EQ(boxes().boxes()[0].lines.Line1 == "Error :" ? boxes().boxes()[0].lines.Line2
                                                                  : boxes().boxes()[0].lines.Line1,
                QString::fromLatin1(c.error));
        } else {
            EXPECT_TRUE(boxes().boxes().empty()) << boxes().errors().join(u'|').toStdString();
        }
    }
    const QMap<QString, Row> zones = rows();
    // Rows 000 and 001 were not added by the test but come from CheckFlrZoneTable(). The refused
    // entries have left no row behind.
    EXPECT_EQ(zones.keys(), (QStringList { "000", "001", "002", "099" }));
    const Row &two = zones.value(QStringLiteral("002"));
    EXPECT_EQ(two.value("T_DESC"), "Zone 2");
    EXPECT_EQ(two.value("T_START01"), "005");
    EXPECT_EQ(two.value("T_END01"), "012");
    // Ranges that were never touched are stored as "000", not as blanks.
    for (int n = 2; n <= 6; ++n) {
        EXPECT_EQ(two.value(QStringLiteral("T_START%1").arg(n, 2, 10, QLatin1Char('0'))), "000") << n;
        EXPECT_EQ(two.value(QStringLiteral("T_END%1").arg(n, 2, 10, QLatin1Char('0'))), "000") << n;
    }
    EXPECT_EQ(zones.value(QStringLiteral("099")).value("T_END01"), "096");
}

TEST_F(FloorZoneFormTest, FixedRowsAreRefusedAndDeleteEndsOnTheFirstRow)
{
    putZone({ { "T_NAME", "005" }, { "T_DESC", "Car park" }, { "T_START01", "001" }, { "T_END01", "003" } });
    TfrmFlrZoneSet &f = open();
    for (const char *fixed : { "000", "001" }) {
        showZone(QLatin1String(fixed));
        boxes().clear();
        f.bbnMod()->click();
        f.bbnDel()->click();
        // One box for each click: a fixed row is refused at once, with no question asked first.
        ASSERT_EQ(boxes().boxes().size(), 2u) << fixed;
        EXPECT_EQ(
            boxes().boxes()[0].text(), QStringLiteral("Can not modify the default setting!\nRecord : (%1)").arg(fixed));
        EXPECT_EQ(
            boxes().boxes()[1].text(), QStringLiteral("Can not delete the default setting!\nRecord : (%1)").arg(fixed));
    }
    // No to the delete question: the zone stays, and the form shows the first row.
    showZone(QStringLiteral("005"));
    // The stored "003" is shown as 3, which proves that the form had loaded zone 005 before the
    // delete.
    EXPECT_EQ(f.speTo(1)->value(), 3);
    boxes().clear();
    boxes().answer(mrNo);
    f.bbnDel()->click();
    EXPECT_TRUE(rows().contains(QStringLiteral("005")));
    EXPECT_EQ(f.medName()->text(), "000");
    // The floors must follow the name back to the first row; a 3 here would be left over from zone
    // 005.
    EXPECT_EQ(f.speTo(1)->value(), 0);
    // Yes: the zone goes.
    showZone(QStringLiteral("005"));
    boxes().answer(mrYes);
    f.bbnDel()->click();
    EXPECT_FALSE(rows().contains(QStringLiteral("005")));
    EXPECT_EQ(f.medName()->text(), "000");
}

TEST_F(FloorZoneFormTest, FloorsAreSteppedNeverTypedAndOnlyWhileEditing)
{
    TfrmFlrZoneSet &f = open();
    // Range 3 stands in for the others, and a new zone starts it at 0.
    QSpinBox *from = f.speFrom(3);
    EXPECT_FALSE(from->isEnabled()) << "browse mode";
    EXPECT_EQ(from->maximum(), 96);
    f.bbnAdd()->click();
    ASSERT_TRUE(from->isEnabled());
    from->setFocus();
    QTest::keyClick(from, Qt::Key_Up);
    QTest::keyClick(from, Qt::Key_Up);
    // Had the typed 7 been taken, or the Backspace after it, the value would no longer be the 2
    // reached by the two steps up.
    QTest::keyClicks(from, QStringLiteral("7"));
    QTest::keyClick(from, Qt::Key_Backspace);
    EXPECT_EQ(from->value(), 2);
    EXPECT_EQ(from->text(), "2");
    QTest::keyClick(from, Qt::Key_Down);
    EXPECT_EQ(from->value(), 1);
    EXPECT_TRUE(boxes().boxes().empty());
    // While a zone is being edited the Close button cancels the edit and leaves the form open.
    f.bbnClose()->click(); // Cancel
    EXPECT_FALSE(from->isEnabled());
}

// Calls BuildUploadLines() directly, with a scripted sender that says which units are lifts and
// which are ready, so neither form nor bus is needed.
TEST_F(FloorZoneFormTest, LinesGoToReadyLiftControllersOnly)
{
    const UploadDescriptor upload = TfrmFlrZoneSet::FloorZoneUpload();
    EXPECT_EQ(upload.operation, DownloadOp::SendFloorZone);
    // The index counts from 1: right 43 is character 42 of the rights string, the one the upload
    // test sets to '0'.
    EXPECT_EQ(upload.rightIndex, 43);
    const QList<SettingRow> controllers {
        SettingRow { { "T_NAME", "DOOR-A" }, { "T_BUSNO", "0" }, { "T_ADDR", "2" } },
        SettingRow { { "T_NAME", "LIFT-A" }, { "T_BUSNO", "0" }, { "T_ADDR", "4" } },
    };
    ScriptedSender sender;
    // The pair is bus and unit, matching LIFT-A's T_BUSNO 0 and T_ADDR 4.
    sender.lifts = { { 0, 4 } };
    // T_START06 holds "00X" on purpose: a value that is not a number must come out as "00" in the
    // line.
    const SettingRow two { { "T_NAME", "002" }, { "T_START01", "005" }, { "T_END01", "012" }, { "T_START02", "020" },
        { "T_END02", "025" }, { "T_START03", "000" }, { "T_END03", "000" }, { "T_START04", "000" },
        { "T_END04", "000" }, { "T_START05", "000" }, { "T_END05", "000" }, { "T_START06", "00X" },
        { "T_END06", "000" } };
    SettingRow full { { "T_NAME", "001" } };
    for (int n = 1; n <= 6; ++n) {
        full.set(QStringLiteral("T_START%1").arg(n, 2, 10, QLatin1Char('0')), QStringLiteral("001"));
        full.set(QStringLiteral("T_END%1").arg(n, 2, 10, QLatin1Char('0')), QStringLiteral("096"));
    }
    struct Case
    {
        const SettingRow &row;
        bool deleting;
        QString line;
    };
    // The first 16 characters are the name padded to 12, then bus "00" and unit "04". The record
    // has 26: the zone and six pairs of two-digit floors. Zone 002 gives "02", "0512", "2025" and
    // 16 zeros for the four empty ranges. Deleting keeps the zone number and sends 24 zeros.
    const Case cases[] = {
        { two, false, QStringLiteral("LIFT-A      0004") + "0205122025" + QString(16, u'0') },
        { full, false, QStringLiteral("LIFT-A      0004") + "01" + QStringLiteral("0196").repeated(6) },
        { two, true, QStringLiteral("LIFT-A      0004") + "02" + QString(24, u'0') },
    };
    for (const Case &c : cases) {
        const UploadLines out = BuildUploadLines(upload, c.row, c.deleting, controllers, sender);
        // Two controllers go in and one line comes out, since DOOR-A is not among the sender's
        // lifts.
        EXPECT_EQ(out.lines, QStringList { c.line });
        EXPECT_EQ(out.lines.value(0).size(), 16 + 26);
        EXPECT_TRUE(out.errors.isEmpty());
    }
    // With only the door controller ready, no target at all.
    sender.notReady = { { 0, 4 } };
    const UploadLines none = BuildUploadLines(upload, two, false, controllers, sender);
    EXPECT_TRUE(none.lines.isEmpty());
    EXPECT_FALSE(none.anyReady);
}

TEST_F(FloorZoneFormTest, UploadRefusesZoneHundredAndFindsNoActiveController)
{
    // The row is written straight to the file, as the form itself refuses 100 on Add.
    putZone({ { "T_NAME", "100" }, { "T_DESC", "Too far" } });
    putZone({ { "T_NAME", "003" }, { "T_DESC", "Lobby" } });
    TfrmFlrZoneSet &f = open();
    // Nothing in the station's communication object is ready.
    showZone(QStringLiteral("100"));
    boxes().answer(mrYes);
    f.bbnSend()->click();
    // No controller is ready for this zone either, so getting the data error shows that the number
    // is checked before the controllers are.
    EXPECT_EQ(boxes().errors(), QStringList { "Invalid data entry!" });
    boxes().clear();
    showZone(QStringLiteral("003"));
    boxes().answer(mrYes);
    f.bbnSend()->click();
    EXPECT_EQ(boxes().errors(), QStringList { "No active controller!" });
    // Without the upload right the button is off.
    form.reset();
    // The form is opened again after the change, and everything but the upload right stays
    // granted.
    QString rights(50, u'F');
    rights[42] = u'0';
    CurrentUser().item(3, 1) = rights;
    EXPECT_FALSE(open().bbnSend()->isEnabled());
}

TEST_F(FloorZoneFormTest, ListShowsRangesAndAddNewFollowsTheMenuRight)
{
    putZone({ { "T_NAME", "004" }, { "T_DESC", "Offices" }, { "T_START01", "010" }, { "T_END01", "020" } });
    for (const QChar right : { u'0', u'1' }) {
        // Only the first character of the menu rights differs between the two rounds, so it alone
        // decides whether Add New is enabled.
        QString menu(50, u'F');
        menu[0] = right;
        CurrentUser().item(1, 4) = menu;
        TfrmSltFzData list;
        // The start value and the match are set before show(), so that the list comes up on zone
        // 004 and the fieldValue() checks below read that row.
        list.StartValue = QStringLiteral("004");
        list.StartMatch = TfrmSelData::Match::Exact;
        list.show();
        EXPECT_EQ(list.windowTitle(), "Floor Zone List");
        ASSERT_NE(list.findChild<QLineEdit *>(QStringLiteral("edtSKey")), nullptr);
        EXPECT_EQ(list.bbnAdd()->isEnabled(), right != u'0');
        EXPECT_EQ(list.fieldValue(QStringLiteral("T_NAME")), "004");
        // RANGE1 is made from T_START01 and T_END01, joined by " - ".
        EXPECT_EQ(list.fieldValue(QStringLiteral("RANGE1")), "010 - 020");
        EXPECT_EQ(list.fieldValue(QStringLiteral("RANGE2")), "000 - 000");
        const QAbstractItemModel *model = list.dbgSelData()->model();
        ASSERT_EQ(model->columnCount(), 8);
        EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Fz No");
        EXPECT_EQ(model->headerData(7, Qt::Horizontal).toString(), "Range Set #6");
    }
}

TEST_F(FloorZoneFormTest, TheListOpensOnAZoneAndLeavesTheTableOnThePick)
{
    putZone({ { "T_NAME", "004" }, { "T_DESC", "Offices" } });
    putZone({ { "T_NAME", "006" }, { "T_DESC", "Gym" } });
    ModalSafetyNet net;
    QString shownFirst;
    {
        // The zone shown first is only noted in the handler and compared after the list has
        // closed. The handler then moves the list's table to 006 and accepts, so the pick differs
        // from the start value.
        auto pick = whenModal<TfrmSltFzData>([&](TfrmSltFzData &list) {
            shownFirst = list.fieldValue(QStringLiteral("T_NAME"));
            list.tblSelData().findKey(QStringLiteral("006"));
            list.accept();
        });
        EXPECT_TRUE(OpenRegisteredFor(QStringLiteral("TfrmSltFzData"), nullptr, QStringLiteral("004")));
    }
    EXPECT_EQ(shownFirst, "004");
    // The caller gets the pick from the position of the station's own zone table; the return value
    // only tells accepting from cancelling.
    EXPECT_EQ(db().FlrZoneTable.fieldByName(QStringLiteral("T_NAME")).asString(), "006");
    {
        auto cancel = whenModal<TfrmSltFzData>([](TfrmSltFzData &list) { list.reject(); });
        EXPECT_FALSE(OpenRegisteredFor(QStringLiteral("TfrmSltFzData"), nullptr, QStringLiteral("006")));
    }
}

TEST_F(FloorZoneFormTest, ListingPrintsEveryRangePair)
{
    putZone({ { "T_NAME", "007" }, { "T_DESC", "Roof" }, { "T_START01", "090" }, { "T_END01", "096" },
        { "T_START06", "011" }, { "T_END06", "012" } });
    // The station's table is closed before the query reads the same file.
    db().FlrZoneTable.close();
    ScriptedReportServices services;
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("zones.pdf"));
    DbfQuery query;
    query.select(db().SysDataPath(), QStringLiteral("Kx7FZONE.DBF"), {}, { QStringLiteral("T_NAME") });
    const ListingReportMaker maker = FindListingReport(QStringLiteral("Kx7FZONE.DBF"), false);
    // The lookup result is tested before use, since make is called on it next.
    ASSERT_TRUE(maker);
    std::unique_ptr<ReportForm> report(maker.make(query, nullptr));
    ASSERT_TRUE(report->report()->exportToPdf(path));
    // The pages are joined into one string, so the checks do not depend on where a page ends.
    const QString text = pdfPages(path).join(u'\f');
    EXPECT_TRUE(text.contains("Floor Zone Setting Report"));
    for (int n = 1; n <= 6; ++n)
        EXPECT_TRUE(text.contains(QStringLiteral("Range Set #%1").arg(n))) << n;
    // After the first range, 090 to 096, the eight "000" are the start and end of ranges 2 to 5,
    // and 011 and 012 are range 6. A pair that was left out or swapped would break the match.
    static const QRegularExpression roof(QStringLiteral("007\\s+Roof\\s+090\\s+096(\\s+000){8}\\s+011\\s+012"));
    EXPECT_TRUE(roof.match(text).hasMatch()) << text.toStdString();
    // This text is not in the row the test wrote, so it shows that the rows made by
    // CheckFlrZoneTable() are printed too.
    EXPECT_TRUE(text.contains("Full Access"));
}

} // namespace
