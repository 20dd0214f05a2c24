/*
 * Finds a folder of system sounds: "sounds" under each generic data location, then
 * /usr/share/sounds, checking each base and then its direct subfolders by name for a readable .wav
 * file. The last base is the fallback even when it holds none.
 */
#include "platform/SoundPlayer.h"

#include <QDir>
#include <QStandardPaths>

namespace mw {

namespace {

// Only readable .wav files count.
bool HoldsWav(const QString& folder) {
    return !QDir(folder)
                .entryList({QStringLiteral("*.wav")}, QDir::Files | QDir::Readable)
                .isEmpty();
}

// The trailing slash lets callers append a file name directly.
QString WithSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

}  // namespace

QString SoundPlayer::SystemSoundFolder() {
    QStringList bases;
    for (const QString& data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        bases.append(WithSlash(data) + QStringLiteral("sounds"));
    // Added last, so it is also the fallback at the end.
    if (!bases.contains(QStringLiteral("/usr/share/sounds")))
        bases.append(QStringLiteral("/usr/share/sounds"));
    for (const QString& base : bases) {
        if (HoldsWav(base))
            return WithSlash(base);
        const QDir dir(base);
        // One level deep, in name order: when a base has no .wav but its subfolders "a" and "b"
        // both do, "a" is chosen.
        const QStringList subs = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& sub : subs) {
            const QString folder = dir.filePath(sub);
            if (HoldsWav(folder))
                return WithSlash(folder);
        }
    }
    // bases is never empty, because /usr/share/sounds is always in it.
    return WithSlash(bases.last());
}

QStringList SoundPlayer::StandardSounds(const QString& folder) {
    // Lists in name order; unlike HoldsWav, unreadable files are listed too.
    return QDir(folder).entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name);
}

}  // namespace mw
