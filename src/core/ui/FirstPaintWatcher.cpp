/*
 * Watches all application events through a filter installed at construction and calls the stored
 * callback once: on the first paint of a widget in a visible window, or through the fallbacks of
 * startupShown. finish removes the filter and empties m_done, so later paints, the fallback timer
 * and further startupShown calls do nothing.
 */
#include "core/ui/FirstPaintWatcher.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace mw {

FirstPaintWatcher::FirstPaintWatcher(std::function<void()> done, QObject* parent)
    : QObject(parent), m_done(std::move(done)) {
    qApp->installEventFilter(this);
}

FirstPaintWatcher::~FirstPaintWatcher() {
    qApp->removeEventFilter(this);
}

void FirstPaintWatcher::startupShown() {
    if (!m_done) {
        return;
    }
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible()) {
            // The timer is parented to this watcher; the m_done check makes it a no-op when a
            // paint has already finished the watch.
            QTimer::singleShot(kLatestMs, this, [this] {
                if (m_done) {
                    finish();
                }
            });
            return;
        }
    }
    finish();
}

bool FirstPaintWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (m_done && event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window()->isVisible()) {
        // The paint and its transfer to the screen end this turn.
        finish();
    }
    return QObject::eventFilter(watched, event);
}

void FirstPaintWatcher::finish() {
    qApp->removeEventFilter(this);
    // std::exchange empties m_done before the callback is queued, so the callback runs on the next
    // event-loop turn rather than inside the paint's event filter.
    QTimer::singleShot(0, this, std::exchange(m_done, nullptr));
}

}  // namespace mw
