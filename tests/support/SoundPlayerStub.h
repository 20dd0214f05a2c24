#pragma once

#include <QList>

#include "platform/SoundPlayer.h"

namespace mw {

// A sound player for tests: records what it was asked to do and which sound
// would be playing now.
class SoundPlayerStub : public SoundPlayer {
  public:
    struct Call {
        QString path;  // empty for stop()
        bool loop = false;
    };

    void play(const QString& path, bool loop) override;
    void stop() override;

    const QList<Call>& calls() const { return m_calls; }
    // The file playing in a loop, or a single play not yet ended; empty when silent.
    QString playing() const { return m_playing; }
    bool looping() const { return m_looping; }
    // A single play ends by itself; tests call this for that moment.
    void finishSinglePlay();
    void clear() { m_calls.clear(); }

  private:
    QList<Call> m_calls;
    QString m_playing;
    bool m_looping = false;
};

}  // namespace mw
