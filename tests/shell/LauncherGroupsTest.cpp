// The launcher menus whose buttons stand in groups: each group's caption
// over its buttons, in the menu's order, translated with the menu.

#include "ShellTestSupport.h"
#include "WholeStation.h"

#include "attendance/forms/TfrmTAMMenu.h"
#include "guardtour/TfrmGTMMenu.h"
#include "logs/TfrmRpTranMenu.h"
#include "logs/TfrmTsDataManMenu.h"
#include "ui/ApplyLanguage.h"

#include <QGroupBox>
#include <QTabWidget>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// Holds a table of launcher menus and compares it with the real widgets. For each entry the test
// builds and shows the menu, walks its pages, and records every group box with the object names of
// the tool buttons inside it. Captions are checked during the walk, by running position; button
// lists are compared afterwards, once the group counts agree. Order means the order in which
// findChildren returns widgets, not their place on screen.
struct Group
{
    const char *title;
    QStringList buttons; // in order
};

struct MenuGroups
{
    const char *menu;
    std::function<LauncherMenu *()> make;
    // Flat across pages, so a repeated caption such as "Process" in TfrmTAMMenu is told apart only
    // by its position.
    QList<Group> groups; // every group of the menu, page by page
};

const MenuGroups kMenus[] = {
    { "TfrmRpTranMenu", [] { return new TfrmRpTranMenu; },
        { { "Transaction", { "spbTrnView", "spbTrnLog" } },
            { "Card User Transaction", { "spbCardTrack", "spbCardDis" } } } },
    { "TfrmTsDataManMenu", [] { return new TfrmTsDataManMenu; },
        { { "Export", { "spbDtExp", "spbLgExp" } }, { "Import", { "spbCdImp" } },
            { "House Keeping", { "spbBakSys", "spbClrLog", "spbReindex" } } } },
    { "TfrmTAMMenu", [] { return new TfrmTAMMenu; },
        { { "Process", { "spbCardTA", "spbWorkShift", "spbCardSet", "spbDRebuild", "spbDMaster" } },
            { "Report", { "spbDAna", "spbDDet", "spbDMast", "spbDSpecial", "spbDMBreak" } },
            { "Process", { "spbMMaster", "spbCardTA2", "spbWorkShift1", "spbCardSet1", "spbMRebuild" } },
            { "Report", { "spbMDet", "spbMSpecial", "spbMMast" } } } },
    { "TfrmGTMMenu", [] { return new TfrmGTMMenu; },
        { { "Process", { "spbGTLReb" } }, { "Report", { "spbRGTSum", "spbRGTDet", "spbRGTAna" } } } },
};

TEST(LauncherGroups, EveryGroupOfAMenuShowsItsCaptionOverItsButtons)
{
    WholeStation whole;
    const MarkingTranslator translator;
    // Passes each group title through Translate, which is why the titles expected below stand in
    // angle brackets.
    SetLanguageApplier([](QWidget *form) {
        for (QGroupBox *group : form->findChildren<QGroupBox *>())
            group->setTitle(Translate(group->title()));
    });
    for (const MenuGroups &m : kMenus) {
        SCOPED_TRACE(m.menu);
        const std::unique_ptr<LauncherMenu> menu(m.make());
        menu->show();
        QList<Group> shown;
        // Each page in turn, each group with the menu's buttons it holds.
        const QList<QWidget *> pages = menu->pages() ? [&] {
            // A menu without a tab widget counts as a single page, the menu itself.
            QList<QWidget *> all;
            for (int i = 0; i < menu->pages()->count(); ++i)
                all << menu->pages()->widget(i);
            return all;
        }()
                                                     : QList<QWidget *> { menu.get() };
        for (QWidget *page : pages)
            for (QGroupBox *group : page->findChildren<QGroupBox *>()) {
                // The title stays null because the caption is checked straight from the widget.
                Group g { nullptr, {} };
                for (QToolButton *button : group->findChildren<QToolButton *>())
                    g.buttons << button->objectName();
                shown.append(g);
                // The group was just appended, so size minus one is its index: the third group of
                // TfrmTAMMenu reads entry 2 and must show "<Process>". For a surplus group,
                // value() gives a default Group instead of reading past the list.
                EXPECT_EQ(group->title(), u'<' + QLatin1String(m.groups.value(shown.size() - 1).title) + u'>');
                // Only the first page's groups must be visible, since a tab widget hides the pages
                // that are not current.
                EXPECT_TRUE(group->isVisibleTo(menu.get()) || page != pages.first());
            }
        // Must be fatal, as the loop below indexes both lists with the same i.
        ASSERT_EQ(shown.size(), m.groups.size());
        for (int i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i].buttons, m.groups[i].buttons) << m.groups[i].title;
    }
    SetLanguageApplier({});
}

} // namespace
