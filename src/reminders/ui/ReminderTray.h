#pragma once

#include <QString>

namespace mw {

// The tray icon as firing sees it: blinking with a hint, and back to idle.
class ReminderTray {
  public:
    virtual ~ReminderTray() = default;
    // Cycles the tray pictures and sets the hint.
    virtual void startBlinking(const QString& hint) = 0;
    // Idle hint, picture 0, no blinking.
    virtual void stopBlinking() = 0;
};

}  // namespace mw
