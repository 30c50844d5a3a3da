// The car park collection records on a temporary station: the form's key,
// its refusal of a second record, the money texts and numbers as another
// dBase reader finds them, Modify, Cancel and Find; the car park report's
// selection and orders, and its money and total printed to PDF.

#include "CardStation.h"
#include "ReportTestSupport.h"

#include "cards/TR_CarParkSetForm.h"
#include "cards/TfrmCarParkSet.h"
#include "cards/TfrmSelRepCarPark.h"
#include "dbase/DbfQuery.h"
#include "report/Report.h"
#include "store/TableStructures.h"
#include "ui/OpenerRegistry.h"
#include "ui/RadioGroup.h"
#include "ui/TfrmFindRec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the car park form, its find dialog and its report on a temporary station and checks the
// records they leave or print. The fixture answers the form's site list and card picker from
// m_site and m_card, which pickSite and pickCard fill before clicking, so a choice reaches the
// form through its own buttons. Add and Modify each take two clicks of one button: the first opens
// the entry and the second stores it, while Close in between drops it. Stored rows are read back
// by a separate dBase reader, and putRecord writes rows directly where a test needs given content.
const QString kCarParkFile = QStringLiteral("Kx7CARPARK.DBF");

// Holds the station together with the two answers that its registered handlers give. Each test
// gets a fresh instance, so no record or choice carries over to the next.
class CarParkTest : public ::testing::Test
{
public:
    CarParkTest()
    {
        TPortalisDB &db = s.db();
        db.CreateCarParkTable(db.CarParkTable, QStringLiteral("Kx7CARPARK"), true);
        db.CreateSiteTable(db.SiteTable, QStringLiteral("Kx7SITE"), true);
        db.OpenSiteTable();
        // These are the sites pickSite can find; a test that uses another one has to add it to the
        // table first.
        for (const char *site : { "Local", "North" }) {
            db.SiteTable.append();
            db.SiteTable.fieldByName(QStringLiteral("T_NAME")).setAsString(QLatin1String(site));
            db.SiteTable.post();
        }
        // The site list stands on the site the test names.
        RegisterOpener(QStringLiteral("TfrmSltSiteData"), [this](QWidget *) {
            StationTable &sites = s.db().SiteTable;
            // findKey looks the name up in the current index, so the index is set on every call
            // and not left to whatever the table was used for before.
            sites.setIndex(QStringLiteral("I_NAME"));
            return sites.findKey(m_site);
        });
        // Answers with m_card as it stands when the button is clicked, so the card must be filled
        // in beforehand. The result is true each time, as for a user who made a choice.
        SetCardUserRecordPicker([this](QWidget *, const QString &, int, PickedCardUser &picked, bool) {
            picked = m_card;
            return true;
        });
    }
    // Both handlers capture this fixture, so they are taken back before its members are destroyed.
    ~CarParkTest() override
    {
        UnregisterOpener(QStringLiteral("TfrmSltSiteData"));
        SetCardUserRecordPicker({});
    }

    // A control of another type under the right name gives null just as a missing one does. The
    // miss is reported and the pointer still returned.
    template<typename W> W *child(QWidget &form, const char *name)
    {
        W *w = form.findChild<W *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    void pickSite(TfrmCarParkSet &form, const char *site)
    {
        // Must be set before the click, since the opener reads it while the click is running.
        m_site = QLatin1String(site);
        child<QPushButton>(form, "bbnSite")->click();
    }
    void pickCard(TfrmCarParkSet &form, const char *card, const char *name)
    {
        // Every card picked this way is valid for the whole of 2024; the form copies these two
        // dates into its date boxes, where tests look for 31 December 2024.
        m_card
            = { QLatin1String(card), QLatin1String(name), QStringLiteral("2024/01/01"), QStringLiteral("2024/12/31") };
        child<QPushButton>(form, "bbnCardNo")->click();
    }

    // "T_FIELD|T_FIELD2|T_FEE|FEE" of every record, read by another dBase reader.
    QStringList readBack()
    {
        // Uses a dBase implementation other than the program's own, so a slip shared by its
        // writing and its reading would still show. Strict decoding makes the run fail on a byte
        // it cannot read, and repr prints FEE as a number, such as 12.5, next to the text field.
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
            { QStringLiteral("-c"),
                QStringLiteral("import sys, dbfread\n"
                               "for r in dbfread.DBF(sys.argv[1], char_decode_errors='strict'):\n"
                               "    print('|'.join([r['T_FIELD'], r['T_FIELD2'], r['T_FEE'], repr(r['FEE'])]))\n"),
                s.db().SysDataPath() + u'/' + kCarParkFile });
        EXPECT_TRUE(python.waitForFinished(60000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        // Empty pieces are skipped because print ends the last line with a newline; without that
        // the list would have one entry too many.
        return QString::fromLatin1(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }

    // Records appended as they are, for the report.
    void putRecord(const QMap<QString, QString> &fields)
    {
        DbfTable t;
        // Opened with the defined indexes so that a form can find the rows by key. Nothing is
        // derived from the fields given: a test that needs T_FIELD or T_FIELD2 has to pass it.
        t.open(s.db().SysDataPath(), kCarParkFile, FindTableDef(kCarParkFile)->indexes);
        t.append();
        for (auto it = fields.begin(); it != fields.end(); ++it)
            t.fieldByName(it.key()).setAsString(it.value());
        t.post();
    }

    CardStation s;
    QString m_site;
    PickedCardUser m_card;
};

TEST_F(CarParkTest, AddKeysBySiteAndCardRefusesASecondAndStoresMoneyAsZeros)
{
    TfrmCarParkSet form;
    form.show();
    // Add without a card, fee left as it shows.
    form.bbnAdd()->click();
    EXPECT_EQ(child<QLineEdit>(form, "medFee")->text(), u"0000000.00");
    // The texts carry blanks, and the amount lacks a decimal. They are to be stored as seven
    // digits, a point and two decimals: "     12.5 " becomes 0000012.50 in the text field and 12.5
    // in the numeric one.
    child<QLineEdit>(form, "medFee")->setText(QStringLiteral("      0.00"));
    child<QLineEdit>(form, "medAmount")->setText(QStringLiteral("     12.5 "));
    child<QLineEdit>(form, "edtBayNo")->setText(QStringLiteral("B7"));
    // Stores the entry. No card was picked, so the key is the site shown followed by ten zeros,
    // Local0000000000.
    form.bbnAdd()->click();
    EXPECT_TRUE(s.messages().boxes().empty());

    // The same key again is refused and nothing is written.
    form.bbnAdd()->click();
    // The first click of the pair opened a new entry with the same site and no card; this one
    // tries to store it and meets the key already present.
    form.bbnAdd()->click();
    ASSERT_EQ(s.messages().boxes().size(), 1u);
    EXPECT_EQ(s.messages().boxes()[0].lines.Line1, u"Record already existed!");
    EXPECT_EQ(s.messages().boxes()[0].lines.Line2, u"Record : (Local0000000000)");

    // One card at two sites: two records.
    for (const char *site : { "Local", "North" }) {
        // This click opens a new entry, as the refusal above also ended the entry it refused. Had
        // it stayed open, the click would have tried to store it again and raised a second box.
        form.bbnAdd()->click();
        pickSite(form, site);
        pickCard(form, "0000000042", "Ann Lee");
        EXPECT_EQ(child<QLineEdit>(form, "edtName")->text(), u"Ann Lee");
        EXPECT_EQ(child<QDateEdit>(form, "dtpEDate")->date(), QDate(2024, 12, 31));
        child<QLineEdit>(form, "medFee")->setText(QStringLiteral("     12.50"));
        form.bbnAdd()->click();
    }
    // Still the single box from the refusal: the key joins site and card, so card 42 at Local and
    // at North do not collide.
    EXPECT_EQ(s.messages().boxes().size(), 1u);

    const QStringList rows = readBack();
    // Rows come in the order they were added. The second field joins site and bay number, so it is
    // LocalB7 for the first record and the bare site where no bay was typed.
    EXPECT_EQ(rows,
        (QStringList { "Local0000000000|LocalB7|0000000.00|0.0", "Local0000000042|Local|0000012.50|12.5",
            "North0000000042|North|0000012.50|12.5" }));
    DbfTable t;
    t.open(s.db().SysDataPath(), kCarParkFile);
    t.first();
    EXPECT_EQ(t.fieldByName(QStringLiteral("T_AMOUNT")).asString(), u"0000012.50");
    EXPECT_EQ(t.fieldByName(QStringLiteral("AMOUNT")).asFloat(), 12.5);
    EXPECT_EQ(t.fieldByName(QStringLiteral("T_SDATE")).asString(), u"2024/05/15");
}

TEST_F(CarParkTest, ModifyKeepsTheKeyRewritesSiteAndBayAndCancelWritesNothing)
{
    TfrmCarParkSet form;
    form.show();
    form.bbnAdd()->click();
    pickSite(form, "North");
    pickCard(form, "0000000042", "Ann Lee");
    child<QLineEdit>(form, "edtBayNo")->setText(QStringLiteral("B1"));
    form.bbnAdd()->click();

    form.bbnMod()->click();
    // Site and card make up the record's key, so both buttons are locked during Modify. The bay
    // number may change, and with it the joined site and bay field, from NorthB1 to NorthC9.
    EXPECT_FALSE(child<QPushButton>(form, "bbnSite")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(form, "bbnCardNo")->isEnabled());
    child<QLineEdit>(form, "edtBayNo")->setText(QStringLiteral("C9"));
    form.bbnMod()->click();
    EXPECT_EQ(readBack(), QStringList { "North0000000042|NorthC9|0000000.00|0.0" });

    // Cancel in Add and in Modify.
    form.bbnAdd()->click();
    child<QLineEdit>(form, "edtBayNo")->setText(QStringLiteral("X"));
    form.bbnClose()->click();
    form.bbnMod()->click();
    child<QLineEdit>(form, "edtBayNo")->setText(QStringLiteral("Y"));
    form.bbnClose()->click();
    EXPECT_EQ(readBack(), QStringList { "North0000000042|NorthC9|0000000.00|0.0" });
    // Closing a Modify puts the stored bay number back in the box in place of the typed Y.
    EXPECT_EQ(child<QLineEdit>(form, "edtBayNo")->text(), u"C9");
    EXPECT_FALSE(child<QPushButton>(form, "bbnSite")->isEnabled());
}

// The site and bay key is the program's own: site and bay number together
// may be longer than it, and it is built from them cut to its width, on Add
// and on Modify alike, while the fields typed are stored whole.
TEST_F(CarParkTest, TheSiteAndBayKeyIsCutToItsWidthAndNothingTypedIsRefused)
{
    StationTable &sites = s.db().SiteTable;
    sites.append();
    sites.fieldByName(QStringLiteral("T_NAME")).setAsString(QStringLiteral("HEADQUARTERS"));
    sites.post();
    TfrmCarParkSet form;
    form.show();
    form.bbnAdd()->click();
    pickSite(form, "HEADQUARTERS");
    pickCard(form, "0000000042", "Ann Lee");
    // 12 characters of site and 17 of bay make 29. The joined field comes back with the first 25,
    // which leaves "LEVEL-B2-BAY-" of the bay.
    child<QLineEdit>(form, "edtBayNo")->setText(QStringLiteral("LEVEL-B2-BAY-0042"));
    form.bbnAdd()->click();
    // The text after << is evaluated only when the check fails, so front() is reached only when
    // there is a box to take.
    EXPECT_TRUE(s.messages().boxes().empty()) << s.messages().boxes().front().text().toStdString();
    EXPECT_EQ(readBack(), QStringList { "HEADQUARTERS0000000042|HEADQUARTERSLEVEL-B2-BAY-|0000000.00|0.0" });

    form.bbnMod()->click();
    child<QLineEdit>(form, "edtBayNo")->setText(QStringLiteral("LEVEL-C3-BAY-0007-EAST"));
    form.bbnMod()->click();
    EXPECT_TRUE(s.messages().boxes().empty()) << s.messages().boxes().front().text().toStdString();
    EXPECT_EQ(readBack(), QStringList { "HEADQUARTERS0000000042|HEADQUARTERSLEVEL-C3-BAY-|0000000.00|0.0" });
    DbfTable t;
    t.open(s.db().SysDataPath(), kCarParkFile);
    t.first();
    // 22 characters were put into the edit and it holds 20 of them, all of which are stored here.
    // The joined field has room for 13 after the site.
    EXPECT_EQ(t.fieldByName(QStringLiteral("T_BAYNO")).asString(), u"LEVEL-C3-BAY-0007-EA") << "as the edit holds it";
}

// A stored date with a day its month does not have, in the car park row or
// in the card picked for it, is named and the form goes on.
TEST_F(CarParkTest, AStoredDateThatCannotBeReadIsNamedAndTheFormGoesOn)
{
    // June has 30 days, so the start date is well formed but names no day. The end date is good,
    // which lets the test show that one bad field does not keep the rest of the row from being
    // displayed.
    putRecord({ { "T_FIELD", "Local0000000042" }, { "T_SITE", "Local" }, { "T_CARDNO", "0000000042" },
        { "T_NAME", "Ann Lee" }, { "T_SDATE", "2024/06/31" }, { "T_EDATE", "2024/12/31" } });
    TfrmCarParkSet form;
    form.show();
    // The first record is displayed as the form comes up, so the error is there before anything is
    // clicked.
    QStringList errors = s.messages().errors();
    ASSERT_EQ(errors.size(), 1) << errors.join(u'|').toStdString();
    EXPECT_TRUE(errors[0].contains(u"From") && errors[0].contains(u"2024/06/31")) << errors[0].toStdString();
    EXPECT_EQ(child<QLineEdit>(form, "edtName")->text(), u"Ann Lee");
    EXPECT_EQ(child<QDateEdit>(form, "dtpEDate")->date(), QDate(2024, 12, 31));

    s.messages().clear();
    form.bbnAdd()->click();
    pickSite(form, "North");
    // Filled in by hand because pickCard gives fixed, readable dates. September has 30 days too,
    // and this time it is the end date that fails.
    m_card = { QStringLiteral("0000000043"), QStringLiteral("Bo"), QStringLiteral("2024/01/01"),
        QStringLiteral("2023/09/31") };
    child<QPushButton>(form, "bbnCardNo")->click();
    errors = s.messages().errors();
    ASSERT_EQ(errors.size(), 1) << errors.join(u'|').toStdString();
    EXPECT_TRUE(errors[0].contains(u"To") && errors[0].contains(u"2023/09/31")) << errors[0].toStdString();
    // The other details of the card are still taken over: its name, and the start date that could
    // be read.
    EXPECT_EQ(child<QLineEdit>(form, "edtName")->text(), u"Bo");
    EXPECT_EQ(child<QDateEdit>(form, "dtpSDate")->date(), QDate(2024, 1, 1));
}

TEST_F(CarParkTest, FindBySiteOrCardAndAMiss)
{
    putRecord({ { "T_SITE", "Local" }, { "T_CARDNO", "0000000001" }, { "T_FIELD", "Local0000000001" } });
    putRecord({ { "T_SITE", "North" }, { "T_CARDNO", "0000000002" }, { "T_FIELD", "North0000000002" } });
    putRecord({ { "T_SITE", "West" }, { "T_CARDNO", "0000000003" }, { "T_FIELD", "West0000000003" } });
    TfrmCarParkSet form;
    form.show();
    const struct
    {
        int choice;
        const char *text;
        const char *card;
        bool missed;
    } cases[] = {
        { 0, "North", "0000000002", false },
        { 1, "0000000003", "0000000003", false },
        { 1, "0000000009", nullptr, true },
        { 0, "South", nullptr, true },
    };
    for (const auto &c : cases) {
        s.messages().clear();
        // Placed before the click, because the click waits for the find dialog. The text goes into
        // the box that belongs to the chosen kind of search.
        auto find = whenModal<TfrmFindRec>([&](TfrmFindRec &dialog) {
            dialog.rdgSelect()->setItemIndex(c.choice);
            (c.choice == 0 ? dialog.edtName() : dialog.edtDesc())->setText(QLatin1String(c.text));
            dialog.accept();
        });
        form.bbnFind()->click();
        EXPECT_EQ(s.messages().boxes().size(), c.missed ? 1u : 0u) << c.text;
        if (c.missed)
            EXPECT_EQ(s.messages().boxes()[0].lines.Line2, u"No record found!");
        if (c.card)
            EXPECT_EQ(child<QLineEdit>(form, "edtCardNo")->text(), QLatin1String(c.card)) << c.text;
        // The form's table must be on this index after a miss as well as after a hit, whatever
        // order the search itself used.
        EXPECT_EQ(form.table().indexName(), u"I_FIELD");
    }
}

TEST_F(CarParkTest, ReportPrintsMoneyAndTheTotal)
{
    // A whole number, one decimal, two decimals and no amount. 5 + 5.5 + 5.25 gives the total of
    // 15.75; the empty one adds nothing and is printed as 00.00.
    const char *amounts[] = { "5", "5.5", "5.25", "" };
    int card = 1;
    for (const char *amount : amounts) {
        // Pads the counter to ten digits, so 1 becomes 0000000001. Its last digit also names the
        // holder and the bay.
        const QString no = QStringLiteral("%1").arg(card++, 10, 10, QLatin1Char('0'));
        putRecord({ { "T_SITE", "Local" }, { "T_BAYNO", "B" + no.right(1) }, { "T_CARDNO", no },
            { "T_NAME", "Holder " + no.right(1) }, { "T_SDATE", "2005/09/15" }, { "T_EDATE", "2006/01/31" },
            { "AMOUNT", QLatin1String(amount) }, { "FEE", "2" }, { "T_CONAME", "Acme" }, { "T_FIELD", "Local" + no } });
    }
    DbfQuery query;
    // Sorted by card number, so the printed lines follow the order of the amounts above.
    query.select(s.db().SysDataPath(), kCarParkFile, {}, { QStringLiteral("T_CARDNO") });
    TR_CarParkSetForm form(query);
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("carpark.pdf"));
    ASSERT_TRUE(form.report()->exportToPdf(path));
    const QString text = pdfPages(path).join(u'\f');
    EXPECT_TRUE(text.contains("Car Park Collection Setting Report"));
    // Each line has the same fee of 2.00 after the holder, which serves to find the column: the
    // text after it is the amount.
    static const QRegularExpression money(QStringLiteral("Holder \\d\\s+2\\.00\\s+(\\S+)"));
    QStringList printed;
    for (auto it = money.globalMatch(text); it.hasNext();)
        printed << it.next().captured(1);
    EXPECT_EQ(printed, (QStringList { "5.00", "5.50", "5.25", "00.00" })) << text.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Total :\\s+15\\.75")).match(text).hasMatch());
    EXPECT_TRUE(text.contains("Company :"));
    // The report turns the stored 2005/09/15 round to day, month and year.
    EXPECT_TRUE(text.contains("15/09/2005"));
}

TEST_F(CarParkTest, ReportFromTheFormListsThatCardAndEveryOrderWhenAllBoxesAreTicked)
{
    // The rows are stored as cards 3, 1, 2, an order none of the cases below expects, so a list
    // that was left unsorted cannot pass.
    const struct
    {
        const char *site, *bay, *card, *name, *company, *car1, *car2;
    } records[] = {
        { "North", "B2", "0000000003", "Chan", "Acme", "V3", "W1" },
        { "Local", "B9", "0000000001", "O'Neil", "Zeta", "V1", "W3" },
        { "Local", "A1", "0000000002", "Brown", "Beta", "V2", "W2" },
    };
    for (const auto &r : records)
        putRecord({ { "T_SITE", r.site }, { "T_BAYNO", r.bay }, { "T_CARDNO", r.card }, { "T_NAME", r.name },
            { "T_CONAME", r.company }, { "T_CARNO1", r.car1 }, { "T_CARNO2", r.car2 },
            { "T_FIELD", QLatin1String(r.site) + r.card }, { "T_FIELD2", QLatin1String(r.site) + r.bay },
            { "T_SDATE", "2024/01/01" }, { "T_EDATE", "2024/12/31" } });

    TfrmCarParkSet form;
    form.show();
    // The first record in key order: Local0000000001, O'Neil.
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("preview.pdf"));
    // Takes the place of the preview window and saves its pages for reading. It refers to the path
    // of this test, so it is removed as soon as the report has run.
    SetReportPreviewer([&](const ReportPages &pages, QWidget *) { pages.savePdf(path); });
    auto ok = whenModal<TfrmSelRepCarPark>(
        [](TfrmSelRepCarPark &dialog) { dialog.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click(); });
    form.bbnRep()->click();
    SetReportPreviewer({});
    const QString text = pdfPages(path).join(u'\f');
    // The dialog was confirmed as it came up, which limits the report to the card the form stands
    // on; the two other holders must be missing.
    EXPECT_TRUE(text.contains("O'Neil")) << text.toStdString();
    EXPECT_FALSE(text.contains("Brown"));
    EXPECT_FALSE(text.contains("Chan"));

    const struct
    {
        int listBy;
        QStringList cards;
    } orders[] = {
        { 0, { "002", "001", "003" } }, // LocalA1, LocalB9, NorthB2
        { 1, { "003", "002", "001" } }, // company: Acme, Beta, Zeta
        { 2, { "001", "002", "003" } }, // card number
        { 3, { "001", "002", "003" } }, // V1, V2, V3
        { 4, { "003", "002", "001" } }, // W1, W2, W3
    };
    for (const auto &o : orders) {
        // A new dialog for each order, so no choice is left from the round before. Its selection
        // and ordering are run through a query of the test's own, and the last three digits are
        // enough to tell the cards apart.
        TfrmSelRepCarPark dialog(s.db().qryWork);
        child<QCheckBox>(dialog, "chbSelAllCard")->setChecked(true);
        child<QComboBox>(dialog, "cmbListBy")->setCurrentIndex(o.listBy);
        DbfQuery query;
        query.select(s.db().SysDataPath(), kCarParkFile, dialog.selection(), dialog.ordering());
        QStringList cards;
        for (query.first(); !query.eof(); query.next())
            cards << query.fieldByName(QStringLiteral("T_CARDNO")).asString().right(3);
        EXPECT_EQ(cards, o.cards) << o.listBy;
    }

    // Each detail criterion, and the dates put in order as soon as From passes To.
    TfrmSelRepCarPark dialog(s.db().qryWork);
    child<QCheckBox>(dialog, "chbSelAllCard")->setChecked(true);
    child<QCheckBox>(dialog, "chbSelSite")->setChecked(false);
    // The bay number cannot be typed while its own box is still ticked. Clearing chbSelBayNo in
    // the next step makes the bay a criterion, and B9 then leaves one of the three records.
    EXPECT_TRUE(child<QLineEdit>(dialog, "edtBayNo")->isReadOnly());
    child<QCheckBox>(dialog, "chbSelBayNo")->setChecked(false);
    child<QLineEdit>(dialog, "edtBayNo")->setText(QStringLiteral("B9"));
    DbfQuery query;
    query.select(s.db().SysDataPath(), kCarParkFile, dialog.selection(), dialog.ordering());
    ASSERT_EQ(query.recordCount(), 1);
    EXPECT_EQ(query.fieldByName(QStringLiteral("T_NAME")).asString(), u"O'Neil");
    auto *from = child<QDateEdit>(dialog, "dtpFrDate");
    auto *to = child<QDateEdit>(dialog, "dtpToDate");
    from->setDate(QDate(2024, 1, 1));
    to->setDate(QDate(2024, 3, 1));
    EXPECT_EQ(from->date(), QDate(2024, 1, 1));
    // June passes the 1 March in the other box, so the dates change places at once: From becomes
    // March and To becomes June.
    from->setDate(QDate(2024, 6, 1));
    EXPECT_EQ(from->date(), QDate(2024, 3, 1));
    EXPECT_EQ(to->date(), QDate(2024, 6, 1));
}

TEST_F(CarParkTest, RegisteredUnderTheMenuKeyAndRefusesAnEmptyTable)
{
    EXPECT_TRUE(OpenerRegistered(QStringLiteral("CarParkCollection1")));
    TfrmCarParkSet form;
    form.show();
    // Modify, report and find each need a record to work on. The messages are cleared before every
    // click, so the one box counted belongs to that button.
    for (QPushButton *button : { form.bbnMod(), form.bbnRep(), form.bbnFind() }) {
        s.messages().clear();
        button->click();
        ASSERT_EQ(s.messages().boxes().size(), 1u) << button->objectName().toStdString();
        EXPECT_EQ(s.messages().boxes()[0].lines.Line2, u"No record found!");
    }
}

} // namespace
