// The about box: what it shows, and its countdown run by its own timer at a
// short interval until it closes itself.

#include "ShellTestSupport.h"

#include "shell/TAboutForm.h"
#include "shell/TitleText.h"
#include "ui/ApplyLanguage.h"
#include "ui/TDBLabel3D.h"

#include <QProgressBar>
#include <QTimer>

#include <vector>

namespace {

QString labelText(QWidget &form, const char *name)
{
    auto *label = form.findChild<TDBLabel3D *>(name);
    EXPECT_NE(label, nullptr) << name;
    return label ? label->text() : QString();
}

TEST(AboutFormTest, ShowsTheTitleVersionAndTheInstallationsLines)
{
    MarkingTranslator translator;
    std::vector<QWidget *> applied;
    SetLanguageApplier([&](QWidget *form) { applied.push_back(form); });
    TAboutForm form;
    EXPECT_EQ(form.windowTitle(), "About");
    EXPECT_NE(form.findChild<QWidget *>("Image2"), nullptr);
    EXPECT_EQ(labelText(form, "TitleName"), TitleText());
    EXPECT_EQ(labelText(form, "VersionName"), "5.8.2.0");
    EXPECT_EQ(labelText(form, "DescriptionName"), "Door Access Control and Monitoring System");
    EXPECT_TRUE(labelText(form, "DBLabel3D1").startsWith("Build Date : 20"));
    EXPECT_FALSE(form.ProgressBar1()->isVisibleTo(&form));
    EXPECT_EQ(form.ProgressBar1()->maximum(), 100);
    EXPECT_EQ(form.Timer1()->interval(), 1000);
    EXPECT_FALSE(form.Timer1()->isActive());

    form.show();
    // Only the first four characters of the version pass through the translation.
    EXPECT_EQ(labelText(form, "VersionName"), "<5.8.>2.0");
    EXPECT_EQ(applied, std::vector<QWidget *> { &form });
    EXPECT_EQ(form.countdown(), 10);
    EXPECT_TRUE(form.Timer1()->isActive());
    form.close();
    EXPECT_FALSE(form.Timer1()->isActive());
    SetLanguageApplier({});
}

TEST(AboutFormTest, ClosesItselfAtTheEleventhTickAfterCountingDownOnTheBar)
{
    ModalSafetyNet safetyNet;
    TAboutForm form(nullptr, 1);
    struct Tick
    {
        bool open;
        bool barShown;
        int barValue;
        int barMaximum;
    };
    std::vector<Tick> ticks;
    // Connected after the form's own handler, so each entry is the state the tick left.
    QObject::connect(form.Timer1(), &QTimer::timeout, [&] {
        ticks.push_back({ form.isVisible(), form.ProgressBar1()->isVisible(), form.ProgressBar1()->value(),
            form.ProgressBar1()->maximum() });
    });
    form.exec();

    ASSERT_EQ(ticks.size(), 11u);
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        const Tick &t = ticks[size_t(n - 1)];
        EXPECT_TRUE(t.open);
        EXPECT_EQ(t.barShown, n >= 5);
        if (n >= 5) {
            EXPECT_EQ(t.barValue, 10 - n);
            EXPECT_EQ(t.barMaximum, 5);
        }
    }
    EXPECT_FALSE(ticks.back().open);
    EXPECT_FALSE(form.Timer1()->isActive());
}

} // namespace
