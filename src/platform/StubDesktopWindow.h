/*
 * Stands in for the window manager by recording requests instead of sending them. Each request
 * kind keeps its own list of the widgets asked for, and the is… queries read those lists back.
 */
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include "platform/DesktopWindow.h"

namespace mw {

// Records the requests; used where no window manager is reachable.
class StubDesktopWindow : public DesktopWindow {
  public:
    void hideFromTaskbar(QWidget* window) override { m_noTaskbar.append(window); }
    // Each true request appends again, so a widget can be listed twice. The false branch removes
    // every copy, so one release undoes any number of requests.
    void keepBelow(QWidget* window, bool below) override {
        if (below)
            m_below.append(window);
        else
            m_below.removeAll(window);
    }
    void keepAbove(QWidget* window, bool above) override {
        if (above)
            m_above.append(window);
        else
            m_above.removeAll(window);
    }

    bool isHiddenFromTaskbar(QWidget* window) const { return m_noTaskbar.contains(window); }
    bool isBelow(QWidget* window) const { return m_below.contains(window); }
    bool isAbove(QWidget* window) const { return m_above.contains(window); }

  private:
    QList<QPointer<QWidget>> m_noTaskbar;
    QList<QPointer<QWidget>> m_below;
    QList<QPointer<QWidget>> m_above;
};

}  // namespace mw
