/*
 * Sends each message as an asynchronous Notify call on the session bus and keeps the id the
 * service returns, so the next call passes it as the id to replace and the new message takes the
 * old one's place. notShown runs at once when there is no bus connection, or later from the
 * watcher's finished handler when the call fails or times out.
 */
#include "platform/DBusDesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace mw {

DBusDesktopNotifier::DBusDesktopNotifier(QString appName, QObject* parent)
    : QObject(parent), m_appName(std::move(appName)) {}

DBusDesktopNotifier::~DBusDesktopNotifier() = default;

void DBusDesktopNotifier::notify(const QString& title, const QString& text, int msecs,
                                 std::function<void()> notShown) {
    // Without a session bus the fallback runs synchronously, before notify returns.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        if (notShown) {
            notShown();
        }
        return;
    }
    // The argument order follows the desktop notifications specification: application name, id to
    // replace (0 on the first call means a new message), icon, summary, body, actions, hints,
    // time-out.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // The text is shown as it is: the service may read markup in the body.
    QString body = text.toHtmlEscaped();
    QVariantMap hints;
    // Urgency 1 is the specification's normal level.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(1)));
    call << m_appName << m_lastId << QStringLiteral("dialog-information") << title << body
         << QStringList() << hints << qint32(msecs);
    // A five-second call time-out; the watcher is parented to this notifier and is deleted from
    // its own finished handler.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, notShown = std::move(notShown)](QDBusPendingCallWatcher* w) {
                // The reply is read from the watcher before its deletion is scheduled.
                const QDBusPendingReply<uint> reply = *w;
                w->deleteLater();
                if (reply.isError()) {
                    if (notShown) {
                        notShown();
                    }
                    return;
                }
                m_lastId = reply.value();
            });
}

}  // namespace mw
