// The card photo picture: photos of every shape are drawn scaled to fit,
// proportions kept, in the middle, and the widget asks its layout for the
// same place whatever photo it holds.

#include "DrawnPhoto.h"

#include "ui/PhotoView.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(PhotoView, APhotoOfAnyShapeIsDrawnToFitAndLeavesTheSizeHintsAlone)
{
    PhotoView view;
    view.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    view.resize(200, 170);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QSize hint = view.sizeHint();
    const QSize smallest = view.minimumSizeHint();
    const struct
    {
        const char *name;
        QSize photo;
    } cases[] = {
        { "a portrait", QSize(300, 400) },
        { "a wide picture", QSize(640, 160) },
        { "smaller than its place", QSize(12, 16) },
        { "much larger than its place", QSize(3000, 2000) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QImage photo(c.photo, QImage::Format_RGB32);
        photo.fill(Qt::green);
        view.setPhoto(photo);
        ExpectPhotoDrawnToFit(&view, c.photo, Qt::green);
        EXPECT_EQ(view.sizeHint(), hint);
        EXPECT_EQ(view.minimumSizeHint(), smallest);
    }
    view.clear();
    EXPECT_TRUE(view.photo().isNull());
    EXPECT_TRUE(DrawnArea(view.grab().toImage(), Qt::green).isEmpty());
}

} // namespace
