#pragma once

#include <QString>
#include <functional>

namespace mw {

// A message of the desktop's notification service, for desktops without a
// tray, where a balloon at the tray icon cannot be shown. Each message
// replaces the one this notifier showed before.
class DesktopNotifier {
  public:
    virtual ~DesktopNotifier() = default;

    // Shows title and text for about `msecs` milliseconds (information icon).
    // When the service does not take the message, `notShown` runs, at once or
    // later on the user-interface thread, so the caller can show it another way.
    virtual void notify(const QString& title, const QString& text, int msecs,
                        std::function<void()> notShown) = 0;
};

}  // namespace mw
