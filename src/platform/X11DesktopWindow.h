#pragma once

#include "platform/DesktopWindow.h"

namespace mw {

// The EWMH window states (_NET_WM_STATE) of an X11 window manager.
class X11DesktopWindow : public DesktopWindow {
  public:
    void hideFromTaskbar(QWidget* window) override;
    void keepBelow(QWidget* window, bool below) override;
    void keepAbove(QWidget* window, bool above) override;

    // True when the application runs on the xcb platform.
    static bool available();
};

}  // namespace mw
