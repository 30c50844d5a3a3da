// The selection block of the report option forms: "Don't Care" boxes, the
// card and name ranges picked through the card user finder, the range
// condition run by the structured select, and dates kept in order.

#include "DialogTestSupport.h"

#include "dbase/DbfQuery.h"
#include "ui/FormRegistry.h"
#include "ui/ReportSelection.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The finder answers with the next scripted card user; none left is Cancel.
class ScriptedFinder
{
public:
    // The installed picker captures this, so the object must stay at its address and alive while
    // buttons can be clicked.
    ScriptedFinder()
    {
        SetCardUserRecordPicker([this](QWidget *, const QString &index, int tag, PickedCardUser &picked, bool) {
            // The request is recorded before the answers are looked at, so a cancelled call also
            // shows up in indexes and tags.
            indexes << index;
            tags << tag;
            if (answers.isEmpty())
                return false;
            picked = answers.takeFirst();
            return true;
        });
    }
    // Installs an empty picker, so that no later call reaches the destroyed object.
    ~ScriptedFinder() { SetCardUserRecordPicker({}); }

    // Queues one answer. Answers are used up in the order they were added, one for each call of
    // the finder.
    void answer(const QString &card, const QString &name) { answers.append({ card, name, {}, {} }); }

    QList<PickedCardUser> answers;
    QStringList indexes;
    QList<int> tags;
};

} // namespace

TEST(ReportSelection, DontCareTickedAtStartTurnsItsControlsOff)
{
    QWidget form;
    auto *box = MakeDontCareBox(&form, "chbSelAllCard", 1);
    auto *button = MakeCardBoundButton(&form, "bbnFrCard", 1, false);
    auto *edit = new QLineEdit(&form);
    auto *spin = new QSpinBox(&form);
    // Binding applies the box's present state at once, without waiting for a toggle. Buttons get
    // disabled, while the line edit and the spin box become read-only.
    BindDontCare(box, { button, edit, spin });

    EXPECT_EQ(box->text(), QStringLiteral("Don't Care"));
    EXPECT_EQ(box->property("tag").toInt(), 1);
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_TRUE(spin->isReadOnly());

    box->setChecked(false);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_FALSE(spin->isReadOnly());

    // The last argument makes the box start unticked, and binding it must then leave the button
    // enabled.
    auto *unticked = MakeDontCareBox(&form, "chbSelAllDate", 3, false);
    auto *other = new QPushButton(&form);
    BindDontCare(unticked, { other });
    EXPECT_TRUE(other->isEnabled());
}

// A From pick overwrites both ends, whatever To held before. A To pick replaces only To, and the
// two are swapped if it lies below From. So From 500 and then To 100 gives 100 to 500, but To 300
// and then From 800 gives 800 to 800.
TEST(ReportSelection, PickedBoundsSetBothOrOrderThePair)
{
    const struct
    {
        const char *what;
        QList<std::pair<bool, QString>> picks; // (From?, card)
        QString from, to;
    } cases[] = {
        { "start", {}, QStringLiteral("0000000000"), QStringLiteral("9999999999") },
        { "From sets both", { { true, QStringLiteral("0000000500") } }, QStringLiteral("0000000500"),
            QStringLiteral("0000000500") },
        { "To alone", { { false, QStringLiteral("0000000700") } }, QStringLiteral("0000000000"),
            QStringLiteral("0000000700") },
        { "To above From", { { true, QStringLiteral("0000000500") }, { false, QStringLiteral("0000000900") } },
            QStringLiteral("0000000500"), QStringLiteral("0000000900") },
        { "To below From swaps", { { true, QStringLiteral("0000000500") }, { false, QStringLiteral("0000000100") } },
            QStringLiteral("0000000100"), QStringLiteral("0000000500") },
        { "From after To resets both",
            { { false, QStringLiteral("0000000300") }, { true, QStringLiteral("0000000800") } },
            QStringLiteral("0000000800"), QStringLiteral("0000000800") },
    };
    for (const auto &c : cases) {
        QWidget form;
        // The last argument chooses the starting bound: false gives 0000000000 and true gives
        // 9999999999, which the case without picks checks.
        auto *from = MakeCardBoundButton(&form, "bbnFrCard", 1, false);
        auto *to = MakeCardBoundButton(&form, "bbnToCard", 2, true);
        ReportRange range(ReportRange::CardNo, from, to, nullptr);
        range.connectPicker(from, true);
        range.connectPicker(to, false);
        // A new finder for each case starts with empty records, so the checks below see only this
        // case's calls.
        ScriptedFinder finder;
        for (const auto &[isFrom, card] : c.picks) {
            // The answer has to be queued before the click, because the click calls the finder at
            // once and an empty queue counts as Cancel.
            finder.answer(card, QStringLiteral("Name of ") + card);
            (isFrom ? from : to)->click();
        }
        EXPECT_EQ(from->text(), c.from) << c.what;
        EXPECT_EQ(to->text(), c.to) << c.what;
        for (const QString &index : finder.indexes)
            EXPECT_EQ(index, QStringLiteral("I_CARDNO")) << c.what;
        // The finder is asked with tag 0 for both ends, although the buttons are made with 1 and
        // 2.
        for (int tag : finder.tags)
            EXPECT_EQ(tag, 0) << c.what;
    }
}

TEST(ReportSelection, NameRangeTakesStaffNamesThroughTheFinderByName)
{
    QWidget form;
    auto *from = new QLineEdit(QStringLiteral("Unlisted User"), &form);
    auto *to = new QLineEdit(QStringLiteral("Unlisted User"), &form);
    auto *pickFrom = new QPushButton(&form);
    auto *pickTo = new QPushButton(&form);
    ReportRange range(ReportRange::StaffName, from, to, nullptr);
    range.connectPicker(pickFrom, true);
    range.connectPicker(pickTo, false);

    ScriptedFinder finder;
    // A To name picked before the From name: the pair is put in order.
    finder.answer(QStringLiteral("0000000002"), QStringLiteral("Adams"));
    // Only To is picked, so the pair becomes Unlisted User to Adams for a moment. Adams sorts
    // first, and the two change places.
    pickTo->click();
    EXPECT_EQ(from->text(), QStringLiteral("Adams"));
    EXPECT_EQ(to->text(), QStringLiteral("Unlisted User"));
    finder.answer(QStringLiteral("0000000003"), QStringLiteral("Young"));
    // The From pick sets both ends to Young. That is why the To pick of Brown below swaps into
    // Brown to Young, with nothing left of Adams.
    pickFrom->click();
    finder.answer(QStringLiteral("0000000004"), QStringLiteral("Brown"));
    pickTo->click();
    EXPECT_EQ(from->text(), QStringLiteral("Brown"));
    EXPECT_EQ(to->text(), QStringLiteral("Young"));
    // Three picks so far, all made through the name index rather than the card index.
    EXPECT_EQ(finder.indexes, QStringList(3, QStringLiteral("I_STAFFN")));

    // Cancel leaves the bounds alone.
    pickFrom->click();
    EXPECT_EQ(from->text(), QStringLiteral("Brown"));
    EXPECT_EQ(to->text(), QStringLiteral("Young"));
}

TEST(ReportSelection, RangeConditionIncludesBothBoundsAndTakesQuotesAsWritten)
{
    // The single letters only identify the rows in the results. The range is applied to the second
    // value of each row.
    TagTableFixture table({ { QStringLiteral("A"), QStringLiteral("Adams") },
        { QStringLiteral("B"), QStringLiteral("O'Neil") }, { QStringLiteral("C"), QStringLiteral("O'Neill") },
        { QStringLiteral("D"), QStringLiteral("Oneil") }, { QStringLiteral("E"), QStringLiteral("Young") } });
    // Equal bounds must still find their own row, as O'Neil does. Adams to O'Neill leaves out
    // Oneil, because its n sorts after the apostrophe. A range without matching rows gives an
    // empty list and no error.
    const struct
    {
        QString from, to;
        QStringList names;
    } cases[] = {
        { QStringLiteral("O'Neil"), QStringLiteral("O'Neil"), { QStringLiteral("B") } },
        { QStringLiteral("Adams"), QStringLiteral("O'Neill"),
            { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") } },
        { QStringLiteral("O"), QStringLiteral("P"), // byte order: "'" < "n"
            { QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D") } },
        { QStringLiteral("Z"), QStringLiteral("Z"), {} },
    };
    for (const auto &c : cases) {
        QLineEdit from(c.from), to(c.to);
        ReportRange range(ReportRange::StaffName, &from, &to, nullptr);
        DbfQuery query;
        // The condition text goes through the real query engine, so an apostrophe in a bound that
        // broke the expression would show up here as wrong rows.
        query.select(table.folder(), QLatin1String(TagTableFixture::FileName),
            range.condition(QStringLiteral("T_DESC")), { QStringLiteral("T_NAME") });
        QStringList names;
        for (query.first(); !query.eof(); query.next())
            names << query.fieldByName(QStringLiteral("T_NAME")).asString();
        EXPECT_EQ(names, c.names) << c.from.toStdString() << ".." << c.to.toStdString();
    }
}

// The text form pads month and day to two digits. The order rule is a swap, so neither of the two
// dates the user entered is lost.
TEST(ReportSelection, DatesAreTextsAndSwapAsSoonAsFromPassesTo)
{
    EXPECT_EQ(SelectionDate(QDate(2005, 9, 15)), QStringLiteral("2005/09/15"));

    QDateEdit from(QDate(2024, 3, 1)), to(QDate(2024, 3, 31));
    KeepDatesInOrder(&from, &to);
    // 10 April lies after the To date of 31 March, so the dates change places.
    from.setDate(QDate(2024, 4, 10));
    EXPECT_EQ(from.date(), QDate(2024, 3, 31));
    EXPECT_EQ(to.date(), QDate(2024, 4, 10));
    // The same rule from the other side: 1 January lies before the From date of 31 March, so it
    // moves to From and 31 March goes back to To.
    to.setDate(QDate(2024, 1, 1));
    EXPECT_EQ(from.date(), QDate(2024, 1, 1));
    EXPECT_EQ(to.date(), QDate(2024, 3, 31));
    // To already holds this date and the pair is in order, so From must not move.
    to.setDate(QDate(2024, 3, 31));
    EXPECT_EQ(from.date(), QDate(2024, 1, 1));
}
