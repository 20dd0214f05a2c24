#pragma once

#include <QString>
#include <QStringList>

namespace mw {

// Plays ".wav" files asynchronously, a single time or in an endless loop. Only
// one sound plays at a time: starting a sound ends the one still playing.
class SoundPlayer {
  public:
    virtual ~SoundPlayer() = default;

    // Starts playing the file; a file that does not exist gives no sound.
    virtual void play(const QString& path, bool loop) = 0;
    // Ends any sound that is playing.
    virtual void stop() = 0;

    // The system sound folder, ending with "/": the first of the system's sound
    // folders that holds ".wav" files (on Debian the one of alsa-utils), or the
    // base sound folder when none holds any.
    static QString SystemSoundFolder();
    // The "*.wav" names (without folder) in the folder, sorted by name.
    static QStringList StandardSounds(const QString& folder);
};

}  // namespace mw
