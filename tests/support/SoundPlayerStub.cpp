/*
 * Logs every play and stop call and tracks what would be sounding: a play with an empty or missing
 * path leaves it silent, and a single play counts as sounding until finishSinglePlay.
 */
#include "support/SoundPlayerStub.h"

#include <QFileInfo>

namespace mw {

void SoundPlayerStub::play(const QString& path, bool loop) {
    m_calls.append({path, loop});
    m_playing.clear();
    m_looping = false;
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    m_playing = path;
    m_looping = loop;
}

void SoundPlayerStub::stop() {
    m_calls.append({QString(), false});
    m_playing.clear();
    m_looping = false;
}

void SoundPlayerStub::finishSinglePlay() {
    if (!m_looping)
        m_playing.clear();
}

}  // namespace mw
