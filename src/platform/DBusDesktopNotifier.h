#pragma once

#include <QObject>

#include "platform/DesktopNotifier.h"

namespace mw {

// Messages through the desktop's notification service
// (org.freedesktop.Notifications on the session bus).
class DBusDesktopNotifier : public QObject, public DesktopNotifier {
    Q_OBJECT
  public:
    explicit DBusDesktopNotifier(QString appName = QStringLiteral("Merkwerk"),
                                 QObject* parent = nullptr);
    ~DBusDesktopNotifier() override;

    void notify(const QString& title, const QString& text, int msecs,
                std::function<void()> notShown) override;

  private:
    QString m_appName;
    uint m_lastId = 0;  // the message the next one replaces
};

}  // namespace mw
