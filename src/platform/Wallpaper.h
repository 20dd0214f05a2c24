#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace mw {

// Sets the desktop wallpaper to a picture file.
class Wallpaper {
  public:
    virtual ~Wallpaper() = default;
    // False when the desktop is not known or its setting failed: the caller
    // tells the user where the picture is.
    virtual bool setWallpaper(const QString& imagePath) = 0;
};

// One program run: the program and its arguments, passed as a list (never
// through a shell).
struct WallpaperCommand {
    QString program;
    QStringList arguments;
    bool operator==(const WallpaperCommand&) const = default;
};

// The desktop's own setting, chosen by XDG_CURRENT_DESKTOP: GNOME, Cinnamon,
// MATE and Unity through gsettings, KDE Plasma through its scripting D-Bus
// call (qdbus), XFCE through xfconf-query.
class DesktopWallpaper : public Wallpaper {
  public:
    bool setWallpaper(const QString& imagePath) override;

    // The commands for a desktop name (as XDG_CURRENT_DESKTOP gives it, parts
    // separated by ':'); none for an unknown desktop.
    static QList<WallpaperCommand> CommandsFor(const QString& desktop, const QString& imagePath);
    // The text of a string in a script: a JSON string literal, so no path
    // can end the literal.
    static QString ScriptString(const QString& text);
};

}  // namespace mw
