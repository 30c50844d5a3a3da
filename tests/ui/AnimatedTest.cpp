// The frame-strip control: stepping through its frames by its timer's tick,
// the frame kept in range, its timer started and stopped by Play and
// Interval, and what it paints.

#include "WaitUntil.h"

#include "ui/TAnimated.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A strip of count frames, 10 x 10 each, frame i filled with colours[i].
QImage strip(const QList<QColor> &colours)
{
    // The frames lie side by side, so two colours give an image of 20 x 10 with frame 1 starting
    // at x = 10.
    QImage image(10 * int(colours.size()), 10, QImage::Format_RGB32);
    for (int i = 0; i < colours.size(); ++i)
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                image.setPixelColor(10 * i + x, y, colours[i]);
    return image;
}

// One run of the control. The length of framesAfterTicks also sets how many ticks the test gives.
struct TickCase
{
    const char *name;
    int frameCount;
    int start;
    bool reverse;
    bool loop;
    QList<int> framesAfterTicks; // the frame after each tick
    bool playingAtEnd;
};

TEST(AnimatedTest, TicksStepTheFramesAndStopAtTheEndWithoutLoop)
{
    // Without loop, play ends on the tick that reaches the last frame, not on one after it:
    // "reverse once" goes from 2 to 1 to 0 and has stopped by then. With loop, 2 is followed by 0
    // going forward, and 0 by the last frame in reverse.
    const TickCase cases[] = {
        { "forward once", 2, 0, false, false, { 1 }, false },
        { "forward looping", 3, 0, false, true, { 1, 2, 0, 1 }, true },
        { "reverse once", 3, 2, true, false, { 1, 0 }, false },
        { "reverse looping", 2, 0, true, true, { 1, 0, 1 }, true },
    };
    for (const TickCase &c : cases) {
        SCOPED_TRACE(c.name);
        TAnimated animated;
        animated.resize(10, 10);
        animated.SetFrameCount(c.frameCount);
        animated.SetFrame(c.start);
        animated.SetReverse(c.reverse);
        animated.SetLoop(c.loop);
        // Any interval above zero lets the timer run. No events are processed in this test, so the
        // frames move only by the TimerTick calls below.
        animated.SetInterval(1000);
        animated.SetPlay(true);
        ASSERT_TRUE(animated.Ticking());
        QList<int> seen;
        for (int i = 0; i < c.framesAfterTicks.size(); ++i) {
            animated.TimerTick();
            seen << animated.Frame();
        }
        EXPECT_EQ(seen, c.framesAfterTicks);
        EXPECT_EQ(animated.Play(), c.playingAtEnd);
        EXPECT_EQ(animated.Ticking(), c.playingAtEnd);
    }
}

TEST(AnimatedTest, FramesAreKeptInRangeAndEachChangeIsToldOnce)
{
    TAnimated animated;
    animated.SetFrameCount(3);
    QList<QPair<int, int>> told; // requested, shown
    // The handler gets the requested number, while Frame() already gives the new frame when it
    // runs.
    animated.SetOnChangeFrame([&](TAnimated *sender, int requested) {
        EXPECT_EQ(sender, &animated);
        told.append({ requested, sender->Frame() });
    });
    // With three frames, a negative request shows the last frame, so -1 and -5 both give 2. A
    // request past the end wraps round: 4 gives 1 and 3 gives 0.
    const struct
    {
        int requested;
        int shown;
    } steps[] = { { 1, 1 }, { 1, 1 }, { -1, 2 }, { -5, 2 }, { 4, 1 }, { 3, 0 }, { 0, 0 } };
    QList<QPair<int, int>> expected;
    int shown = 0;
    for (const auto &s : steps) {
        animated.SetFrame(s.requested);
        EXPECT_EQ(animated.Frame(), s.shown) << s.requested;
        // Only a change of the shown frame is told. The seven steps give four calls: (1, 1), (-1,
        // 2), (4, 1) and (3, 0).
        if (s.shown != shown)
            expected.append({ s.requested, s.shown });
        shown = s.shown;
    }
    EXPECT_EQ(told, expected);
}

TEST(AnimatedTest, PlayAndIntervalStartAndStopTheTimerThatStepsTheFrames)
{
    TAnimated animated;
    animated.SetFrameCount(2);
    animated.SetPlay(true);
    EXPECT_FALSE(animated.Ticking()); // no interval yet
    animated.SetInterval(5);
    EXPECT_TRUE(animated.Ticking());
    // Here the real timer drives the frames. Coming back to 0 needs looping, which the test does
    // not set, so it relies on the control looping by default.
    ASSERT_TRUE(waitUntil([&] { return animated.Frame() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return animated.Frame() == 0; }));
    // An interval of 0 stops the timer but leaves Play on, which is why the next interval starts
    // it again without another SetPlay.
    animated.SetInterval(0);
    EXPECT_FALSE(animated.Ticking());
    EXPECT_TRUE(animated.Play());
    animated.SetInterval(5);
    EXPECT_TRUE(animated.Ticking());
    animated.SetPlay(false);
    EXPECT_FALSE(animated.Ticking());
}

TEST(AnimatedTest, PaintsTheFrameWhiteWhenEmptyAndTheControlsColourForTheTransparentOne)
{
    const QColor red(255, 0, 0), green(0, 255, 0), window(10, 20, 30);
    // grab() paints the control into a picture without showing it on a screen.
    const auto render = [&](TAnimated &a) { return a.grab().toImage(); };

    TAnimated empty;
    EXPECT_EQ(empty.size(), QSize(30, 30));
    EXPECT_EQ(render(empty).pixelColor(15, 15), QColor(Qt::white));

    TAnimated animated;
    animated.resize(10, 10);
    QPalette palette = animated.palette();
    // A colour found in neither frame, so a pixel showing it can only come from the control's
    // background.
    palette.setColor(QPalette::Window, window);
    animated.setPalette(palette);
    animated.SetBitMap(strip({ red, green }));
    EXPECT_EQ(animated.height(), 10);
    animated.SetFrameCount(2);
    EXPECT_EQ(render(animated).pixelColor(5, 5), red);
    animated.SetFrame(1);
    EXPECT_EQ(render(animated).pixelColor(5, 5), green);
    // Only pixels of this colour give way to the background; the red frame checked last must still
    // paint as before.
    animated.SetTransparentColor(green);
    EXPECT_EQ(render(animated).pixelColor(5, 5), window);
    animated.SetFrame(0);
    EXPECT_EQ(render(animated).pixelColor(5, 5), red);
}

} // namespace
