#pragma once

// A deferred-save timer the test fires by hand: no test waits 10 s.

#include "calendar/SaveTimer.h"

namespace mw::test {

class FakeSaveTimer : public SaveTimer {
  public:
    void start() override {
        m_active = true;
        ++starts;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    int interval() const override { return 10000; }

    // The interval has passed: fires when running.
    void elapse() {
        if (m_active) {
            m_active = false;
            if (timeout) {
                timeout();
            }
        }
    }
    int starts = 0;

  private:
    bool m_active = false;
};

}  // namespace mw::test
