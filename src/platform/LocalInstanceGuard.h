#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "platform/InstanceGuard.h"

class QLocalServer;

namespace mw {

// The instance guard of a desktop session: an exclusive lock (flock) on a file
// in the user's runtime folder ($XDG_RUNTIME_DIR, or /tmp/merkwerk-<uid>/), which
// the system drops when the process ends, and a local socket beside it that
// carries show requests. The file names carry the session id and the display,
// so each login session (each display) has a guard of its own.
class LocalInstanceGuard : public QObject, public InstanceGuard {
    Q_OBJECT
  public:
    // `folder` overrides the runtime folder (tests); empty means the default.
    explicit LocalInstanceGuard(const QString& folder = {}, QObject* parent = nullptr);
    ~LocalInstanceGuard() override;

    bool acquire() override;
    void listen(std::function<void()> onShow) override;
    bool sendShowRequest(quint64 handle) override;

    QString lockPath() const;
    QString socketName() const;

    // The runtime folder the lock lives in when none is given.
    static QString DefaultFolder();

  private:
    void onNewConnection();

    QString m_folder;
    int m_lockFd = -1;
    QLocalServer* m_server = nullptr;
    std::function<void()> m_onShow;
};

}  // namespace mw
