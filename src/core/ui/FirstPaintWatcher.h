#pragma once

#include <QObject>
#include <functional>

namespace mw {

// Calls `done` once, on the turn of the event loop after a window of the
// application has first been painted: the start-up's deferred work begins when
// the user already sees the window with its content.
class FirstPaintWatcher : public QObject {
    Q_OBJECT
  public:
    explicit FirstPaintWatcher(std::function<void()> done, QObject* parent = nullptr);
    ~FirstPaintWatcher() override;

    // Calls `done` now (on the next turn) when no window is on screen to
    // wait for, e.g. a start into the tray alone. True when it did.
    bool finishWithoutWindow();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void finish();

    std::function<void()> m_done;
};

}  // namespace mw
