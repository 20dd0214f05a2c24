#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace mw {

// The one-shot timer of the calendar's deferred save (Timer_Calendar). The
// program uses QtSaveTimer; tests put in a timer they fire by hand.
class SaveTimer {
  public:
    virtual ~SaveTimer() = default;
    // Starts the timer anew (a running timer starts over).
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    // The interval in milliseconds.
    virtual int interval() const = 0;
    // Called when the interval has passed.
    std::function<void()> timeout;
};

// A single-shot QTimer.
class QtSaveTimer : public SaveTimer {
  public:
    explicit QtSaveTimer(int milliseconds);
    void start() override { m_timer.start(); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    int interval() const override { return m_timer.interval(); }
    QTimer& timer() { return m_timer; }

  private:
    QTimer m_timer;
};

}  // namespace mw
