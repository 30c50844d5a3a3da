/*
 * Finds the icon for a button from its object name. The name leads through a fixed table to a
 * theme icon name and a picture file of the program's own, and StationIcon joins the two, the file
 * serving where the theme has no such icon. PrepareIconTheme must run before the first lookup,
 * since it registers the picture files and settles the search paths and theme names; StationIcon
 * calls it each time, and only the first call does any work.
 */
#include "ui/StationIcons.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QStringList>

// Resources of a static library are registered by hand.
static void initStationIcons()
{
    // This macro must not be used inside a namespace, so the function stands outside the unnamed
    // one below.
    Q_INIT_RESOURCE(ui_icons);
}

namespace {

// The two sources of one button's picture. Both point to string literals, so a Picture can be
// copied freely and owns nothing.
struct Picture
{
    // An empty name means that no theme icon is asked for and the file is always used.
    const char *theme; // the freedesktop icon name
    const char *file; // the station's own SVG, under :/station-icons/
};

// The answer for a name that the table lacks. It lives as long as the program, so pictureOf can
// return it by reference.
const Picture kSettings { "preferences-system", "settings.svg" };

// Buttons of the same name mean the same thing on every menu (spbDoor is the
// door setting wherever it stands).
const QHash<QString, Picture> &pictures()
{
    // Built on the first call and never changed afterwards, which keeps references to its entries
    // valid. Keys match the whole object name, case included: "spbTimeSet" and "spbTimeSet2" need
    // an entry each even though they share a picture.
    static const QHash<QString, Picture> table = {
        // The main tool bar.
        { QStringLiteral("sbContent"), { "help-contents", "help.svg" } },
        { QStringLiteral("sbTCPCon"), { "network-transmit-receive", "network.svg" } },
        { QStringLiteral("sbDrGlob"), { "", "doors.svg" } },
        { QStringLiteral("sbDrIndiv"), { "", "door.svg" } },
        { QStringLiteral("sbTimeSet"), { "appointment-soon", "clock.svg" } },
        { QStringLiteral("sbTimeZone"), { "appointment-new", "calendar.svg" } },
        { QStringLiteral("sbCardDB"), { "contact-new", "card.svg" } },
        { QStringLiteral("sbFindCard"), { "edit-find", "find.svg" } },
        { QStringLiteral("sbDailyTA"), { "", "attendance.svg" } },
        { QStringLiteral("sbSave"), { "document-save", "save.svg" } },
        { QStringLiteral("sbReindex"), { "view-refresh", "refresh.svg" } },
        // Software setting.
        { QStringLiteral("spbCmdAcc"), { "security-high", "key.svg" } },
        { QStringLiteral("spbSysUser"), { "system-users", "users.svg" } },
        { QStringLiteral("spbPwdSet"), { "dialog-password", "key.svg" } },
        // Time setting and hardware setting.
        { QStringLiteral("spbTimeSet"), { "appointment-soon", "clock.svg" } },
        { QStringLiteral("spbTimeSet2"), { "appointment-soon", "clock.svg" } },
        { QStringLiteral("spbTimeZone"), { "appointment-new", "calendar.svg" } },
        { QStringLiteral("spbTimeZone2"), { "appointment-new", "calendar.svg" } },
        { QStringLiteral("spbHolSetT1"), { "x-office-calendar", "calendar.svg" } },
        { QStringLiteral("spbHolSetT2"), { "x-office-calendar", "calendar.svg" } },
        { QStringLiteral("spbWorkShift"), { "document-open-recent", "clock.svg" } },
        { QStringLiteral("spbWorkShift1"), { "document-open-recent", "clock.svg" } },
        { QStringLiteral("spbController"), { "", "controller.svg" } },
        { QStringLiteral("spbEvnRelay"), { "", "relay.svg" } },
        { QStringLiteral("spbSite"), { "", "site.svg" } },
        { QStringLiteral("spbDoor"), { "", "door.svg" } },
        { QStringLiteral("spbDrGlob"), { "", "doors.svg" } },
        { QStringLiteral("spbDrAcc"), { "security-high", "key.svg" } },
        { QStringLiteral("spbDrInter"), { "changes-prevent", "lock.svg" } },
        { QStringLiteral("spbFlrZone"), { "", "lift.svg" } },
        { QStringLiteral("spbFlrAcc"), { "", "lift.svg" } },
        // Card user setting.
        { QStringLiteral("spbDepartment"), { "x-office-address-book", "users.svg" } },
        { QStringLiteral("spbJob"), { "user-info", "users.svg" } },
        { QStringLiteral("spbCardSet"), { "contact-new", "card.svg" } },
        { QStringLiteral("spbCardSet1"), { "contact-new", "card.svg" } },
        { QStringLiteral("spbCardUser"), { "contact-new", "card.svg" } },
        { QStringLiteral("spbCardPIN"), { "dialog-password", "key.svg" } },
        // Transaction log reports.
        { QStringLiteral("spbTrnView"), { "document-print-preview", "report.svg" } },
        { QStringLiteral("spbTrnLog"), { "x-office-document", "report.svg" } },
        { QStringLiteral("spbCardTrack"), { "edit-find", "find.svg" } },
        { QStringLiteral("spbCardDis"), { "x-office-spreadsheet", "report.svg" } },
        // Data file maintenance.
        { QStringLiteral("spbDtExp"), { "document-send", "export.svg" } },
        { QStringLiteral("spbLgExp"), { "document-send", "export.svg" } },
        { QStringLiteral("spbCdImp"), { "document-open", "import.svg" } },
        { QStringLiteral("spbBakSys"), { "document-save", "save.svg" } },
        { QStringLiteral("spbClrLog"), { "edit-delete", "erase.svg" } },
        { QStringLiteral("spbReindex"), { "view-refresh", "refresh.svg" } },
        // Guard tour.
        { QStringLiteral("spbGTTimer"), { "appointment-soon", "clock.svg" } },
        { QStringLiteral("spbGTRoute"), { "", "route.svg" } },
        { QStringLiteral("spbGTShift"), { "", "route.svg" } },
        { QStringLiteral("spbGTSched"), { "x-office-calendar", "calendar.svg" } },
        { QStringLiteral("spbGTLReb"), { "view-refresh", "refresh.svg" } },
        { QStringLiteral("spbRGTSum"), { "x-office-document", "report.svg" } },
        { QStringLiteral("spbRGTDet"), { "x-office-document", "report.svg" } },
        { QStringLiteral("spbRGTAna"), { "x-office-spreadsheet", "report.svg" } },
        // Time attendance.
        { QStringLiteral("spbCardTA"), { "x-office-address-book", "attendance.svg" } },
        { QStringLiteral("spbCardTA2"), { "x-office-address-book", "attendance.svg" } },
        { QStringLiteral("spbDRebuild"), { "view-refresh", "refresh.svg" } },
        { QStringLiteral("spbMRebuild"), { "view-refresh", "refresh.svg" } },
        { QStringLiteral("spbDMaster"), { "", "attendance.svg" } },
        { QStringLiteral("spbMMaster"), { "", "attendance.svg" } },
        { QStringLiteral("spbDAna"), { "x-office-spreadsheet", "report.svg" } },
        { QStringLiteral("spbDDet"), { "x-office-document", "report.svg" } },
        { QStringLiteral("spbDMast"), { "x-office-document", "report.svg" } },
        { QStringLiteral("spbDSpecial"), { "x-office-document", "report.svg" } },
        { QStringLiteral("spbDMBreak"), { "x-office-document", "report.svg" } },
        { QStringLiteral("spbMDet"), { "x-office-document", "report.svg" } },
        { QStringLiteral("spbMSpecial"), { "x-office-document", "report.svg" } },
        { QStringLiteral("spbMMast"), { "x-office-document", "report.svg" } },
        // Leave.
        { QStringLiteral("spbLType"), { "x-office-calendar", "calendar.svg" } },
        { QStringLiteral("spbLApply"), { "appointment-new", "calendar.svg" } },
        { QStringLiteral("spbBLClear"), { "edit-clear-all", "erase.svg" } },
        { QStringLiteral("spbReCom"), { "view-refresh", "refresh.svg" } },
    };
    return table;
}

// Never fails: an unlisted name, the empty one included, gets the settings picture. The reference
// points into static data and may be kept.
const Picture &pictureOf(const QString &buttonName)
{
    const auto &table = pictures();
    const auto it = table.constFind(buttonName);
    return it == table.cend() ? kSettings : *it;
}

// A theme counts as installed when its folder under one of the paths holds an index.theme, the
// file that describes a theme. For "Adwaita" and the path /usr/share/icons that is
// /usr/share/icons/Adwaita/index.theme; a folder without the file does not count.
bool themeIn(const QString &theme, const QStringList &paths)
{
    for (const QString &path : paths)
        if (QFileInfo::exists(QDir(path).filePath(theme + QStringLiteral("/index.theme"))))
            return true;
    return false;
}

} // namespace

void PrepareIconTheme()
{
    static bool prepared = false;
    if (prepared)
        return;
    // The setup is not repeated, so a theme name or search path set after the first call is left
    // alone by later ones.
    prepared = true;
    initStationIcons();
    // Where the themes are installed; the platform may not have said (offscreen).
    QStringList paths = QIcon::themeSearchPaths();
    // Collects every "icons" folder among the standard data locations, the user's own as well as
    // the system's.
    QStringList wanted = QStandardPaths::locateAll(
        QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory);
    // The usual system folders are added by hand in case the standard locations do not list them;
    // duplicates are dropped in the loop below.
    wanted << QStringLiteral("/usr/local/share/icons") << QStringLiteral("/usr/share/icons");
    // New folders go behind the paths already set, so those keep their precedence. Folders that do
    // not exist are left out.
    for (const QString &path : std::as_const(wanted))
        if (!paths.contains(path) && QFileInfo(path).isDir())
            paths << path;
    // The full list is also what themeIn searches below, so a theme found there is one that the
    // icon lookup can reach.
    QIcon::setThemeSearchPaths(paths);
    const QString theme = QLatin1String(StationIconTheme);
    const QString current = QIcon::themeName();
    // The current theme is kept only if it is named, installed and not hicolor. Hicolor is the
    // common base that applications install their own icons into, so it cannot be relied on for
    // the standard names in the table.
    if (current.isEmpty() || current == QLatin1String("hicolor") || !themeIn(current, paths))
        QIcon::setThemeName(theme);
    // Set apart from the main theme: a desktop theme that is kept above still gets this one behind
    // it, unless a fallback other than hicolor was already chosen.
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QLatin1String("hicolor"))
        QIcon::setFallbackThemeName(theme);
}

QString StationIconThemeName(const QString &buttonName)
{
    return QLatin1String(pictureOf(buttonName).theme);
}

QString StationIconFile(const QString &buttonName)
{
    // Builds the path only, as ":/station-icons/save.svg" for "sbSave"; registering the resource
    // behind it is left to PrepareIconTheme.
    return QStringLiteral(":/station-icons/") + QLatin1String(pictureOf(buttonName).file);
}

QIcon StationIcon(const QString &buttonName)
{
    // Comes first, because both the picture file and the theme lookup below depend on it.
    PrepareIconTheme();
    const QIcon own(StationIconFile(buttonName));
    const QString theme = StationIconThemeName(buttonName);
    // For "sbSave" the theme is asked for "document-save", with save.svg as the substitute;
    // "sbDrGlob" has no theme name and gets doors.svg directly.
    return theme.isEmpty() ? own : QIcon::fromTheme(theme, own);
}
