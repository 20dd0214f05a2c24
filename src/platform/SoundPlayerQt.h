#pragma once

#include <memory>

#include "platform/SoundPlayer.h"

class QSoundEffect;

namespace mw {

// The sound player of the running program (Qt Multimedia).
class SoundPlayerQt : public SoundPlayer {
  public:
    SoundPlayerQt();
    ~SoundPlayerQt() override;

    void play(const QString& path, bool loop) override;
    void stop() override;

  private:
    std::unique_ptr<QSoundEffect> m_effect;
};

}  // namespace mw
