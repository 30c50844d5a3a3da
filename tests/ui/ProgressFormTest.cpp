// The progress window builds offscreen with its parts and applies the
// language when shown.

#include "ui/ApplyLanguage.h"
#include "ui/TProgressForm.h"

#include <QLabel>
#include <QProgressBar>
#include <gtest/gtest.h>

TEST(ProgressFormTest, BuildsWithItsPartsAndAppliesTheLanguageOnShow)
{
    std::vector<QWidget *> applied;
    SetLanguageApplier([&](QWidget *form) { applied.push_back(form); });

    TProgressForm form;
    EXPECT_EQ(form.windowTitle(), "Portalis");
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    auto *top = form.findChild<QLabel *>("TopMsg");
    auto *bottom = form.findChild<QLabel *>("BottomMsg");
    auto *panel2 = form.findChild<QWidget *>("Panel2");
    auto *bar = form.findChild<QProgressBar *>("ProgressBar");
    ASSERT_TRUE(top && bottom && panel2 && bar);
    EXPECT_EQ(bar->parentWidget(), panel2);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(form.TopMsg(), top);
    EXPECT_EQ(form.ProgressBar(), bar);

    form.show();
    EXPECT_FALSE(form.isModal());
    EXPECT_EQ(applied, std::vector<QWidget *> { &form });
    SetLanguageApplier({});
}
