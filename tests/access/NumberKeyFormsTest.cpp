// The number key of the access forms (door access levels, floor zones, floor
// access levels, interlock groups) typed as an operator types it, places
// skipped over included, and saved: one table of cases for all four.

#include "DoorStation.h"

#include "access/TfrmDrAccSet.h"
#include "access/TfrmDrInterlockSet.h"
#include "access/TfrmFlrAccSet.h"
#include "access/TfrmFlrZoneSet.h"

#include <QFocusEvent>

#include <functional>

namespace {

// Types into a number edit: digits as keys, a blank as a move over one place.
void typeNumber(QLineEdit *edit, const QString &typed)
{
    edit->clear();
    edit->setCursorPosition(0);
    for (const QChar c : typed) {
        if (c == u' ')
            QTest::keyClick(edit, Qt::Key_Right);
        else
            QTest::keyClicks(edit, QString(c));
    }
}

struct AccessForm
{
    const char *name;
    const char *file;
    std::function<SetupForm *()> make;
    // What Add needs before the number is typed (the interlock's controller).
    std::function<void(SetupForm &, DoorStation &)> prepare;
};

TEST(NumberKeyForms, ABlankPlaceBetweenDigitsIsRefusedAtSaveInEveryForm)
{
    DoorStation st;
    TPortalisDB &db = st.db();
    db.CreateFlrZoneTable(db.FlrZoneTable, QStringLiteral("Kx7FZONE"), true);
    db.CreateFlrAccTable(db.FlrAccTable, QStringLiteral("Kx7FACC"), true);
    db.CreateDrInterTable(db.DrInterTable, QStringLiteral("Kx7DRINTER"), true);
    const auto noPreparation = [](SetupForm &, DoorStation &) {};
    const AccessForm forms[] = {
        { "access level", "Kx7DACC.DBF", [] { return new TfrmDrAccSet; }, noPreparation },
        { "floor zone", "Kx7FZONE.DBF", [] { return new TfrmFlrZoneSet; }, noPreparation },
        { "floor access", "Kx7FACC.DBF", [] { return new TfrmFlrAccSet; }, noPreparation },
        { "interlock", "Kx7DRINTER.DBF", [] { return new TfrmDrInterlockSet; },
            [](SetupForm &form, DoorStation &s) {
                s.pickController = QStringLiteral("STD");
                static_cast<TfrmDrInterlockSet &>(form).bbnCtlTag()->click();
            } },
    };
    const struct
    {
        const char *typed; // a blank: a place skipped over
        const char *stored; // nullptr: refused with "Invalid data entry!"
    } cases[] = {
        { "0 5", nullptr },
        { "1 5", nullptr },
        { "  7", "007" },
        { "6", "006" },
        { "05", "005" },
    };
    for (const AccessForm &f : forms) {
        std::unique_ptr<SetupForm> form(f.make());
        form->show();
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(f.name) + ": \"" + c.typed + "\"");
            st.boxes().clear();
            const QStringList before = st.rows(QLatin1String(f.file)).keys();
            form->bbnAdd()->click();
            f.prepare(*form, st);
            typeNumber(form->keyEdit(), QLatin1String(c.typed));
            form->bbnAdd()->click(); // Save, the number never left
            const QStringList after = st.rows(QLatin1String(f.file)).keys();
            if (c.stored) {
                EXPECT_TRUE(st.boxes().errors().isEmpty()) << st.boxes().errors().join(u'|').toStdString();
                QStringList expected = QStringList(before) << QLatin1String(c.stored);
                expected.sort();
                EXPECT_EQ(after, expected);
            } else {
                EXPECT_EQ(st.boxes().errors(), QStringList { "Invalid data entry!" });
                EXPECT_EQ(after, before);
            }
        }
    }
}

TEST(NumberKeyForms, LeavingTheNumberRefusesABlankPlaceWhereTheFormChecksIt)
{
    DoorStation st;
    TPortalisDB &db = st.db();
    db.CreateDrInterTable(db.DrInterTable, QStringLiteral("Kx7DRINTER"), true);
    const struct
    {
        const char *typed;
        const char *shown;
        bool refused;
    } cases[] = { { "0 5", "001", true }, { "5", "005", false }, { "100", "001", true }, { " 9", "009", false } };
    TfrmDrInterlockSet form;
    form.show();
    form.bbnAdd()->click();
    st.pickController = QStringLiteral("STD");
    form.bbnCtlTag()->click();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        st.boxes().clear();
        typeNumber(form.medName(), QLatin1String(c.typed));
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(form.medName(), &out);
        EXPECT_EQ(form.medName()->text(), QLatin1String(c.shown));
        EXPECT_EQ(st.boxes().errors(), c.refused ? QStringList { "Invalid data entry!" } : QStringList());
    }
}

} // namespace
