/*
 * Sends each announcement to one of three outlets: a tray balloon through the main window, the
 * desktop notifier, or a reused message window opened by a callback handed to the notifier. When a
 * usable tray exists but its icon is not yet visible, the text is parked in the pending pair and
 * shown by showPending once the session emits dataLoaded. The tray test is a replaceable function.
 * The fallback window is held through a QPointer, so it reads null once the box has closed and
 * deleted itself.
 */
#include "todo/ui/TodoBalloons.h"

#include <QMessageBox>
#include <QSystemTrayIcon>

#include "core/Session.h"
#include "core/ui/TFormMain.h"
#include "platform/DesktopNotifier.h"

namespace mw {

TodoBalloons::TodoBalloons(Session& session, TFormMain& main, DesktopNotifier& notifier,
                           QObject* parent)
    : QObject(parent), m_main(main), m_notifier(notifier) {
    // Default tray test: a system tray and balloon-message support must both be present.
    // setTrayAvailable can replace it.
    m_trayAvailable = [] {
        return QSystemTrayIcon::isSystemTrayAvailable() && QSystemTrayIcon::supportsMessages();
    };
    // The main window shows the tray icon when the data are loaded.
    connect(&session, &Session::dataLoaded, this, &TodoBalloons::showPending);
}

TodoBalloons::~TodoBalloons() {
    // data() is null once the box has closed and deleted itself, and deleting null does nothing.
    delete m_fallback.data();
}

void TodoBalloons::show(const QString& title, const QString& text) {
    if (m_trayAvailable()) {
        QSystemTrayIcon* tray = m_main.trayIcon();
        if (tray && tray->isVisible()) {
            m_main.showBalloon(title, text, kDisplayMsecs);
        } else {
            // One balloon replaces the other: only the last one waits.
            m_pendingTitle = title;
            m_pendingText = text;
        }
        // Returning here means the notifier is used only when no usable tray exists, never just
        // because the icon is still hidden.
        return;
    }
    // The callback copies title and text, so the window shows this announcement whenever the
    // notifier invokes it.
    m_notifier.notify(title, text, kDisplayMsecs,
                      [this, title, text] { showInWindow(title, text); });
}

void TodoBalloons::showPending() {
    // An empty title marks that nothing waits.
    if (m_pendingTitle.isEmpty()) {
        return;
    }
    const QString title = m_pendingTitle;
    const QString text = m_pendingText;
    // Cleared before showing, so a second dataLoaded does not repeat the announcement.
    m_pendingTitle.clear();
    m_pendingText.clear();
    QSystemTrayIcon* tray = m_main.trayIcon();
    // The tray is checked again: if the icon is still hidden or the tray is gone, the notifier
    // takes the announcement instead of it waiting again.
    if (m_trayAvailable() && tray && tray->isVisible()) {
        m_main.showBalloon(title, text, kDisplayMsecs);
    } else {
        m_notifier.notify(title, text, kDisplayMsecs,
                          [this, title, text] { showInWindow(title, text); });
    }
}

void TodoBalloons::showInWindow(const QString& title, const QString& text) {
    // One window, like one balloon: the next message replaces the text.
    if (!m_fallback) {
        // Made on first use, or anew after the previous box closed and deleted itself, which nulls
        // the QPointer. The box is parented to the main window.
        m_fallback =
            new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok, &m_main);
        // Non-modal, so the main window stays usable while the box is open.
        m_fallback->setWindowModality(Qt::NonModal);
        m_fallback->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_fallback->setWindowTitle(title);
    m_fallback->setText(text);
    // show and raise also bring an already open box to the front with its new text.
    m_fallback->show();
    m_fallback->raise();
}

}  // namespace mw
