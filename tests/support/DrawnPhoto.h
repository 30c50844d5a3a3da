#pragma once
// Where a photo of one colour was drawn in a widget's picture, and whether it
// was drawn as a photo should be: scaled to fit the widget, its proportions
// kept, centred.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

// The smallest rectangle that holds every pixel of colour; empty when there is none.
inline QRect DrawnArea(const QImage &picture, const QColor &colour)
{
    QRect area;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, y) == colour)
                area |= QRect(x, y, 1, 1);
    return area;
}

// widget shows a photo of photoSize in colour: the largest size of the
// photo's proportions that fits the widget's contents, in their middle (to
// a pixel of rounding).
inline void ExpectPhotoDrawnToFit(QWidget *widget, const QSize &photoSize, const QColor &colour)
{
    const QImage shot = widget->grab().toImage();
    const QRect place = widget->contentsRect();
    const QRect drawn = DrawnArea(shot, colour);
    ASSERT_FALSE(drawn.isEmpty()) << "no photo drawn";
    const QSize fitted = photoSize.scaled(place.size(), Qt::KeepAspectRatio);
    const auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
    EXPECT_TRUE(near(drawn.width(), fitted.width()) && near(drawn.height(), fitted.height()))
        << "drawn " << drawn.width() << "x" << drawn.height() << ", fitted " << fitted.width() << "x" << fitted.height()
        << " in " << place.width() << "x" << place.height();
    EXPECT_TRUE(near(drawn.center().x(), place.center().x()) && near(drawn.center().y(), place.center().y()))
        << "drawn at " << drawn.x() << "," << drawn.y() << " in " << place.x() << "," << place.y() << " "
        << place.width() << "x" << place.height();
}
