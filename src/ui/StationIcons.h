#pragma once
// The pictures of the station's buttons (the main tool bar and the buttons of
// the setting menus), found by the button's objectName. Each is an icon of
// the desktop's freedesktop icon theme, looked up by its standard name, with
// one of the station's own small SVG files behind it: where no theme has the
// icon, where no theme is installed or found (a bare machine, the offscreen
// platform), the button still shows a picture.
//
// Without a theme of the desktop (no desktop, the offscreen platform), the
// lookup uses the Adwaita theme that the setup installs; a desktop theme that
// lacks an icon falls back to it as well.

#include <QIcon>
#include <QString>

// The theme the station looks in when the desktop names none.
inline constexpr const char *StationIconTheme = "Adwaita";

// Sets the icon theme lookup up once (search paths, theme, fallback theme).
// StationIcon() does it itself; a test calls it before changing the lookup.
void PrepareIconTheme();

// The picture of a button; a general settings picture for a name the
// station does not know, so that no button is left blank.
QIcon StationIcon(const QString &buttonName);

// What StationIcon is made of: the theme icon name, and the resource path of
// the station's own SVG file.
QString StationIconThemeName(const QString &buttonName);
QString StationIconFile(const QString &buttonName);
