/*
 * Builds the Qt-backed deferred-save timer: a single-shot QTimer whose timeout forwards to the
 * timeout callback, when one is set.
 */
#include "calendar/SaveTimer.h"

namespace mw {

QtSaveTimer::QtSaveTimer(int milliseconds) {
    m_timer.setObjectName(QStringLiteral("Timer_Calendar"));
    m_timer.setSingleShot(true);
    m_timer.setInterval(milliseconds);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        if (timeout) {
            timeout();
        }
    });
}

}  // namespace mw
