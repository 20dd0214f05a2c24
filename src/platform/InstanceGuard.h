#pragma once

#include <QtGlobal>
#include <functional>

namespace mw {

// Lets one instance run per login session. The lock is released by the
// operating system when the process ends, so a crashed instance never blocks the
// next start. The first instance answers show requests; a second instance sends
// one and ends.
class InstanceGuard {
  public:
    virtual ~InstanceGuard() = default;

    // Takes the lock. True: this is the first instance (the lock is held until
    // the process ends). False: another instance runs.
    virtual bool acquire() = 0;

    // First instance: accept show requests from later instances. `onShow` runs
    // on the user-interface thread; the sender is answered after it returned.
    virtual void listen(std::function<void()> onShow) = 0;

    // Second instance: asks the running instance whose main window has the
    // native id `handle` to show itself and waits until the request has been
    // handled (or a short time-out passed). False when nothing answered.
    virtual bool sendShowRequest(quint64 handle) = 0;
};

}  // namespace mw
