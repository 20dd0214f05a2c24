#pragma once

class QWidget;

namespace mw {

// Window-manager services for the windows that live on the desktop (desktop
// notes, the notepad): no task-bar entry, kept above or below the normal
// windows. The X11 form talks to the window manager; elsewhere (tests, the
// offscreen platform) the stub only records what was asked.
class DesktopWindow {
  public:
    virtual ~DesktopWindow() = default;

    // Neither a task-bar nor a pager entry.
    virtual void hideFromTaskbar(QWidget* window) = 0;
    // Kept below every normal window.
    virtual void keepBelow(QWidget* window, bool below) = 0;
    // Kept above every normal window.
    virtual void keepAbove(QWidget* window, bool above) = 0;

    // The service for the running platform (X11 on xcb, the stub otherwise).
    static DesktopWindow& instance();
};

}  // namespace mw
