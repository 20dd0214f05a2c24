#pragma once

#include <QUrl>
#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace mw {

class HTTPGet;
class Session;
class ShellOpener;

// The update page: the installed and the offered version, the download of
// the new setup program with its progress, and the option to check at
// start-up. The setup program is opened only when its SHA-256 matches the
// checksum of the update information.
class UpdatePage : public QWidget {
    Q_OBJECT
  public:
    UpdatePage(Session& session, ShellOpener& shell, QWidget* parent = nullptr);
    ~UpdatePage() override;

    // The update server (a build setting; "https" only).
    static QUrl defaultServer();
    void setServer(const QUrl& server) { m_server = server; }
    QUrl server() const { return m_server; }

    HTTPGet& infoClient() const { return *m_info; }
    HTTPGet& fileClient() const { return *m_file; }

    // How the page learns whether it is showing and switches to itself.
    void setPageSwitch(std::function<bool()> isShowing, std::function<void()> show) {
        m_isShowing = std::move(isShowing);
        m_show = std::move(show);
    }
    // The system's connection state (true: connected). The default asks
    // the network information backend and assumes a connection when there
    // is none.
    void setConnectionQuery(std::function<bool()> query) { m_connected = std::move(query); }

    // Check: fetches the update information (ignored while one runs).
    void check();
    // The check at start-up: only with a connection.
    void startupCheck();

    // Information arrived.
    void HTTPGetDoneString(const QString& text);
    void Button_Update_DownloadClick();
    void Button_Update_CancelClick();
    void HTTPGetUpdateProgress(qint64 received);
    void HTTPGetUpdateDoneFile(const QString& fileName, qint64 size);
    void HTTPGetUpdateError();

    // Set while a cancelled download is being aborted.
    bool NoHTTPErr = false;

    // The downloaded setup program.
    QString downloadFile() const;

    QLabel* currentVersionLabel() const { return m_current; }
    QLabel* offeredVersionLabel() const { return m_offered; }
    QLabel* sizeLabel() const { return m_size; }
    QLabel* statusLabel() const { return m_status; }
    QPushButton* downloadButton() const { return m_download; }
    QPushButton* cancelButton() const { return m_cancel; }
    QProgressBar* progressBar() const { return m_progress; }
    QCheckBox* startupBox() const { return m_startup; }

  signals:
    // The setup program has been opened: end the program as "Programm beenden" does.
    void quitRequested();

  private:
    void hideTransfer();
    void failed(const QString& text);

    Session& m_session;
    ShellOpener& m_shell;
    HTTPGet* m_info = nullptr;
    HTTPGet* m_file = nullptr;
    QUrl m_server;
    QString m_expectedSha256;
    std::function<bool()> m_isShowing;
    std::function<void()> m_show;
    std::function<bool()> m_connected;
    QLabel* m_current = nullptr;
    QLabel* m_offered = nullptr;
    QLabel* m_size = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_download = nullptr;
    QPushButton* m_cancel = nullptr;
    QProgressBar* m_progress = nullptr;
    QCheckBox* m_startup = nullptr;
};

}  // namespace mw
