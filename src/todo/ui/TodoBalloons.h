#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

namespace mw {

class DesktopNotifier;
class Session;
class TFormMain;

// Shows the due-task check's announcements: as a balloon at the tray icon
// (information icon, 60 seconds); on a desktop without a tray as a message of
// the desktop's notification service; and when that service does not take it
// either, in a small window beside the main window. An announcement is never
// dropped. A balloon made before the tray icon is shown (while the user's
// data load) waits for it.
class TodoBalloons : public QObject {
    Q_OBJECT
  public:
    TodoBalloons(Session& session, TFormMain& main, DesktopNotifier& notifier,
                 QObject* parent = nullptr);
    ~TodoBalloons() override;

    static constexpr int kDisplayMsecs = 60000;

    // Whether the desktop has a tray that shows balloons; tests replace it.
    void setTrayAvailable(std::function<bool()> available) {
        m_trayAvailable = std::move(available);
    }

    void show(const QString& title, const QString& text);

    // The window of the last resort (null when none is showing).
    QMessageBox* fallbackWindow() const { return m_fallback.data(); }

  private:
    void showInWindow(const QString& title, const QString& text);
    void showPending();

    TFormMain& m_main;
    DesktopNotifier& m_notifier;
    std::function<bool()> m_trayAvailable;
    QString m_pendingTitle;
    QString m_pendingText;
    QPointer<QMessageBox> m_fallback;
};

}  // namespace mw
