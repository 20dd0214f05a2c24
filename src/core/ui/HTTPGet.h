#pragma once

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace mw {

// A background HTTPS GET client holding at most one request: a request
// started while the previous one runs is ignored. Fetches a text or a file
// with progress; completion, progress and error arrive on the user-interface
// thread. Only "https" addresses are fetched, and a redirect is followed only
// to the same scheme, host and port.
class HTTPGet : public QObject {
    Q_OBJECT
  public:
    explicit HTTPGet(QObject* parent = nullptr);
    ~HTTPGet() override;

    // The TLS settings (tests trust their own certificate here).
    void setSslConfiguration(const QSslConfiguration& config) { m_ssl = config; }
    // Inactivity after which a request fails (milliseconds).
    void setTimeout(int msecs) { m_timeout = msecs; }
    int timeout() const { return m_timeout; }

    bool busy() const { return !m_reply.isNull(); }

    // Starts fetching the text at `url`; false when ignored (busy) or refused
    // (not "https": error() follows).
    bool getString(const QUrl& url);
    // Starts fetching `url` into the file `fileName` (replaced).
    bool getFile(const QUrl& url, const QString& fileName);
    // Ends the running request; error() follows with "aborted".
    void abort();

  signals:
    void doneString(const QString& text);
    void doneFile(const QString& fileName, qint64 size);
    void progress(qint64 received);
    void error(const QString& message);

  private:
    bool start(const QUrl& url);
    void finished();

    QNetworkAccessManager* m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
    QSslConfiguration m_ssl = QSslConfiguration::defaultConfiguration();
    int m_timeout = 30000;
    QFile m_file;
    bool m_toFile = false;
    QString m_refused;
};

}  // namespace mw
