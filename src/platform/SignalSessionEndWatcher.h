#pragma once

#include <QObject>
#include <functional>

#include "platform/SessionEndWatcher.h"

class QSocketNotifier;

namespace mw {

// Turns SIGTERM, SIGINT and SIGHUP into a call on the user-interface thread (a
// self-pipe read by a socket notifier), and the session manager's end
// (QGuiApplication::commitDataRequest) into the same call. Only one watcher may
// exist per process.
class SignalSessionEndWatcher : public QObject, public SessionEndWatcher {
    Q_OBJECT
  public:
    explicit SignalSessionEndWatcher(QObject* parent = nullptr);
    ~SignalSessionEndWatcher() override;

    void setHandler(std::function<void()> onEnd) override;

  private:
    void onSignal();
    void fire();

    QSocketNotifier* m_notifier = nullptr;
    std::function<void()> m_onEnd;
    bool m_fired = false;
};

}  // namespace mw
