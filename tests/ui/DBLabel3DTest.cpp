// The three-dimensional label rendered to an image: where the light and the
// dark copies of the text fall for each relief, the disabled colour, the
// background, and the caption that follows a linked table's row.

#include "dbase/DbfMaintenance.h"
#include "dbase/DbfTable.h"
#include "ui/TDBLabel3D.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QColor kBackground(255, 255, 255);
const QColor kText(255, 0, 0);
const QColor kLight(0, 255, 0);
const QColor kDark(0, 0, 255);
const QColor kGreyText(128, 128, 128);

struct Spot
{
    int count = 0;
    double x = 0;
    double y = 0;
};

// How many pixels of a colour the image holds, and their centre.
Spot spotOf(const QImage &image, const QColor &colour)
{
    Spot s;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour) {
                ++s.count;
                s.x += x;
                s.y += y;
            }
    if (s.count > 0) {
        s.x /= s.count;
        s.y /= s.count;
    }
    return s;
}

QImage render(TDBLabel3D &label)
{
    QPalette pal = label.palette();
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        pal.setColor(group, QPalette::Window, kBackground);
        pal.setColor(group, QPalette::WindowText, group == QPalette::Disabled ? kGreyText : kText);
        pal.setColor(group, QPalette::Light, kLight);
        pal.setColor(group, QPalette::Dark, kDark);
    }
    label.setPalette(pal);
    QFont font = label.font();
    font.setPixelSize(28);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias); // pure colours, so that each copy can be told apart
    label.setFont(font);
    label.resize(160, 48);
    return label.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(DBLabel3DTest, ReliefFallsOnTheSidesItsStyleSays)
{
    const struct
    {
        TDBLabel3D::TTextStyle style;
        const char *name;
        int lightSide; // -1: light above and left of the text, dark below and right; +1 the reverse; 0 none
    } cases[] = {
        { TDBLabel3D::tsRaised, "raised", -1 },
        { TDBLabel3D::tsLowered, "lowered", +1 },
        { TDBLabel3D::tsNone, "none", 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TDBLabel3D label(QStringLiteral("HW"));
        label.setTextStyle(c.style);
        const QImage image = render(label);
        const Spot text = spotOf(image, kText);
        const Spot light = spotOf(image, kLight);
        const Spot dark = spotOf(image, kDark);
        ASSERT_GT(text.count, 50);
        if (c.lightSide == 0) {
            EXPECT_EQ(light.count, 0);
            EXPECT_EQ(dark.count, 0);
            continue;
        }
        ASSERT_GT(light.count, 10);
        ASSERT_GT(dark.count, 10);
        const Spot &before = c.lightSide < 0 ? light : dark; // above and left of the text
        const Spot &after = c.lightSide < 0 ? dark : light;
        EXPECT_LT(before.x, text.x);
        EXPECT_LT(before.y, text.y);
        EXPECT_GT(after.x, text.x);
        EXPECT_GT(after.y, text.y);
    }
}

TEST(DBLabel3DTest, DefaultsToLoweredAndADisabledLabelDrawsItsTextGrey)
{
    TDBLabel3D label(QStringLiteral("HW"));
    EXPECT_EQ(label.TextStyle(), TDBLabel3D::tsLowered);
    label.setEnabled(false);
    const QImage image = render(label);
    EXPECT_EQ(spotOf(image, kText).count, 0);
    EXPECT_GT(spotOf(image, kGreyText).count, 50);
    EXPECT_GT(spotOf(image, kLight).count, 10);
}

TEST(DBLabel3DTest, BackgroundIsFilledUnlessTransparent)
{
    TDBLabel3D label(QStringLiteral("HW"));
    label.setTextStyle(TDBLabel3D::tsNone);
    EXPECT_EQ(render(label).pixelColor(0, 0), kBackground);

    // A transparent label leaves what was there: nothing, in a fresh image.
    label.setTransparent(true);
    QImage image(label.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
}

TEST(DBLabel3DTest, AmpersandIsAPrefixOnlyWithShowAccelChar)
{
    // The drawn width tells: "&&&" is one ampersand as a prefix, three as plain text.
    TDBLabel3D label(QStringLiteral("&&&"));
    label.setTextStyle(TDBLabel3D::tsNone);
    const int asPrefix = spotOf(render(label), kText).count;
    label.setShowAccelChar(false);
    const int asText = spotOf(render(label), kText).count;
    EXPECT_GT(asPrefix, 0);
    EXPECT_GT(asText, asPrefix * 2);
}

TEST(DBLabel3DTest, EmptyCaptionTakesTheRoomOfABlank)
{
    TDBLabel3D empty;
    TDBLabel3D blank(QStringLiteral(" "));
    EXPECT_EQ(empty.sizeHint().height(), blank.sizeHint().height());
    EXPECT_GT(empty.sizeHint().width(), 0);
}

TEST(DBLabel3DTest, CaptionFollowsTheLinkedFieldOfTheCurrentRow)
{
    QTemporaryDir dir;
    DbfMaintenance::createTable(dir.filePath(QStringLiteral("Kx7DEPART.DBF")),
        { DbfFieldDef::text(QStringLiteral("T_NAME"), 10), DbfFieldDef::text(QStringLiteral("T_DESC"), 30) }, {});
    DbfTable table;
    table.open(dir.path(), QStringLiteral("Kx7DEPART.DBF"));
    for (const char *desc : { "Sales", "Stores" }) {
        table.append();
        table.fieldByName(QStringLiteral("T_DESC")).setAsString(QLatin1String(desc));
        table.post();
    }
    table.first();

    TDBLabel3D label(QStringLiteral("before"));
    label.setDataField(QStringLiteral("T_DESC"));
    EXPECT_EQ(label.text(), "before"); // no table linked yet
    label.setDataSource(&table);
    EXPECT_EQ(label.text(), "Sales");
    table.next();
    label.DataChange();
    EXPECT_EQ(label.text(), "Stores");

    for (const char *field : { "", "T_NOSUCH" }) {
        label.setDataField(QLatin1String(field));
        EXPECT_EQ(label.text(), "") << field;
    }
    label.setDataField(QStringLiteral("T_DESC"));
    table.close();
    label.DataChange();
    EXPECT_EQ(label.text(), "");
}

} // namespace
