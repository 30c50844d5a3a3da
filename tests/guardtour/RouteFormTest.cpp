// The guard tour route form offscreen on a temporary station: the
// controller picked when adding, the station lists and their operations,
// the stations stored with their door numbers, a renamed door refused, the
// route's upload to its own controller, the listing printed to PDF; and the
// guard tour pickers (search and Add New).

#include "GuardTourStation.h"
#include "HangBound.h"
#include "ReportTestSupport.h"
#include "ScriptedSender.h"

#include "comm/download/SendDataEngine.h"
#include "comm/forms/TSendDataForm.h"
#include "dbase/DbfQuery.h"
#include "guardtour/TfrmGTRouteSet.h"
#include "guardtour/TfrmGTTimeSet.h"
#include "guardtour/TfrmSltGTRtData.h"
#include "guardtour/TfrmSltGTShData.h"
#include "guardtour/TfrmSltGTTsData.h"
#include "report/Report.h"
#include "report/ReportForm.h"
#include "ui/FormRegistry.h"
#include "ui/TViewResultStringForm.h"
#include "ui/TableGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Drives the real route form by its buttons on a temporary station. A test calls open() first,
// since the other helpers use the form it creates. Message boxes are not shown but collected by
// the station's scripted message service, where the tests read them and queue answers beforehand.
class GTRouteFormTest : public ::testing::Test
{
protected:
    TfrmGTRouteSet &open()
    {
        form = std::make_unique<TfrmGTRouteSet>();
        form->show();
        // A plain expectation, because a fatal one can't be used in a function that returns a
        // value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get(), kHangBoundMs));
        return *form;
    }
    void addOn(const char *controller)
    {
        form->bbnAdd()->click();
        s.pickController = QLatin1String(controller);
        form->bbnCtlTag()->click();
    }
    // Finds the button by its object name; an unknown name gives a null pointer.
    QToolButton *button(const char *name) const { return form->findChild<QToolButton *>(QLatin1String(name)); }
    QString panel(const char *name) const { return form->findChild<QLabel *>(QLatin1String(name))->text(); }
    static QStringList entries(const QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // Makes the selection exactly these names: entries not named are deselected, names not in the
    // list are ignored, and an empty list selects nothing.
    static void choose(QListWidget *list, const QStringList &names)
    {
        list->clearSelection();
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setSelected(names.contains(list->item(i)->text()));
    }
    // Joins the two lines of each box, so that a test checks the text and the number of boxes in
    // one comparison.
    QStringList shown()
    {
        QStringList out;
        for (const auto &box : s.whole.messages().boxes())
            out << box.lines.Line1 + QStringLiteral(" / ") + box.lines.Line2;
        return out;
    }
    // A route of CTRL-B with the three doors, saved through the form.
    void saveRoute(const char *tag)
    {
        addOn("CTRL-B");
        form->medName()->setText(QLatin1String(tag));
        form->edtDesc()->setText(QStringLiteral("Round"));
        button("spbIncAll")->click();
        // The same button that began the adding now saves.
        form->bbnAdd()->click();
    }

    // Declared before the form, so that it is destroyed after it and the form never outlives its
    // tables.
    GuardTourStation s;
    std::unique_ptr<TfrmGTRouteSet> form;
};

TEST_F(GTRouteFormTest, AddingNeedsAControllerAndStoresTheDoorNumbers)
{
    open();
    // A blank tag is refused with the plain data entry message.
    form->bbnAdd()->click();
    form->medName()->setText(QString());
    form->bbnAdd()->click();
    EXPECT_EQ(s.boxes().errors(), QStringList { "Invalid data entry!" });
    // The boxes pile up until cleared, and the next check expects exactly one.
    s.boxes().clear();

    // The refused save ended the adding, so this click begins a new one.
    form->bbnAdd()->click();
    EXPECT_TRUE(form->bbnCtlTag()->isEnabled());
    form->medName()->setText(QStringLiteral("005"));
    form->bbnAdd()->click(); // Save without a controller
    EXPECT_EQ(s.boxes().errors(), QStringList { "Invalid data entry!" });
    EXPECT_FALSE(s.rows(QStringLiteral("Kx7GTROUTE.DBF")).contains(QStringLiteral("005")));
    EXPECT_FALSE(form->bbnCtlTag()->isEnabled()) << "only while adding";

    // A fingerprint controller is refused and changes nothing.
    s.boxes().clear();
    addOn("FP");
    EXPECT_EQ(s.boxes().errors(), QStringList { "Invalid data entry!" });
    EXPECT_EQ(panel("pnlUnitNo"), "0");
    // Ends the unfinished adding; otherwise the first click of the next addOn would be taken as a
    // save.
    form->bbnClose()->click();

    s.boxes().clear();
    addOn("CTRL-B");
    EXPECT_EQ(form->edtCtlTag()->text(), "CTRL-B");
    EXPECT_EQ(panel("pnlBusNo"), "0");
    EXPECT_EQ(panel("pnlUnitNo"), "3");
    EXPECT_EQ(entries(form->lsbDoor()), QStringList({ "B-0", "B-5", "B-31" }));
    EXPECT_EQ(panel("pnlTotDoor"), "3");
    // Typed as "5" but stored under "005", the key looked up below.
    form->medName()->setText(QStringLiteral("5"));
    button("spbIncAll")->click();
    EXPECT_EQ(panel("pnlTotDoorSel"), "3");
    form->bbnAdd()->click(); // Save
    // No upload question is asked either, because the station fixture turns RequestUpload off.
    EXPECT_TRUE(s.boxes().boxes().empty()) << shown().join(u'|').toStdString();
    const auto row = s.rows(QStringLiteral("Kx7GTROUTE.DBF")).value(QStringLiteral("005"));
    EXPECT_EQ(row.value("T_CTLTAG"), "CTRL-B");
    EXPECT_EQ(row.value("T_BUSNO"), "0");
    EXPECT_EQ(row.value("T_UNITNO"), "3");
    // Two digits each of bus and unit, then the tag: 00, 03 and 005.
    EXPECT_EQ(row.value("T_FIELD"), "0003005");
    EXPECT_EQ(row.value("T_COUNT").trimmed(), "3");
    // Four door numbers read as one text: 00, 05, 31, and 00 for the unused fourth. As door 0 is
    // stored as "00" too, the empty T_DRNAME04 below is what marks the station as unused.
    EXPECT_EQ(
        row.value("T_DRNO01") + row.value("T_DRNO02") + row.value("T_DRNO03") + row.value("T_DRNO04"), "00053100");
    EXPECT_EQ(row.value("T_DRNAME03"), "B-31");
    EXPECT_EQ(row.value("T_DRNAME04"), "");
    EXPECT_FALSE(form->bbnCtlTag()->isEnabled());

    // Sent to its own controller: stations "01", "06", "32" and 29 empty ones.
    ScriptedSender sender;
    TSendDataForm dialog(&sender);
    // The upload now goes to the scripted sender, which records the lines instead of using the
    // station's bus.
    form->setSendDataForm(&dialog);
    ASSERT_TRUE(form->table().findKey(QStringLiteral("005")));
    // findKey only moves the table; the signal makes the form load that row, as a click in the
    // grid would.
    emit form->grid()->rowMoved();
    EXPECT_EQ(entries(form->lsbDoorSel()), QStringList({ "B-0", "B-5", "B-31" }));
    ModalSafetyNet net;
    // Set up before the click on Send, as that click does not return until the modal result window
    // is closed.
    auto results = whenModal<TViewResultStringForm>([](TViewResultStringForm &view) { view.accept(); });
    s.boxes().answer(mrYes);
    form->bbnSend()->click();
    EXPECT_EQ(dialog.engine().OperationCode, DownloadOp::SendGTRoute);
    // The stored numbers go out one higher: 00, 05 and 31 are sent as 01, 06 and 32.
    EXPECT_EQ(sender.sent, QStringList { "0/3 E7:005010632" + QString(58, u'0') }) << "its own controller only";
}

TEST_F(GTRouteFormTest, IncludeExcludeAndTheirRefusals)
{
    open();
    addOn("CTRL-B");
    QListWidget *existing = form->lsbDoor();
    QListWidget *selected = form->lsbDoorSel();

    choose(existing, {});
    button("spbInc")->click();
    EXPECT_EQ(s.boxes().errors(), QStringList { "No item selected!" });

    s.boxes().clear();
    choose(existing, { "B-5" });
    button("spbInc")->click();
    choose(existing, { "B-0", "B-5" });
    button("spbInc")->click();
    // The order is that of including, not of the existing list: "B-5" came first. The refused
    // duplicate in the second round did not keep "B-0" out.
    EXPECT_EQ(entries(selected), QStringList({ "B-5", "B-0" }));
    EXPECT_EQ(shown(), QStringList { "Record already existed! / Record : (B-5)" });
    EXPECT_EQ(panel("pnlTotDoorSel"), "2");

    // At 32 nothing more is taken.
    s.boxes().clear();
    selected->clear();
    // Filled directly, since the controller has only three doors to include.
    for (int i = 1; i <= 32; ++i)
        selected->addItem(QStringLiteral("X-%1").arg(i));
    // "B-31" is not among the 32 names, so only the limit can refuse it.
    choose(existing, { "B-31" });
    button("spbInc")->click();
    EXPECT_EQ(shown(), QStringList { "Maximum record limit exceeded! / Total: 32" });
    EXPECT_EQ(selected->count(), 32);

    // Exclude: the chosen ones go; Exclude All hands names of another controller back.
    s.boxes().clear();
    selected->clear();
    // "A-1" is a door of CTRL-A and therefore missing from the existing list of CTRL-B.
    selected->addItems({ "B-0", "A-1", "B-5" });
    choose(selected, { "B-0" });
    button("spbExc")->click();
    EXPECT_EQ(entries(selected), QStringList({ "A-1", "B-5" }));
    button("spbExcAll")->click();
    EXPECT_EQ(selected->count(), 0);
    // "B-5" was still in the existing list and is not added twice; only "A-1" is new and goes to
    // the end.
    EXPECT_EQ(entries(existing), QStringList({ "B-0", "B-5", "B-31", "A-1" }));
    EXPECT_EQ(panel("pnlTotDoorSel"), "0");
    EXPECT_FALSE(button("spbExcAll")->isEnabled()) << "nothing left to exclude";
}

TEST_F(GTRouteFormTest, ARenamedDoorIsRefusedAtSave)
{
    open();
    saveRoute("007");
    ASSERT_TRUE(s.rows(QStringLiteral("Kx7GTROUTE.DBF")).contains(QStringLiteral("007")));
    {
        // A table object of its own, in its own scope, so that it is gone again before the form
        // looks up the doors.
        DbfTable doors;
        // Opened with its indexes, as the search by name needs I_NAME.
        doors.open(s.db().SysDataPath(), QStringLiteral("Kx7DOOR.DBF"), FindTableDef("Kx7DOOR.DBF")->indexes);
        doors.setIndex(QStringLiteral("I_NAME"));
        ASSERT_TRUE(doors.findKey(QStringLiteral("B-5")));
        doors.edit();
        doors.fieldByName(QStringLiteral("T_NAME")).setAsString(QStringLiteral("B-FIVE"));
        doors.post();
    }
    ASSERT_TRUE(form->table().findKey(QStringLiteral("007")));
    emit form->grid()->rowMoved();
    // Drops what saving the route may have left, so that only the refusal is compared.
    s.boxes().clear();
    form->bbnMod()->click();
    form->edtDesc()->setText(QStringLiteral("Changed"));
    form->bbnMod()->click(); // Save
    // The form still lists the door by the name stored in the route, and the door table no longer
    // has it.
    EXPECT_EQ(shown(), QStringList { "Error : / No record found! (B-5)" });
    const auto row = s.rows(QStringLiteral("Kx7GTROUTE.DBF")).value(QStringLiteral("007"));
    EXPECT_EQ(row.value("T_DESC"), "Round") << "nothing stored";
    EXPECT_EQ(row.value("T_DRNO02"), "05");
}

TEST_F(GTRouteFormTest, TheListingPrintsStations)
{
    open();
    saveRoute("009");
    // The form goes and the station's route table is closed before the query opens the same file
    // for itself.
    form.reset();
    ScriptedReportServices services;
    s.db().GTRouteTable.close();
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("listing.pdf"));
    DbfQuery query;
    query.select(s.db().SysDataPath(), QStringLiteral("Kx7GTROUTE.DBF"), {}, { QStringLiteral("T_NAME") });
    const ListingReportMaker maker = FindListingReport(QStringLiteral("Kx7GTROUTE.DBF"), false);
    // Fatal, because an empty maker can't be called on the next line.
    ASSERT_TRUE(maker);
    std::unique_ptr<ReportForm> report(maker.make(query, nullptr));
    ASSERT_TRUE(report->report()->exportToPdf(path));
    const QString text = pdfPages(path).join(u'\f');
    // "Station #32" is expected though the saved route has three stations: the headings run to the
    // last possible one.
    for (const char *expected :
        { "Guard Tour Route Set Setting", "Station #1", "Station #32", "CTRL-B", "B-31", "31:", "-N/A-" })
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
    // The fixed route "000" has no controller, bus or unit.
    static const QRegularExpression fixedRow(QStringLiteral("000\\s+\\S.*\\s-\\s+-\\s+-"));
    // Three dashes in a row, one each for the controller, the bus and the unit.
    EXPECT_TRUE(fixedRow.match(text).hasMatch()) << text.toStdString();
}

TEST_F(GTRouteFormTest, PickersSearchAndAddNewByTheirRight)
{
    for (const char *tag : { "010", "020", "100" })
        s.putRow(
            QStringLiteral("Kx7GTTIMER.DBF"), { { "T_NAME", tag }, { "T_START01", "0800" }, { "T_END01", "0810" } });
    {
        TfrmSltGTTsData picker;
        picker.show();
        QLineEdit *search = picker.findChild<QLineEdit *>(QStringLiteral("edtSKey"));
        ASSERT_NE(search, nullptr);
        QTest::keyClicks(search, QStringLiteral("05"));
        // Tags are compared as text: "010" and "020" sort before "05", and "100" is the first
        // after it. Compared as numbers, 5 would have found "010".
        EXPECT_EQ(picker.fieldValue(QStringLiteral("T_NAME")), "100") << "the nearest tag at or after";
        // Without this the next keys would be added to the old ones and search for "0501".
        search->clear();
        QTest::keyClicks(search, QStringLiteral("01"));
        EXPECT_EQ(picker.fieldValue(QStringLiteral("T_NAME")), "010");
        // Not a stored field: it is put together from T_START01 "0800" and T_END01 "0810".
        EXPECT_EQ(picker.fieldValue(QStringLiteral("INTERVAL1")), "08:00 - 08:10");
    }
    const struct
    {
        QChar digit;
        // Digits "1" and "F" enable the button, while "0" and a small "a" do not.
        bool enabled;
    } digits[] = { { u'0', false }, { u'1', true }, { u'F', true }, { u'a', false } };
    for (const auto &d : digits) {
        SCOPED_TRACE(QString(d.digit).toStdString());
        // Only the first three places carry the digit, the rest stay "0", so a picker that read a
        // later place would fail for "1" and "F". The pickers are created after this, once the
        // right is in place. The station fixture restores the right at the end.
        CurrentUser().item(4, 3) = QString(3, d.digit).leftJustified(50, u'0');
        TfrmSltGTTsData timeSets;
        TfrmSltGTRtData routes;
        TfrmSltGTShData shifts;
        for (TfrmSelData *picker : std::initializer_list<TfrmSelData *> { &timeSets, &routes, &shifts }) {
            picker->show();
            EXPECT_EQ(picker->bbnAdd()->isEnabled(), d.enabled) << picker->objectName().toStdString();
        }
    }

    // Add New opens the time set form; a table it found closed is closed again.
    CurrentUser().item(4, 3) = QString(50, u'1');
    // Closed beforehand, so that the check at the end can tell whether the earlier state came
    // back.
    s.db().GTTimerTable.close();
    ModalSafetyNet net;
    bool opened = false;
    auto setup = whenModal<TfrmGTTimeSet>([&](TfrmGTTimeSet &f) {
        opened = true;
        // Closes the form at once; the click on Add New returns only after that.
        f.reject();
    });
    TfrmSltGTTsData picker;
    picker.show();
    picker.bbnAdd()->click();
    EXPECT_TRUE(opened);
    // The picker still exists here, so the closing does not depend on its destruction.
    EXPECT_FALSE(s.db().GTTimerTable.active());
}

} // namespace
