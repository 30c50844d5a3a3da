// The pictures of the station's buttons: drawn from the installed icon theme
// where it has them, and from the station's own SVG files where it has not or
// where no theme can be found at all, so that no button is ever blank.

#include "ui/StationIcons.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <set>

namespace {

// Buttons of the main tool bar and one of every kind of the setting menus,
// and a name the station does not know.
const char *const kButtons[] = { "sbContent", "sbTCPCon", "sbDrGlob", "sbDrIndiv", "sbTimeSet", "sbTimeZone",
    "sbCardDB", "sbFindCard", "sbDailyTA", "sbSave", "sbReindex", "spbSysUser", "spbHolSetT1", "spbController",
    "spbEvnRelay", "spbSite", "spbFlrZone", "spbDrInter", "spbCardPIN", "spbTrnView", "spbCdImp", "spbClrLog",
    "spbGTRoute", "spbDMaster", "spbBLClear", "spbNoSuchButton" };

// Pixels that are neither transparent nor the picture's most common colour:
// a blank or empty picture has none.
int drawnPixels(const QImage &image)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                ++counts[image.pixel(x, y)];
    int most = 0, all = 0;
    for (const auto &[colour, n] : counts) {
        most = std::max(most, n);
        all += n;
    }
    return counts.size() < 2 ? 0 : all - most / 2;
}

int drawn(const QIcon &icon)
{
    return drawnPixels(icon.pixmap(32, 32).toImage());
}

// Puts the theme lookup back however a test ends.
struct ThemeLookup
{
    ThemeLookup()
    {
        PrepareIconTheme();
        name = QIcon::themeName();
        fallback = QIcon::fallbackThemeName();
        paths = QIcon::themeSearchPaths();
    }
    ~ThemeLookup()
    {
        QIcon::setThemeSearchPaths(paths);
        QIcon::setFallbackThemeName(fallback);
        QIcon::setThemeName(name);
    }
    QString name, fallback;
    QStringList paths;
};

TEST(StationIcons, EveryOwnPictureDrawsSomething)
{
    PrepareIconTheme();
    const QStringList files = QDir(QStringLiteral(":/station-icons")).entryList();
    ASSERT_GE(files.size(), 20);
    for (const QString &file : files)
        EXPECT_GT(drawn(QIcon(QStringLiteral(":/station-icons/") + file)), 60) << file.toStdString();
    for (const char *name : kButtons)
        EXPECT_TRUE(QFile::exists(StationIconFile(QLatin1String(name)))) << name;
}

TEST(StationIcons, TheInstalledThemeGivesThePicturesItHasOffscreen)
{
    const ThemeLookup keep;
    // The setup installs the theme; without a desktop the station names it.
    EXPECT_EQ(QIcon::themeName(), QLatin1String(StationIconTheme));
    std::set<QString> fromTheme;
    for (const char *name : kButtons) {
        SCOPED_TRACE(name);
        const QString themeName = StationIconThemeName(QLatin1String(name));
        if (!themeName.isEmpty()) {
            EXPECT_TRUE(QIcon::hasThemeIcon(themeName)) << themeName.toStdString();
            EXPECT_EQ(StationIcon(QLatin1String(name)).name(), themeName);
            fromTheme.insert(themeName);
        }
        EXPECT_GT(drawn(StationIcon(QLatin1String(name))), 60);
    }
    EXPECT_GE(fromTheme.size(), 10u);
}

TEST(StationIcons, WithNoThemeFoundEveryButtonStillHasItsOwnPicture)
{
    const ThemeLookup keep;
    QIcon::setThemeSearchPaths({});
    QIcon::setThemeName(QStringLiteral("NoSuchTheme"));
    QIcon::setFallbackThemeName(QStringLiteral("NoSuchTheme"));
    for (const char *name : kButtons) {
        SCOPED_TRACE(name);
        const QIcon icon = StationIcon(QLatin1String(name));
        EXPECT_TRUE(icon.name().isEmpty());
        EXPECT_GT(drawn(icon), 60);
    }
}

} // namespace
