// The progress window builds offscreen with its parts and applies the
// language when shown; installed behind the data module, it shows the
// open-all and close-all step by step.

#include "ScriptedMessageService.h"
#include "TempStation.h"
#include "store/TPortalisDB.h"
#include "ui/ApplyLanguage.h"
#include "ui/TProgressForm.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <gtest/gtest.h>

TEST(ProgressFormTest, BuildsWithItsPartsAndAppliesTheLanguageOnShow)
{
    std::vector<QWidget *> applied;
    // The applier is a global hook and this lambda holds the local vector by reference, so the
    // empty function set at the end has to take it out before the vector goes away.
    SetLanguageApplier([&](QWidget *form) { applied.push_back(form); });

    TProgressForm form;
    EXPECT_EQ(form.windowTitle(), "Portalis");
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    auto *top = form.findChild<QLabel *>("TopMsg");
    auto *bottom = form.findChild<QLabel *>("BottomMsg");
    auto *panel2 = form.findChild<QWidget *>("Panel2");
    auto *bar = form.findChild<QProgressBar *>("ProgressBar");
    // Stops here when a part is missing, since the checks below read through these pointers.
    ASSERT_TRUE(top && bottom && panel2 && bar);
    EXPECT_EQ(bar->parentWidget(), panel2);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(form.TopMsg(), top);
    EXPECT_EQ(form.ProgressBar(), bar);

    form.show();
    EXPECT_FALSE(form.isModal());
    // Comparing the whole list demands exactly one call, made for the form itself; a second call,
    // or one for a child widget, would fail.
    EXPECT_EQ(applied, std::vector<QWidget *> { &form });
    SetLanguageApplier({});
}

namespace {

// The progress windows on screen.
std::vector<TProgressForm *> progressForms()
{
    std::vector<TProgressForm *> forms;
    // Hidden windows count too, because visibility is not looked at, so an empty result means the
    // windows are gone and not merely out of sight.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *form = qobject_cast<TProgressForm *>(w))
            forms.push_back(form);
    return forms;
}

// Reads the progress window at every step of the data module's jobs.
class WatchedDB : public TPortalisDB
{
public:
    using TPortalisDB::TPortalisDB;

    // Copies of what the window showed, because the window no longer exists by the time the test
    // checks the steps.
    struct Step
    {
        bool visible;
        int bar;
        int barMaximum;
        QString title;
        QString item;
    };
    std::vector<Step> steps;

    void StepProgress(int Position, const QString &Caption) override
    {
        // The base call comes first so that the window already shows this step when it is read.
        TPortalisDB::StepProgress(Position, Caption);
        const std::vector<TProgressForm *> forms = progressForms();
        // A step without exactly one window is not recorded, so the later check for 32 steps fails
        // too and stops the test before it indexes the list.
        if (forms.size() != 1) {
            ADD_FAILURE() << forms.size() << " progress windows at step " << Position;
            return;
        }
        const TProgressForm *form = forms.front();
        steps.push_back(Step { form->isVisible(), form->ProgressBar()->value(), form->ProgressBar()->maximum(),
            form->TopMsg()->text(), form->BottomMsg()->text() });
    }
};

} // namespace

TEST(ProgressFormTest, TheDataModuleOpensAndClosesItsTablesBehindIt)
{
    TempStation station;
    ScriptedMessageService boxes;
    WatchedDB db(station.path(QStringLiteral("SYSDATA")), station.folder());
    // The validation makes every table and ends with the open-all.
    db.ValidateDataFiles();
    const QList<TPortalisDB::StartupStep> &set = TPortalisDB::StartupSet();
    ASSERT_EQ(db.steps.size(), 32u);
    for (int i = 0; i < 32; ++i) {
        SCOPED_TRACE(set[i].caption);
        const WatchedDB::Step &s = db.steps[size_t(i)];
        EXPECT_TRUE(s.visible);
        EXPECT_EQ(s.bar, i + 1);
        EXPECT_EQ(s.barMaximum, 32);
        EXPECT_EQ(s.title, "Opening Database Files");
        EXPECT_EQ(s.item, QLatin1String(set[i].caption));
    }
    EXPECT_TRUE(progressForms().empty());

    db.steps.clear();
    EXPECT_EQ(db.CloseDatabaseFiles(true), 32);
    ASSERT_EQ(db.steps.size(), 32u);
    for (int i = 0; i < 32; ++i) {
        SCOPED_TRACE(set[i].caption);
        const WatchedDB::Step &s = db.steps[size_t(i)];
        // Closing runs the bar down while the captions keep the opening order: index 0 leaves 31
        // and index 31 leaves 0.
        EXPECT_EQ(s.bar, 31 - i);
        EXPECT_EQ(s.barMaximum, 32);
        EXPECT_EQ(s.title, "Closing Database Files");
        EXPECT_EQ(s.item, QLatin1String(set[i].caption));
    }
    EXPECT_TRUE(progressForms().empty());
}
