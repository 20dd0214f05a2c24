/*
 * Picks and runs the desktop's own wallpaper command. CommandsFor turns an XDG_CURRENT_DESKTOP
 * value and a picture path into program runs without starting anything. setWallpaper runs that
 * list in order and judges success by the first run alone. ScriptString quotes the picture's URI
 * for the KDE script text.
 */
#include "platform/Wallpaper.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QUrl>

namespace mw {

QString DesktopWallpaper::ScriptString(const QString& text) {
    // ["text"] as compact JSON; the literal is between the brackets.
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // For the text a"b the compact JSON is ["a\"b"]. Dropping its first and last byte leaves
    // "a\"b", with the quotes and escapes kept.
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

QList<WallpaperCommand> DesktopWallpaper::CommandsFor(const QString& desktop,
                                                      const QString& imagePath) {
    // For "ubuntu:GNOME" the parts are "ubuntu" and "gnome". An empty value has no parts and so
    // matches no desktop.
    const QStringList parts = desktop.toLower().split(QLatin1Char(':'), Qt::SkipEmptyParts);
    const QString uri = QUrl::fromLocalFile(imagePath).toString();
    auto has = [&parts](const char* name) { return parts.contains(QLatin1String(name)); };
    // The families are tried in this order, so a value naming several, such as "KDE:GNOME", gets
    // only the first match.
    if (has("kde")) {
        const QString script =
            QStringLiteral(
                "var all = desktops(); for (var i = 0; i < all.length; i++) { var d = all[i]; "
                "d.wallpaperPlugin = \"org.kde.image\"; d.currentConfigGroup = "
                "Array(\"Wallpaper\", \"org.kde.image\", \"General\"); d.writeConfig(\"Image\", ") +
            ScriptString(uri) + QStringLiteral("); }");
        return {{QStringLiteral("qdbus"),
                 {QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
                  QStringLiteral("org.kde.PlasmaShell.evaluateScript"), script}}};
    }
    if (has("xfce")) {
        return {{QStringLiteral("xfconf-query"),
                 {QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-p"),
                  QStringLiteral("/backdrop/screen0/monitor0/workspace0/last-image"),
                  QStringLiteral("-s"), imagePath}}};
    }
    if (has("mate")) {
        return {{QStringLiteral("gsettings"),
                 {QStringLiteral("set"), QStringLiteral("org.mate.background"),
                  QStringLiteral("picture-filename"), imagePath}}};
    }
    if (has("x-cinnamon") || has("cinnamon")) {
        return {{QStringLiteral("gsettings"),
                 {QStringLiteral("set"), QStringLiteral("org.cinnamon.desktop.background"),
                  QStringLiteral("picture-uri"), uri}}};
    }
    // GNOME-like desktops get two runs with the light key first, so only the dark-style key's
    // failure is tolerated.
    if (has("gnome") || has("unity") || has("budgie") || has("pantheon")) {
        const QStringList base = {QStringLiteral("set"),
                                  QStringLiteral("org.gnome.desktop.background")};
        return {
            {QStringLiteral("gsettings"), base + QStringList{QStringLiteral("picture-uri"), uri}},
            {QStringLiteral("gsettings"),
             base + QStringList{QStringLiteral("picture-uri-dark"), uri}}};
    }
    return {};
}

bool DesktopWallpaper::setWallpaper(const QString& imagePath) {
    const QList<WallpaperCommand> commands =
        CommandsFor(qEnvironmentVariable("XDG_CURRENT_DESKTOP"), imagePath);
    if (commands.isEmpty()) {
        return false;
    }
    // The first command decides; later ones (the dark variant) may fail on
    // older desktops.
    bool first = true;
    for (const WallpaperCommand& c : commands) {
        // QProcess::execute blocks until the program exits. A program that cannot start or that
        // crashes gives a negative code, which counts as failure here.
        const int rc = QProcess::execute(c.program, c.arguments);
        if (first && rc != 0) {
            return false;
        }
        first = false;
    }
    return true;
}

}  // namespace mw
