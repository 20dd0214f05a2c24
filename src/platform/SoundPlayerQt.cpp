#include "platform/SoundPlayerQt.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace mw {

SoundPlayerQt::SoundPlayerQt() = default;
SoundPlayerQt::~SoundPlayerQt() = default;

void SoundPlayerQt::play(const QString& path, bool loop) {
    stop();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // A fresh effect per sound: changing the source of a playing effect does
    // not always end the old sound at once.
    m_effect = std::make_unique<QSoundEffect>();
    m_effect->setSource(QUrl::fromLocalFile(path));
    m_effect->setLoopCount(loop ? int(QSoundEffect::Infinite) : 1);
    m_effect->play();
}

void SoundPlayerQt::stop() {
    if (m_effect)
        m_effect->stop();
    m_effect.reset();
}

}  // namespace mw
