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

    // The start-up has shown what it shows: without a window on screen (a
    // start into the tray alone) `done` runs on the next turn; otherwise at
    // the latest after kLatestMs, should no paint come (a minimized window).
    void startupShown();
    static constexpr int kLatestMs = 3000;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void finish();

    std::function<void()> m_done;
};

}  // namespace mw
