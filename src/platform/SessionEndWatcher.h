#pragma once

#include <functional>

namespace mw {

// Reports the end of the login session: the session manager's end and the
// signals SIGTERM, SIGINT and SIGHUP. The handler runs on the user-interface
// thread (never inside a signal handler).
class SessionEndWatcher {
  public:
    virtual ~SessionEndWatcher() = default;
    virtual void setHandler(std::function<void()> onEnd) = 0;
};

}  // namespace mw
