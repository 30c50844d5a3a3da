// The card user reports on a temporary station: the card users each filter
// of the options dialog selects (a table of cases), the List By orders, the
// preset from one card, the report choice and the fingerprint box, the name
// range and the blank match number; the three layouts saved as PDF and read
// back.

#include "CardStation.h"
#include "ReportTestSupport.h"
#include "ShownWhole.h"

#include "cards/TR_CardDetailForm.h"
#include "cards/TR_CardFPSumForm.h"
#include "cards/TR_CardSumForm.h"
#include "cards/TfrmSelRepCard.h"
#include "comm/commsys/TCommSys.h"
#include "dbase/DbfQuery.h"
#include "report/Report.h"
#include "store/TableStructures.h"
#include "ui/OpenerRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Row = CardStation::Row;

// Five card users that differ in every filtered field.
const QList<Row> kCards = {
    { { "T_CARDNO", "0000000300" }, { "T_STAFFN", "Young" }, { "T_STAFFC", "S1" }, { "T_SDATE", "2005/09/15" },
        { "T_EDATE", "2006/09/15" }, { "T_ACTIVE", "Y" }, { "T_ACCESS", "001" }, { "T_FLRACC", "000" },
        { "T_SMSMODE", "N" }, { "T_DCMATCHNO", "007" }, { "T_CARDTYPE", "0" }, { "T_GTMODE", "Y" },
        { "T_GTSHIFTNO", "002" }, { "T_FPMAST", "N" }, { "T_DUALFPMAST", "N" }, { "T_DEPART", "SALES" },
        { "T_TITLE", "CLERK" }, { "T_SHIFT", "DAY" }, { "T_OT", "Y" }, { "T_FPTID", "12345678" },
        { "T_USER1", "Locker 7" }, { "T_USER2", "Bay 9" } },
    { { "T_CARDNO", "0000000100" }, { "T_STAFFN", "O'Neil" }, { "T_STAFFC", "S5" }, { "T_SDATE", "2024/01/01" },
        { "T_EDATE", "2024/12/31" }, { "T_ACTIVE", "N" }, { "T_ACCESS", "002" }, { "T_FLRACC", "001" },
        { "T_SMSMODE", "Y" }, { "T_DCMATCHNO", "000" }, { "T_CARDTYPE", "1" }, { "T_GTMODE", "N" },
        { "T_GTSHIFTNO", "000" }, { "T_FPMAST", "Y" }, { "T_DUALFPMAST", "Y" }, { "T_DEPART", "ADMIN" },
        { "T_TITLE", "MANAGER" }, { "T_SHIFT", "NIGHT" }, { "T_OT", "N" } },
    { { "T_CARDNO", "0000000200" }, { "T_STAFFN", "Adams" }, { "T_STAFFC", "S3" }, { "T_SDATE", "2024/03/01" },
        { "T_EDATE", "2024/06/30" }, { "T_ACTIVE", "Y" }, { "T_ACCESS", "001" }, { "T_FLRACC", "001" },
        { "T_SMSMODE", "N" }, { "T_DCMATCHNO", "000" }, { "T_CARDTYPE", "1" }, { "T_GTMODE", "N" },
        { "T_GTSHIFTNO", "000" }, { "T_FPMAST", "N" }, { "T_DUALFPMAST", "N" }, { "T_DEPART", "SALES" },
        { "T_TITLE", "ANALYST" }, { "T_SHIFT", "DAY" }, { "T_OT", "N" } },
    { { "T_CARDNO", "0000000500" }, { "T_STAFFN", "Brown" }, { "T_STAFFC", "S2" }, { "T_SDATE", "2024/02/01" },
        { "T_EDATE", "2025/01/31" }, { "T_ACTIVE", "Y" }, { "T_ACCESS", "000" }, { "T_FLRACC", "000" },
        { "T_SMSMODE", "N" }, { "T_DCMATCHNO", "000" }, { "T_CARDTYPE", "1" }, { "T_GTMODE", "N" },
        { "T_GTSHIFTNO", "000" }, { "T_FPMAST", "N" }, { "T_DUALFPMAST", "Y" }, { "T_DEPART", "ADMIN" },
        { "T_TITLE", "CLERK" }, { "T_SHIFT", "DAY" }, { "T_OT", "N" } },
    { { "T_CARDNO", "0000000400" }, { "T_STAFFN", "Chan" }, { "T_STAFFC", "S4" }, { "T_SDATE", "2024/01/01" },
        { "T_EDATE", "2024/12/31" }, { "T_ACTIVE", "Y" }, { "T_ACCESS", "001" }, { "T_FLRACC", "000" },
        { "T_SMSMODE", "N" }, { "T_DCMATCHNO", "000" }, { "T_CARDTYPE", "1" }, { "T_GTMODE", "N" },
        { "T_GTSHIFTNO", "000" }, { "T_FPMAST", "N" }, { "T_DUALFPMAST", "N" }, { "T_DEPART", "SALES" },
        { "T_TITLE", "CLERK" }, { "T_SHIFT", "NIGHT" }, { "T_OT", "N" } },
};

// Checks the card user reports over a temporary station that holds the five users of kCards. Most
// tests set up an options dialog by its widgets' object names, then run the condition and order it
// yields through selected, without opening a report. Others build a report form over a query, save
// it as PDF and search the text read back, or measure the prepared pages for cut or touching
// texts. The last tests join the two halves, from a card number through the dialog to the printed
// layout. Pickers and previewers installed by a test are reset within it, since they are set
// through free functions and not on the dialog.
class CardReportTest : public ::testing::Test
{
public:
    CardReportTest()
    {
        // The cards go in as 300, 100, 200, 500, 400, so a list that comes back in card order was
        // really sorted.
        for (const Row &card : kCards)
            s.addCard(card);
    }

    // Finds a widget by object name. The check is a non-fatal one because the function has to
    // return a value, which googletest's fatal assertions do not allow; a wrong name is still
    // reported by name.
    template<typename W> W *child(QWidget &form, const char *name)
    {
        W *w = form.findChild<W *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // The card numbers (their last three digits) the dialog's selection lists, in its order.
    QStringList selected(TfrmSelRepCard &dialog)
    {
        // Runs the dialog's condition and order directly on the card table, so the filters are
        // tested without pressing OK or building a report.
        DbfQuery query;
        query.select(s.db().SysDataPath(), QStringLiteral("Kx7USER.DBF"), dialog.selection(), dialog.ordering());
        QStringList cards;
        for (query.first(); !query.eof(); query.next())
            cards << query.fieldByName(QStringLiteral("T_CARDNO")).asString().right(3);
        return cards;
    }

    // Saves the report and returns its text, with a form feed between pages. Each call writes the
    // same file again, so use the text of one report before relying on the file for another.
    QString pdfText(ReportForm &form)
    {
        const QString path = m_out.filePath(QStringLiteral("report.pdf"));
        EXPECT_TRUE(form.report()->exportToPdf(path));
        return pdfPages(path).join(u'\f');
    }

    CardStation s;
    // The directory belongs to one test's fixture and is removed with it, so fixed file names do
    // not clash between tests.
    QTemporaryDir m_out;
};

// Each case applies its settings to a new dialog and compares the cards selected, in order. The
// last cases combine filters, which must all hold: SALES alone gives 200, 300 and 400, and with
// CLERK only 300 and 400 remain.
TEST_F(CardReportTest, EachFilterAloneAndTogetherSelectsItsCards)
{
    using Setter = std::function<void(TfrmSelRepCard &, CardReportTest &)>;
    // These helpers do not act at once: each returns a setter that finds its widget later, in the
    // dialog of the case being run. They keep only pointers to the names, which is fine for string
    // literals.
    const auto tick = [](const char *box, bool checked) {
        return
            [box, checked](TfrmSelRepCard &d, CardReportTest &t) { t.child<QCheckBox>(d, box)->setChecked(checked); };
    };
    const auto text = [](const char *edit, const char *value) {
        return [edit, value](TfrmSelRepCard &d, CardReportTest &t) {
            t.child<QLineEdit>(d, edit)->setText(QLatin1String(value));
        };
    };
    // Card numbers and access levels are held as button captions, so setting the caption stands in
    // for picking a value from a list.
    const auto caption = [](const char *button, const char *value) {
        return [button, value](TfrmSelRepCard &d, CardReportTest &t) {
            t.child<QPushButton>(d, button)->setText(QLatin1String(value));
        };
    };
    const auto choose = [](const char *combo, int index) {
        return [combo, index](
                   TfrmSelRepCard &d, CardReportTest &t) { t.child<QComboBox>(d, combo)->setCurrentIndex(index); };
    };
    // For the yes/no combos, index 0 asks for N and index 1 for Y. In "master and dual type" that
    // means T_FPMAST N with T_DUALFPMAST Y, which fits only card 500, as card 100 has Y in both.
    const struct
    {
        const char *what;
        // Applied in the order listed, after both groups have been unticked.
        QList<Setter> set;
        QStringList cards;
    } cases[] = {
        { "nothing narrowed", {}, { "100", "200", "300", "400", "500" } },
        { "card range", { caption("bbnFrCard", "0000000200"), caption("bbnToCard", "0000000400") },
            { "200", "300", "400" } },
        { "card range ignored when ticked",
            { caption("bbnFrCard", "0000000200"), caption("bbnToCard", "0000000200"), tick("chbSelAllCard", true) },
            { "100", "200", "300", "400", "500" } },
        { "name range with a quote, bounds included",
            { tick("chbSelAllCName", false), text("edtFrCName", "Brown"), text("edtToCName", "O'Neil") },
            { "100", "400", "500" } },
        { "validity inside the dates",
            { tick("chbSelAllDate", false),
                [](TfrmSelRepCard &d, CardReportTest &t) {
                    // A card's whole validity must lie within the two dates. Cards 100 and 400 run
                    // exactly from the first to the last day, so both bounds count as inside. Card
                    // 500 starts in February 2024 but ends on 2025/01/31, so it is left out.
                    t.child<QDateEdit>(d, "dtpFrDate")->setDate(QDate(2024, 1, 1));
                    t.child<QDateEdit>(d, "dtpToDate")->setDate(QDate(2024, 12, 31));
                } },
            { "100", "200", "400" } },
        { "door level", { tick("chbSelAllDrAcc", false), caption("bbnDrAcc", "001") }, { "200", "300", "400" } },
        { "floor level", { tick("chbSelAllFlrAcc", false), caption("bbnFlrAcc", "001") }, { "100", "200" } },
        { "department", { tick("chbSelAllDept", false), text("edtDept", "ADMIN") }, { "100", "500" } },
        { "job title", { tick("chbSelAllJob", false), text("edtJob", "CLERK") }, { "300", "400", "500" } },
        { "working shift", { tick("chbSelAllWShift", false), text("edtWShift", "NIGHT") }, { "100", "400" } },
        { "card disabled", { tick("chbSelCardStatus", false), choose("cmbCardStatus", 0) }, { "100" } },
        { "SMS user", { tick("chbSelSMS", false), choose("cmbSelSMS", 1) }, { "100" } },
        { "match number as three digits",
            { tick("chbSelDualCard", false),
                [](TfrmSelRepCard &d, CardReportTest &t) { t.child<QSpinBox>(d, "speDualNo")->setValue(7); } },
            { "300" } },
        { "card only", { tick("chbSelCardType", false), choose("cmbCardType", 0) }, { "300" } },
        { "guard tour mode", { tick("chbSelGTour", true), choose("cmbSelGTour", 1) }, { "300" } },
        { "guard tour mode and shift",
            { tick("chbSelGTour", true), tick("chbSelAllGTShift", false), caption("bbnGTShift", "000") },
            { "100", "200", "400", "500" } },
        { "master and dual type", { tick("chbFPrint", true), choose("cmbFMaster", 0), choose("cmbFDUal", 1) },
            { "500" } },
        { "department and job together",
            { tick("chbSelAllDept", false), text("edtDept", "SALES"), tick("chbSelAllJob", false),
                text("edtJob", "CLERK") },
            { "300", "400" } },
        { "door, enabled and shift together",
            { tick("chbSelAllDrAcc", false), caption("bbnDrAcc", "001"), tick("chbSelCardStatus", false),
                choose("cmbCardStatus", 1), tick("chbSelAllWShift", false), text("edtWShift", "DAY") },
            { "200", "300" } },
    };
    for (const auto &c : cases) {
        // A new dialog for each case keeps the settings of one from narrowing the next.
        TfrmSelRepCard dialog(s.db().qryWork);
        // The two groups start ticked: each case ticks them itself.
        child<QCheckBox>(dialog, "chbSelGTour")->setChecked(false);
        child<QCheckBox>(dialog, "chbFPrint")->setChecked(false);
        for (const Setter &set : c.set)
            set(dialog, *this);
        EXPECT_EQ(selected(dialog), c.cards) << c.what;
    }
}

// Where cards tie on the chosen field, the card number decides: 300, 400 and 500 are all CLERK and
// keep that order when listed by job title.
TEST_F(CardReportTest, ListByOrdersTheCards)
{
    const struct
    {
        int listBy;
        QStringList cards;
    } cases[] = {
        { 0, { "100", "200", "300", "400", "500" } }, // card number
        { 1, { "300", "500", "200", "400", "100" } }, // staff code S1..S5
        { 2, { "200", "500", "400", "100", "300" } }, // Adams, Brown, Chan, O'Neil, Young
        { 3, { "100", "500", "200", "300", "400" } }, // ADMIN before SALES, then card
        { 4, { "200", "300", "400", "500", "100" } }, // ANALYST, CLERK, MANAGER
    };
    for (const auto &c : cases) {
        TfrmSelRepCard dialog(s.db().qryWork);
        // Both groups are unticked so that no guard tour or fingerprint condition drops a card and
        // all five can be ordered.
        child<QCheckBox>(dialog, "chbSelGTour")->setChecked(false);
        child<QCheckBox>(dialog, "chbFPrint")->setChecked(false);
        child<QComboBox>(dialog, "cmbListBy")->setCurrentIndex(c.listBy);
        EXPECT_EQ(selected(dialog), c.cards) << c.listBy;
    }
}

// Presets the dialog from card 300, then changes one mode at a time to a value the card does not
// have. Each change must empty the selection, which shows that each condition is applied.
TEST_F(CardReportTest, PresetFromOneCardListsItAndRequiresItsOwnModes)
{
    TfrmSelRepCard dialog(s.db().qryWork);
    ASSERT_TRUE(dialog.PresetCard(QStringLiteral("0000000300")));
    // Both ends of the range get the same number, which narrows the list to this card.
    EXPECT_EQ(child<QPushButton>(dialog, "bbnFrCard")->text(), u"0000000300");
    EXPECT_EQ(child<QPushButton>(dialog, "bbnToCard")->text(), u"0000000300");
    EXPECT_EQ(child<QLineEdit>(dialog, "edtFrCName")->text(), u"Young");
    EXPECT_EQ(child<QDateEdit>(dialog, "dtpToDate")->date(), QDate(2006, 9, 15));
    EXPECT_EQ(child<QPushButton>(dialog, "bbnGTShift")->text(), u"002");
    // The stored text "007" is shown as the number 7.
    EXPECT_EQ(child<QSpinBox>(dialog, "speDualNo")->value(), 7);
    EXPECT_EQ(selected(dialog), QStringList { "300" });

    // Guard tour and fingerprint start ticked: the card's own modes are required.
    child<QComboBox>(dialog, "cmbSelGTour")->setCurrentIndex(0);
    // Index 0 asks for cards without guard tour, but card 300 has T_GTMODE Y.
    EXPECT_TRUE(selected(dialog).isEmpty());
    // Set back to the card's own mode first, so the next empty list can only come from the
    // fingerprint combo.
    child<QComboBox>(dialog, "cmbSelGTour")->setCurrentIndex(1);
    child<QComboBox>(dialog, "cmbFMaster")->setCurrentIndex(1);
    EXPECT_TRUE(selected(dialog).isEmpty());
    child<QComboBox>(dialog, "cmbFMaster")->setCurrentIndex(0);
    // The master combo is back at N, which fits the card, so only the dual condition fails here.
    child<QComboBox>(dialog, "cmbFDUal")->setCurrentIndex(1);
    EXPECT_TRUE(selected(dialog).isEmpty());

    TfrmSelRepCard other(s.db().qryWork);
    // A number that is not in the table is reported through the return value.
    EXPECT_FALSE(other.PresetCard(QStringLiteral("0000000999")));
}

// A card whose stored date has a day its month does not have presets the
// report with that date named, and the dialog goes on.
TEST_F(CardReportTest, PresetFromACardWhoseDateCannotBeReadNamesIt)
{
    // September has 30 days, so the end date is well formed as text but is not a date, while the
    // start date is good.
    s.addCard({ { "T_CARDNO", "0000000777" }, { "T_STAFFN", "Odd" }, { "T_SDATE", "2024/01/01" },
        { "T_EDATE", "2024/09/31" } });
    TfrmSelRepCard dialog(s.db().qryWork);
    // Only messages raised by PresetCard itself should be counted below.
    s.messages().clear();
    ASSERT_TRUE(dialog.PresetCard(QStringLiteral("0000000777")));
    const QStringList errors = s.messages().errors();
    ASSERT_EQ(errors.size(), 1) << errors.join(u'|').toStdString();
    // The message has to carry the date as stored, so that the user can find the wrong entry.
    EXPECT_TRUE(errors[0].contains(u"Validation Date") && errors[0].contains(u"2024/09/31")) << errors[0].toStdString();
    // The readable start date and the card number are still preset, so one bad date does not stop
    // the rest.
    EXPECT_EQ(child<QDateEdit>(dialog, "dtpFrDate")->date(), QDate(2024, 1, 1));
    EXPECT_EQ(child<QPushButton>(dialog, "bbnFrCard")->text(), u"0000000777");
}

TEST_F(CardReportTest, ReportChoiceTicksFingerPrintOnlyForFPDetail)
{
    TfrmSelRepCard dialog(s.db().qryWork);
    auto *report = child<QComboBox>(dialog, "cmbReport");
    auto *fprint = child<QCheckBox>(dialog, "chbFPrint");
    EXPECT_TRUE(fprint->isChecked());
    const struct
    {
        int choice;
        // The steps run on one dialog and build on each other. The last goes from 2 back to 0,
        // which shows that the tick is taken off again and not merely left off.
        bool ticked;
    } steps[] = { { 1, false }, { 0, false }, { 2, true }, { 0, false } };
    for (const auto &step : steps) {
        report->setCurrentIndex(step.choice);
        EXPECT_EQ(fprint->isChecked(), step.ticked) << step.choice;
    }
    // "Detail" then "Summary": no fingerprint condition, so a master card is listed too.
    child<QCheckBox>(dialog, "chbSelGTour")->setChecked(false);
    // Guard tour was unticked just above, so only a leftover fingerprint condition could still
    // keep card 100 out.
    EXPECT_TRUE(selected(dialog).contains(QStringLiteral("100")));
}

TEST_F(CardReportTest, NamePickedToBeforeFromIsPutInOrderAndBlankMatchNumberIsRefused)
{
    TfrmSelRepCard dialog(s.db().qryWork);
    // Replaces the window for choosing a card user with a function that picks Adams at once, so
    // the click below needs no modal window.
    SetCardUserRecordPicker([](QWidget *, const QString &index, int, PickedCardUser &picked, bool) {
        // The picker must be asked to list by name, as it is a name range that is being filled.
        EXPECT_EQ(index, u"I_STAFFN");
        picked.staffName = QStringLiteral("Adams");
        return true;
    });
    child<QCheckBox>(dialog, "chbSelAllCName")->setChecked(false);
    child<QPushButton>(dialog, "bbnToCName")->click();
    // Adams was picked for the "to" end but sorts before Unlisted User, so the two ends trade
    // places.
    EXPECT_EQ(child<QLineEdit>(dialog, "edtFrCName")->text(), u"Adams");
    EXPECT_EQ(child<QLineEdit>(dialog, "edtToCName")->text(), u"Unlisted User");
    SetCardUserRecordPicker({});

    auto *match = child<QSpinBox>(dialog, "speDualNo");
    match->setValue(12);
    // setValue cannot leave a spin box blank, so the text is cleared in the line edit inside it.
    match->findChild<QLineEdit *>()->clear();
    s.messages().clear();
    // No focus moves in this test, so the handler for leaving the field is called directly.
    dialog.speDualNoExit();
    ASSERT_EQ(s.messages().boxes().size(), 1u);
    EXPECT_EQ(s.messages().boxes()[0].lines.Line2, u"Invalid blank data entry!");
    // The earlier 12 must not survive the refused entry: the number goes to 0.
    EXPECT_EQ(match->value(), 0);
}

// A name picked for the name range shows whole, as long as the card user
// table holds names.
TEST_F(CardReportTest, TheNameRangeShowsALongNameWhole)
{
    TfrmSelRepCard dialog(s.db().qryWork);
    const QString name = QStringLiteral("WILHELMINA MARGARETHA VANDERWAL");
    // The picker refers to the local name, so it must be reset before this test ends.
    SetCardUserRecordPicker([&](QWidget *, const QString &, int, PickedCardUser &picked, bool) {
        picked.staffName = name;
        return true;
    });
    child<QCheckBox>(dialog, "chbSelAllCName")->setChecked(false);
    child<QPushButton>(dialog, "bbnFrCName")->click();
    SetCardUserRecordPicker({});
    dialog.show();
    // The smallest size the dialog allows is the hardest case for a long name. The events are then
    // processed so that the layout has settled before the edits are measured.
    dialog.resize(dialog.minimumSize());
    QCoreApplication::processEvents();
    for (const char *edit : { "edtFrCName", "edtToCName" }) {
        SCOPED_TRACE(edit);
        // The name was picked for the "from" end only, yet both ends must read it.
        EXPECT_EQ(child<QLineEdit>(dialog, edit)->text(), name);
        EXPECT_TRUE(ShowsWhole(child<QLineEdit>(dialog, edit), name));
        // Thirty-five capital Ws, one of the widest letters in common fonts, need more room than
        // an ordinary name of that length.
        EXPECT_TRUE(ShowsWhole(child<QLineEdit>(dialog, edit), QString(35, u'W')));
    }
}

// A card user whose every printed text is as long as the card user table
// holds it: nothing of the summary's row is cut.
TEST_F(CardReportTest, SummaryPrintsValuesAsLongAsTheirFieldsWhole)
{
    // The widths come from the table's own definition, so the test follows along if a field is
    // made wider.
    const TableDef *def = FindTableDef(QStringLiteral("Kx7USER"));
    ASSERT_NE(def, nullptr);
    // Starts from card 300, so the dates and flags that are not overwritten print the known values
    // added to the list further down.
    Row card = kCards.first();
    card["T_CARDNO"] = QStringLiteral("0000000900");
    QStringList values { card["T_CARDNO"] };
    int index = 0;
    for (const char *name : { "T_STAFFC", "T_STAFFN", "T_DEPART", "T_TITLE", "T_ACCESS", "T_FLRACC", "T_SHIFT" })
        for (const DbfFieldDef &field : def->fields)
            if (field.name == QLatin1String(name)) {
                // The running index gives each field its own filling, and the field's width sets
                // the length.
                card[name] = FieldFilling(index++, field.width);
                values << card[name];
            }
    // The card number and seven fields make eight. A name missing from the definition would simply
    // be skipped by the loop, and this count catches that.
    ASSERT_EQ(values.size(), 8);
    s.addCard(card);
    DbfQuery query;
    query.select(s.db().SysDataPath(), QStringLiteral("Kx7USER.DBF"),
        DbfCondition::equal(QStringLiteral("T_CARDNO"), QStringLiteral("0000000900")));
    TR_CardSumForm form(query);
    // The pages are prepared once, and the same pages are both saved and examined, so the PDF is
    // compared with the layout that produced it.
    const ReportPages pages = form.report()->prepare();
    const QString pdf = m_out.filePath(QStringLiteral("long.pdf"));
    ASSERT_TRUE(pages.savePdf(pdf));
    // The faults are joined and compared with an empty text, so a failure prints the texts that
    // were cut and not just a count.
    EXPECT_EQ(CutTexts(pages.page(0), pdfWords(pdf), values + QStringList { "15/09/2005", "15/09/2006", "Yes", "No" })
                  .join(u'\n')
                  .toStdString(),
        "");
}

// Five card users of short names: every text of the summary at the body
// size, read back from the PDF beside the footer's "Page" (printed at the
// report's own 9 points); every word whole in its box, none against another,
// and no letter cut in the page drawn at print resolution.
TEST_F(CardReportTest, SummaryOfShortNamesPrintsAtTheBodySizeWhole)
{
    DbfQuery query;
    query.select(s.db().SysDataPath(), QStringLiteral("Kx7USER.DBF"));
    TR_CardSumForm form(query);
    const ReportPages pages = form.report()->prepare();
    const QString pdf = m_out.filePath(QStringLiteral("summary.pdf"));
    EXPECT_EQ(PaperFaults(pages, pdf).join(u'\n').toStdString(), "");
    const QList<PdfWord> words = pdfWords(pdf);
    // "Page" serves as the ruler: its size is known to be 9 points, so the size of other words can
    // be worked out by comparison.
    const auto page = std::find_if(words.cbegin(), words.cend(), [](const PdfWord &w) { return w.text == u"Page"; });
    ASSERT_NE(page, words.cend());
    for (const char *value :
        { "0000000300", "S1", "Young", "O'Neil", "15/09/2005", "SALES", "MANAGER", "NIGHT", "Yes" }) {
        const auto word = std::find_if(
            words.cbegin(), words.cend(), [&](const PdfWord &w) { return w.text == QLatin1String(value); });
        // The word has to be found before it is measured, as the next line dereferences the
        // iterator.
        ASSERT_NE(word, words.cend()) << value;
        // A value passes if it measures from 8.8 to 9.2 points, which leaves room for small
        // differences in measuring.
        EXPECT_NEAR(PrintedPoints(*word, *page, 9), 9, 0.2) << value;
    }
}

// The detail's labels beside their values, on every card: each label whole
// in its box, clear of the value beside it, on paper as in the text.
TEST_F(CardReportTest, DetailPrintsEveryLabelWholeBesideItsValue)
{
    DbfQuery query;
    query.select(s.db().SysDataPath(), QStringLiteral("Kx7USER.DBF"),
        DbfCondition::equal(QStringLiteral("T_CARDNO"), QStringLiteral("0000000300")));
    // Both flags are on, so the two labels set by the user are printed and checked along with the
    // fixed ones.
    TR_CardDetailForm form(query, { true, true, QStringLiteral("Locker No"), QStringLiteral("Parking Lot") });
    const QString pdf = m_out.filePath(QStringLiteral("detail.pdf"));
    EXPECT_EQ(PaperFaults(form.report()->prepare(), pdf).join(u'\n').toStdString(), "");
    const QString text = pdfPages(pdf).join(u'\f');
    EXPECT_TRUE(text.contains(QStringLiteral("Total Medical Expenses :"))) << text.toStdString();
}

// Prints card 300 in the summary and in the detail and compares the text with its stored fields.
// Dates stored year first, such as 2005/09/15, are printed day first as 15/09/2005, and Y and N
// become Yes and No.
TEST_F(CardReportTest, SummaryAndDetailPrintDatesFlagsLabelsAndTemplateIds)
{
    DbfQuery query;
    query.select(s.db().SysDataPath(), QStringLiteral("Kx7USER.DBF"),
        DbfCondition::equal(QStringLiteral("T_CARDNO"), QStringLiteral("0000000300")));
    {
        // The inner block ends the summary form before the detail forms are built over the same
        // query.
        TR_CardSumForm form(query);
        const QString text = pdfText(form);
        EXPECT_TRUE(text.contains("Card User Summary Report"));
        static const QRegularExpression line(
            QStringLiteral("1\\s+0000000300\\s+S1\\s+Young\\s+15/09/2005\\s+15/09/2006\\s+SALES\\s+CLERK\\s+001\\s+"
                           "000\\s+DAY\\s+Yes\\s+No"));
        // The pattern allows any white space between columns, since the text read back from a PDF
        // does not keep exact spacing. Its leading 1 stands before the card number on the printed
        // line.
        EXPECT_TRUE(line.match(text).hasMatch()) << text.toStdString();
    }
    const struct
    {
        bool flag1, flag2;
    } cases[] = { { true, false }, { false, true } };
    // One flag is on at a time, so a label that followed the wrong flag would show up in both
    // cases.
    for (const auto &c : cases) {
        TUserDefRec userDef { c.flag1, c.flag2, QStringLiteral("Locker No"), QStringLiteral("Parking Lot") };
        TR_CardDetailForm form(query, userDef);
        const QString text = pdfText(form);
        EXPECT_TRUE(text.contains("Card User Setting Report"));
        // The match and shift numbers' fields are longer than the ten
        // characters a table stores of a field's name.
        static const QRegularExpression line(
            QStringLiteral("0000000300\\s+S1\\s+Young\\s+15/09/2005\\s+15/09/2006\\s+Yes\\s+No\\s+007\\s+Yes\\s+002"));
        // The tail of the pattern follows the stored fields in turn: active Y, SMS N, match number
        // 007, guard tour Y, shift 002.
        EXPECT_TRUE(line.match(text).hasMatch()) << text.toStdString();
        // The stored 12345678 is printed as two halves of four digits, the second in brackets.
        EXPECT_TRUE(text.contains("1234 (5678)")) << text.toStdString();
        EXPECT_TRUE(text.contains("Card Only"));
        EXPECT_TRUE(text.contains("Door Accessibility :"));
        EXPECT_EQ(text.contains("Locker No :"), c.flag1) << text.toStdString();
        EXPECT_EQ(text.contains("Parking Lot :"), c.flag2) << text.toStdString();
        // The value is expected in both cases, although its label appears only with the first
        // flag.
        EXPECT_TRUE(text.contains("Locker 7"));
    }
}

// A card user whose every text is as long as its field holds, beside the
// others: each layout keeps the layout rules on paper (boxes inside the
// page, one size down a column, nothing condensed, no two texts touching,
// no word broken) and prints every text whole.
TEST_F(CardReportTest, EveryLayoutKeepsTheLayoutRulesWithTheLongestValues)
{
    // A copy of card 300 under a new number, so the fields not filled below keep ordinary values.
    Row longest = kCards.first();
    longest["T_CARDNO"] = "0000000900";
    int i = 0;
    for (const char *field : { "T_STAFFN", "T_STAFFC", "T_DEPART", "T_TITLE", "T_SHIFT", "T_USER1", "T_USER2",
             "T_STAFFADD", "T_VEH", "T_STAFFIC" })
        longest[field] = FieldFilling(i++, FieldWidth(QStringLiteral("Kx7USER"), QLatin1String(field)));
    s.addCard(longest);
    DbfQuery query;
    // The empty condition selects every card user, so the long values are printed beside the short
    // ones of the other five.
    query.select(s.db().SysDataPath(), QStringLiteral("Kx7USER.DBF"), {}, { QStringLiteral("T_CARDNO") });
    TUserDefRec userDef { true, true, QStringLiteral("Locker No"), QStringLiteral("Parking Lot") };
    TR_CardSumForm summary(query);
    TR_CardDetailForm detail(query, userDef);
    // The list type is spelled out because the two forms are of different classes and are handled
    // here through their common base.
    for (ReportForm *form : std::initializer_list<ReportForm *> { &summary, &detail }) {
        SCOPED_TRACE(form->report()->ReportTitle().toStdString());
        const ReportPages pages = form->report()->prepare();
        ASSERT_FALSE(pages.isEmpty());
        // The layout check looks at the first page, while the paper check below is given all the
        // pages.
        EXPECT_EQ(LayoutFaults(pages.page(0), form->report()->printableRect()).join(u'\n').toStdString(), "");
        EXPECT_EQ(PaperFaults(pages, m_out.filePath(QStringLiteral("longest.pdf"))).join(u'\n').toStdString(), "");
    }
}

// Adds four controllers, three of them with fingerprint readers, and expects a line for each of
// those three for the one card left by the filter.
TEST_F(CardReportTest, FingerprintSummaryPrintsOneLinePerFingerprintController)
{
    DbfTable controllers;
    const QString file = QStringLiteral("Kx7CTRLER.DBF");
    // Opened with its indexes, so the records appended below are entered in them too.
    controllers.open(s.db().SysDataPath(), file, FindTableDef(file)->indexes);
    const struct
    {
        const char *name, *desc, *bus, *unit;
        bool fingerprint;
    } units[] = {
        { "FP-A", "Lobby reader", "0", "1", true },
        { "PLAIN", "Door panel", "0", "2", false },
        { "FP-B", "Store reader", "0", "3", true },
        { "FP-C", "Gate reader", "1", "4", true },
    };
    for (const auto &u : units) {
        controllers.append();
        controllers.fieldByName(QStringLiteral("T_NAME")).setAsString(QLatin1String(u.name));
        controllers.fieldByName(QStringLiteral("T_DESC")).setAsString(QLatin1String(u.desc));
        controllers.fieldByName(QStringLiteral("T_BUSNO")).setAsString(QLatin1String(u.bus));
        controllers.fieldByName(QStringLiteral("T_ADDR")).setAsString(QLatin1String(u.unit));
        controllers.post();
        const bool fingerprint = u.fingerprint;
        // The table record does not carry the fingerprint setting here: it is set on the
        // controller's slot in the communication system, found by the same bus and unit. Both have
        // to be filled for the report to know the controller.
        s.station().comm().EditController(QByteArray(u.bus).toInt(), QByteArray(u.unit).toInt(),
            [fingerprint](TController &slot) { slot.FingerprintModel = fingerprint; });
    }
    // Closed before the report form is built, so the form finds the finished records.
    controllers.close();

    TR_CardFPSumForm form;
    // The plain controller adds no rows, so 5 cards times 3 fingerprint controllers gives 15.
    EXPECT_EQ(form.tblFPUser().recordCount(), 15); // five cards on three controllers
    // Narrows the card users after the form has been built: the 15 rows exist already, but only
    // those for card 200 should be printed.
    form.tblCardUser().setFilter(
        DbfQuery::filterOf(DbfCondition::equal(QStringLiteral("T_CARDNO"), QStringLiteral("0000000200"))));
    const QString text = pdfText(form);
    EXPECT_TRUE(text.contains("Card User Summary Report (Finger Print)"));
    // The captured groups are the controller name, bus and unit, the last two padded to two
    // digits: bus 1 and unit 4 read "01 04".
    static const QRegularExpression line(QStringLiteral(
        "(FP-[ABC])\\s+\\w+ reader\\s+(\\d\\d)\\s+(\\d\\d)\\s+00000\\s+0000\\s+\\(0\\)\\s+0000\\s+\\(0\\)\\s+0\\s+0"));
    QStringList printed;
    for (auto it = line.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        printed << m.captured(1) + u' ' + m.captured(2) + u' ' + m.captured(3);
    }
    // Compares the order as well as the lines, so the controllers must come by bus and then unit.
    EXPECT_EQ(printed, (QStringList { "FP-A 00 01", "FP-B 00 03", "FP-C 01 04" })) << text.toStdString();
    EXPECT_FALSE(text.contains("PLAIN"));
    EXPECT_FALSE(text.contains("Young"));
    // Adams is the name on card 200, so this shows that the filter kept the right card and did not
    // empty the report.
    EXPECT_TRUE(text.contains("Adams"));
}

TEST_F(CardReportTest, ItemOpenerPresetsTheDialogFromTheCard)
{
    ASSERT_TRUE(ItemOpenerRegistered(QStringLiteral("TfrmSelRepCard")));
    QString from;
    QStringList cards;
    // The values are copied out while the dialog is open, and rejecting it lets OpenRegisteredFor
    // return so that they can be checked.
    auto shown = whenModal<TfrmSelRepCard>([&](TfrmSelRepCard &dialog) {
        from = dialog.findChild<QPushButton *>(QStringLiteral("bbnFrCard"))->text();
        cards = selected(dialog);
        dialog.reject();
    });
    // Opens the dialog by its registered name with only a card number, so the preset has to be
    // made by the opener itself.
    OpenRegisteredFor(QStringLiteral("TfrmSelRepCard"), nullptr, QStringLiteral("0000000300"));
    EXPECT_EQ(from, u"0000000300");
    EXPECT_EQ(cards, QStringList { "300" });
}

} // namespace

namespace {

// Goes the whole way from the report choice and a preset card through OK to the printed text, once
// for each of the three layouts.
TEST_F(CardReportTest, OkPreviewsTheChosenLayoutOverTheSelectedCards)
{
    const struct
    {
        int report;
        const char *title;
    } cases[] = { { 0, "Card User Summary Report" }, { 1, "Card User Setting Report" },
        { 2, "Card User Summary Report (Finger Print)" } };
    for (const auto &c : cases) {
        const QString path = m_out.filePath(QStringLiteral("ok.pdf"));
        // The file of the case before is removed, so a layout that never reached the previewer
        // cannot pass on an old PDF.
        QFile::remove(path);
        // Saves the pages in place of showing them. The function refers to the local path, so it
        // is reset before the path goes out of scope.
        SetReportPreviewer([&](const ReportPages &pages, QWidget *) { pages.savePdf(path); });
        {
            // The block destroys the dialog before the state it leaves behind is checked.
            TfrmSelRepCard dialog(s.db().qryWork);
            child<QComboBox>(dialog, "cmbReport")->setCurrentIndex(c.report);
            ASSERT_TRUE(dialog.PresetCard(QStringLiteral("0000000200")));
            child<QPushButton>(dialog, "bbnOK")->click();
        }
        SetReportPreviewer({});
        // The work query and the user table belong to the shared database and outlive the dialog,
        // so neither may be left open or filtered for its next user.
        EXPECT_FALSE(s.db().qryWork.isOpen());
        EXPECT_FALSE(s.db().UserTable.isFiltered());
        const QString text = pdfPages(path).join(u'\f');
        EXPECT_TRUE(text.contains(QLatin1String(c.title))) << c.report;
        EXPECT_TRUE(text.contains("Adams")) << c.report;
        // The other four names must be missing, which shows that the dialog's selection reached
        // the report and not the whole table.
        for (const char *other : { "Young", "O'Neil", "Brown", "Chan" })
            EXPECT_FALSE(text.contains(QLatin1String(other))) << c.report << other;
    }
}

} // namespace
