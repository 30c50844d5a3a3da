// The launcher menu: every way a button's form can end (closed, failing to
// be made, opened by an opener that succeeds or fails) runs its after-close
// action once; buttons on pages follow their rights like the others; every
// button shows a picture beside its caption.

#include "DialogTestSupport.h"
#include "ScriptedMessageService.h"
#include "TempStation.h"

#include "kit/LauncherMenu.h"
#include "store/Globals.h"

#include <QImage>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

#include <stdexcept>

namespace {

class LauncherMenuTest : public ::testing::Test
{
protected:
    // Gives 50 places: F, 0, F, then 47 zeros. The last number of a button counts these places
    // from 1, so (2, 1, 1) and (2, 1, 3) are granted and (2, 1, 2) is not. The body runs after
    // station and boxes are constructed, so the rights are written last.
    LauncherMenuTest() { CurrentUser().item(2, 1) = QStringLiteral("F0F") + QString(47, u'0'); }
    TempStation station;
    ScriptedMessageService boxes;
};

TEST_F(LauncherMenuTest, AfterCloseRunsHoweverTheFormEnded)
{
    ModalSafetyNet net;
    struct Case
    {
        const char *name;
        std::function<QDialog *(QWidget *)> make;
        FormOpener open;
        QStringList errors;
    };
    // Turns null by itself when the dialog is destroyed. It must be declared before the cases,
    // because the first one captures it by reference.
    QPointer<QDialog> made;
    const Case cases[] = {
        { "shown and closed",
            [&](QWidget *owner) {
                made = new QDialog(owner);
                // Registered while the form is being made, so that it is in place before the menu
                // runs the form modally.
                onNextModal<QDialog>([](QDialog &d) { d.reject(); });
                return made.data();
            },
            {}, {} },
        { "failed to be made", [](QWidget *) -> QDialog * { throw std::runtime_error("no table"); }, {},
            { "no table" } },
        { "made nothing", [](QWidget *) -> QDialog * { return nullptr; }, {}, {} },
        { "an opener", {}, [](QWidget *) { return false; }, {} },
        { "an opener that failed", {}, [](QWidget *) -> bool { throw std::runtime_error("disk"); }, { "disk" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        int closed = 0;
        LauncherMenu menu(QStringLiteral("Menu"));
        QToolButton *button = menu.addButton(
            { QStringLiteral("spbOne"), QStringLiteral("&One"), 2, 1, 1, c.make, c.open, [&] { ++closed; } });
        menu.show();
        // A disabled button ignores click(), and the count below would then fail for the wrong
        // reason.
        ASSERT_TRUE(button->isEnabled());
        button->click();
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(boxes.errors(), c.errors);
        // The menu is still in scope and no event loop runs after click(), so the form must be
        // gone by the time the click returns.
        EXPECT_TRUE(made.isNull()) << "the form is freed";
    }
}

TEST_F(LauncherMenuTest, ButtonsOnPagesFollowTheirRights)
{
    LauncherMenu menu(QStringLiteral("Menu"));
    menu.addPage(QStringLiteral("tbsOne"), QStringLiteral("One"));
    menu.addButton({ QStringLiteral("spbA"), QStringLiteral("A"), 2, 1, 1, {}, {}, {} });
    menu.addButton({ QStringLiteral("spbB"), QStringLiteral("B"), 2, 1, 2, {}, {}, {} });
    QWidget *two = menu.addPage(QStringLiteral("tbsTwo"), QStringLiteral("Two"));
    QToolButton *copy = menu.addButton({ QStringLiteral("spbA2"), QStringLiteral("A"), 2, 1, 1, {}, {}, {} });
    menu.addButton({ QStringLiteral("spbC"), QStringLiteral("C"), 2, 1, 3, {}, {}, {} });
    menu.show();
    EXPECT_EQ(menu.pages()->count(), 2);
    // A button goes to the page added last, so this one sits on the second page although it shares
    // caption and right with spbA.
    EXPECT_EQ(copy->parentWidget(), two);
    EXPECT_TRUE(menu.button(QStringLiteral("spbA"))->isEnabled());
    EXPECT_FALSE(menu.button(QStringLiteral("spbB"))->isEnabled());
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_TRUE(menu.button(QStringLiteral("spbC"))->isEnabled());

    // The rights are read again each time the menu is activated.
    CurrentUser().item(2, 1) = QString(50, u'0');
    // With 50 zeros the first place turns from F to 0, so both buttons that hang on (2, 1, 1) go
    // off, one on each page.
    menu.FormActivate();
    EXPECT_FALSE(menu.button(QStringLiteral("spbA"))->isEnabled());
    EXPECT_FALSE(copy->isEnabled());
}

TEST_F(LauncherMenuTest, EveryButtonShowsAPictureBesideItsCaption)
{
    LauncherMenu menu(QStringLiteral("Menu"));
    // Known buttons, one with a theme icon and one drawn by the station, and one it does not know.
    for (const char *name : { "spbSysUser", "spbDoor", "spbSomethingNew" })
        menu.addButton({ QLatin1String(name), QStringLiteral("Caption"), 2, 1, 1, {}, {}, {} });
    menu.show();
    for (const char *name : { "spbSysUser", "spbDoor", "spbSomethingNew" }) {
        SCOPED_TRACE(name);
        QToolButton *button = menu.button(QLatin1String(name));
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        const QImage picture = button->icon().pixmap(button->iconSize()).toImage();
        ASSERT_FALSE(picture.isNull());
        // A pixmap can be valid and yet fully transparent, so the pixels with some opacity are
        // counted; a blank picture gives 0 and fails.
        int drawn = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                drawn += qAlpha(picture.pixel(x, y)) > 0;
        EXPECT_GT(drawn, 100);
    }
}

} // namespace
