// The reindex dialog: its repairs of sites, doors, card users and fingerprint
// rows, the gauge running to 32, the card views open afterwards, and the
// dialog closing by itself after a table error; the start-up validation
// showing it.

#include "HangBound.h"
#include "ScriptedMessageService.h"
#include "TableFileHeader.h"
#include "TempStation.h"
#include "store/TPortalisDB.h"
#include "ui/TReindexDBForm.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using Fields = std::map<QString, QString>;

// Gives each test its own station folder and a data module with closed tables. Tests fill tables
// with addRows, run the dialog through runDialog and read the files back with rowsOf.
class ReindexDBFormTest : public ::testing::Test
{
protected:
    ReindexDBFormTest()
        : db(station.path(QStringLiteral("SYSDATA")), station.folder())
    {
        // A station as the start-up validation leaves it, every table closed.
        db.ValidateDataFiles();
        db.CloseDatabaseFiles(false);
        // Drops what the preparation may have shown, so a test sees only the boxes of its own run.
        boxes.clear();
    }

    // Fields not named in a row are left as the append made them, which is how the tests get
    // incomplete rows. The table is closed again at the end because the reindex needs to open
    // files exclusively.
    void addRows(StationTable &table, const std::vector<Fields> &rows)
    {
        table.open();
        for (const Fields &row : rows) {
            table.append();
            for (const auto &[field, value] : row)
                table.fieldByName(field).setAsString(value);
            table.post();
        }
        table.close();
    }

    // Every row of a table file in file order, each as the fields asked for.
    std::vector<Fields> rowsOf(StationTable &table, const QStringList &fields)
    {
        // Reads through a separate read-only table object, so the result comes from the file and
        // not from the state of the data module's own table.
        DbfTable t;
        t.open(table.fileFolder(), table.fileName(), {}, DbfTable::ReadOnly);
        std::vector<Fields> out;
        for (t.first(); !t.eof(); t.next()) {
            Fields row;
            for (const QString &f : fields)
                row[f] = t.fieldByName(f).asString();
            out.push_back(row);
        }
        return out;
    }

    // Shows the dialog modally as its callers do. A dialog that does not
    // close by itself fails the test instead of hanging it.
    int runDialog(TReindexDBForm &form)
    {
        bool hung = false;
        // The form is the timer's context, so the callback is dropped if the form is destroyed
        // first. The result -1 is neither Accepted nor Rejected, so a forced close also fails the
        // caller's check of the result.
        QTimer::singleShot(kHangBoundMs, &form, [&] {
            hung = true;
            form.done(-1);
        });
        const int result = form.exec();
        EXPECT_FALSE(hung) << "the dialog did not close by itself";
        return result;
    }

    // The order of these members matters: the data module is built from the station's paths, and
    // the message service must exist before the constructor body runs the validation. Destruction
    // goes the other way, data module first.
    TempStation station;
    ScriptedMessageService boxes;
    TPortalisDB db;
};

} // namespace

TEST_F(ReindexDBFormTest, RepairsTheTablesAndRunsAllThirtyTwoSteps)
{
    // Every site gets all connection fields filled, whatever its type, so that each field the
    // repair clears can be seen to change.
    addRows(db.SiteTable,
        {
            { { "T_NAME", "LAN" }, { "T_TYPE", "N" }, { "T_PHONE", "5550101" }, { "T_DIALMODE", "T" },
                { "T_PREFIX", "0" }, { "T_IPADDR", "10.0.0.5" }, { "T_REMOTE", "A" } },
            { { "T_NAME", "MODEM" }, { "T_TYPE", "M" }, { "T_PHONE", "5550102" }, { "T_DIALMODE", "T" },
                { "T_PREFIX", "0" }, { "T_IPADDR", "10.0.0.6" }, { "T_REMOTE", "A" } },
            { { "T_NAME", "OTHER" }, { "T_TYPE", "A" }, { "T_PHONE", "5550103" }, { "T_DIALMODE", "T" },
                { "T_PREFIX", "0" }, { "T_IPADDR", "10.0.0.7" }, { "T_REMOTE", "A" } },
        });
    addRows(db.DoorTable,
        {
            { { "T_NAME", "Front" }, { "T_BUSNO", "00" }, { "T_ADDR", "01" }, { "T_FIELD", "000101" } },
            { { "T_NAME", "NoAddr" }, { "T_BUSNO", "00" }, { "T_FIELD", "000102" } },
            { { "T_NAME", "NoBus" }, { "T_ADDR", "03" }, { "T_FIELD", "000103" } },
        });
    const Fields complete { { "T_SDATE", "2024/01/01" }, { "T_EDATE", "2030/12/31" }, { "T_ACTIVE", "Y" } };
    // Starts from a complete row and lets the extra fields override it, so an empty value takes
    // one required field away: card 3 loses its end date and card 4 its active flag.
    auto card = [&](const char *number, Fields extra) {
        Fields row = complete;
        row["T_CARDNO"] = QLatin1String(number);
        for (const auto &[field, value] : extra)
            row[field] = value;
        return row;
    };
    addRows(db.UserTable,
        {
            card("0000000001", {}), // blank card type
            card("0000000002", { { "T_CARDTYPE", "0" } }),
            card("0000000003", { { "T_CARDTYPE", "0" }, { "T_EDATE", "" } }),
            card("0000000004", { { "T_CARDTYPE", "0" }, { "T_ACTIVE", "" } }),
        });
    // The first row carries nonzero cells for a card that stays, to show that the reindex resets
    // them and does not keep old values. Card 2 has no row here on purpose.
    addRows(db.FingerIDTable,
        {
            { { "T_CARDNO", "0000000001" }, { "F0000", "00012" }, { "T0003", "00420017" }, { "E0115", "0201" },
                { "R0100", "11" } },
            { { "T_CARDNO", "0000000003" }, { "F0000", "00013" } }, // its card goes at step 18
            { { "T_CARDNO", "0000000099" }, { "F0000", "00014" } }, // no such card
        });

    TReindexDBForm form(db, nullptr, 0);
    EXPECT_EQ(runDialog(form), QDialog::Accepted);

    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.Gauge1()->maximum(), 32);
    EXPECT_EQ(form.Gauge1()->value(), 32);
    EXPECT_EQ(form.BottomMsg()->text(), "Floor Accessibility Setting");
    EXPECT_EQ(form.TopMsg()->text(), "Reindexing ... in progress");
    EXPECT_EQ(form.windowTitle(), "Portalis");
    EXPECT_EQ(form.findChild<QProgressBar *>("Gauge1"), form.Gauge1());
    EXPECT_EQ(form.findChild<QTimer *>("Timer1"), form.Timer1());
    // Steps are numbered from 1, so step 12 here is the same step at which a held door file stops
    // the run in the next test.
    EXPECT_EQ(TReindexDBForm::stepCaption(12), "Door Setting");
    EXPECT_TRUE(db.CardDispTable.isOpen());
    EXPECT_TRUE(db.CardDBTable.isOpen());

    // Sites: each type keeps only the connection fields that belong to it.
    const QStringList siteFields { "T_NAME", "T_PHONE", "T_DIALMODE", "T_PREFIX", "T_IPADDR", "T_REMOTE" };
    const std::vector<Fields> sites {
        { { "T_NAME", "Local" }, { "T_PHONE", "" }, { "T_DIALMODE", "N" }, { "T_PREFIX", "" },
            { "T_IPADDR", "0.0.0.0" }, { "T_REMOTE", "" } },
        { { "T_NAME", "LAN" }, { "T_PHONE", "" }, { "T_DIALMODE", "N" }, { "T_PREFIX", "" }, { "T_IPADDR", "10.0.0.5" },
            { "T_REMOTE", "A" } },
        { { "T_NAME", "MODEM" }, { "T_PHONE", "5550102" }, { "T_DIALMODE", "T" }, { "T_PREFIX", "0" },
            { "T_IPADDR", "0.0.0.0" }, { "T_REMOTE", "" } },
        { { "T_NAME", "OTHER" }, { "T_PHONE", "5550103" }, { "T_DIALMODE", "T" }, { "T_PREFIX", "0" },
            { "T_IPADDR", "10.0.0.7" }, { "T_REMOTE", "A" } },
    };
    EXPECT_EQ(rowsOf(db.SiteTable, siteFields), sites);

    // Doors: only the one with a controller address, and the file packed.
    EXPECT_EQ(rowsOf(db.DoorTable, { "T_NAME" }), (std::vector<Fields> { { { "T_NAME", "Front" } } }));
    // Deleting a dBASE row only marks it, and the pack is what removes it, so the count in the
    // file is checked besides the rows read.
    EXPECT_EQ(rowsInFile(station.path("SYSDATA/Kx7DOOR.DBF")), 1u);

    // Card users: the blank card type becomes "1"; incomplete rows are gone.
    EXPECT_EQ(rowsOf(db.UserTable, { "T_CARDNO", "T_CARDTYPE" }),
        (std::vector<Fields> { { { "T_CARDNO", "0000000001" }, { "T_CARDTYPE", "1" } },
            { { "T_CARDNO", "0000000002" }, { "T_CARDTYPE", "0" } } }));
    EXPECT_EQ(rowsInFile(station.path("SYSDATA/Kx7USER.DBF")), 2u);

    // Fingerprints: one row per remaining card, every cell at zero.
    const QStringList cells { "T_CARDNO", "F0000", "F0115", "T0003", "T0100", "E0115", "E0000", "R0100", "R0015" };
    // The width of a zero depends on the first letter of the cell name: five digits for F, eight
    // for T, four for E and two for R.
    const Fields zeros { { "F0000", "00000" }, { "F0115", "00000" }, { "T0003", "00000000" }, { "T0100", "00000000" },
        { "E0115", "0000" }, { "E0000", "0000" }, { "R0100", "00" }, { "R0015", "00" } };
    Fields first = zeros, second = zeros;
    first["T_CARDNO"] = "0000000001";
    second["T_CARDNO"] = "0000000002";
    // Card 1 had a filled row and is reset, card 2 had none and gains one. The rows of card 3,
    // removed with its user, and of card 99, which never had a user, are gone.
    EXPECT_EQ(rowsOf(db.FingerIDTable, cells), (std::vector<Fields> { first, second }));
    EXPECT_EQ(rowsInFile(station.path("SYSDATA/Kx7FINGER.DBF")), 2u);
}

TEST_F(ReindexDBFormTest, ATableErrorIsShownAndTheDialogClosesOnTheStepThatFailed)
{
    struct Case
    {
        const char *heldFile; // another program holds it
        int failedStep;
    };
    const Case cases[] = {
        { "Kx7PARAM.DBF", 1 }, // the pack cannot have the file
        { "Kx7DOOR.DBF", 12 }, // the repair cannot open it exclusively
        { "Kx7USER.DBF", 18 },
        { "Kx7FACC.DBF", 32 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.heldFile);
        boxes.clear();
        DbfTable other;
        // Keeps the file open during the run, so the step that needs it for itself fails.
        other.open(station.path("SYSDATA"), QLatin1String(c.heldFile));

        TReindexDBForm form(db, nullptr, 0);
        EXPECT_EQ(runDialog(form), QDialog::Rejected);

        // Exactly one box: the run must stop at the first error and not report it again on a later
        // tick. The assertion also guards the index below.
        ASSERT_EQ(boxes.errors().size(), 1);
        EXPECT_TRUE(boxes.errors()[0].startsWith("Table Pack Error: 10253.")) << boxes.errors()[0].toStdString();
        EXPECT_FALSE(form.isVisible());
        // A timer still running would go on to the next step after the failure.
        EXPECT_FALSE(form.Timer1()->isActive());
        // Gauge and caption move on before the work of a step is done, so they name the failed
        // step: a held door file leaves 12, not 11.
        EXPECT_EQ(form.Gauge1()->value(), c.failedStep);
        EXPECT_EQ(form.BottomMsg()->text(), TReindexDBForm::stepCaption(c.failedStep));
        other.close();
        // Returns the data module to closed tables, as the fixture left them, so that the next
        // case can fail only on the file it holds.
        db.CloseDatabaseFiles(false);
    }
}

TEST_F(ReindexDBFormTest, TheStartUpValidationRunsTheReindexBehindTheDialog)
{
    db.ReindexTickInterval = 0;
    db.ReindexOnStart = true;
    // The answer has to be waiting before the validation starts, because that call returns only
    // after the question and the dialog are done.
    boxes.answer(mrYes);
    QString shown;
    // Runs at the first turn of an event loop, which is expected to be the dialog's own inside the
    // blocking validation call. Without a modal window at that moment the name stays empty and the
    // check below fails.
    QTimer::singleShot(0, [&] {
        if (QWidget *w = QApplication::activeModalWidget())
            shown = w->objectName();
    });
    db.ValidateDataFiles();
    EXPECT_EQ(shown, "ReindexDBForm");
    // The card views must also be open when the reindex runs as part of the validation, not only
    // when the dialog is used directly.
    EXPECT_TRUE(db.CardDispTable.isOpen());
    EXPECT_TRUE(db.CardDBTable.isOpen());
}
