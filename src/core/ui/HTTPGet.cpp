/*
 * Runs one GET at a time: getString or getFile sets the mode and calls start, which checks the
 * address, builds the request and wires the reply's redirect, readyRead and finished signals. In
 * file mode each arriving piece is written to m_file at once and its position reported as
 * progress; in text mode the data stays in the reply until it finishes. finished turns a stored
 * refusal, a network error or a status other than 200 into one error message, or else emits
 * doneString or doneFile. busy is true while m_reply is set.
 */
#include "core/ui/HTTPGet.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace mw {

HTTPGet::HTTPGet(QObject* parent) : QObject(parent), m_manager(new QNetworkAccessManager(this)) {}

HTTPGet::~HTTPGet() {
    if (m_reply) {
        // Disconnecting first keeps the finished signal caused by the abort from reaching this
        // object while it is being destroyed; a file still open belongs to an unfinished download
        // and is removed.
        m_reply->disconnect(this);
        m_reply->abort();
    }
    if (m_file.isOpen()) {
        m_file.close();
        m_file.remove();
    }
}

bool HTTPGet::getString(const QUrl& url) {
    if (busy()) {
        return false;
    }
    m_toFile = false;
    return start(url);
}

bool HTTPGet::getFile(const QUrl& url, const QString& fileName) {
    if (busy()) {
        return false;
    }
    m_toFile = true;
    m_file.setFileName(fileName);
    // Truncate replaces an existing file; an open failure is emitted as error on the next
    // event-loop turn, after this call has already returned false.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QString message = m_file.errorString();
        QTimer::singleShot(0, this, [this, message] { emit error(message); });
        return false;
    }
    // The downloaded file is readable and writable by its owner only.
    m_file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!start(url)) {
        m_file.close();
        m_file.remove();
        return false;
    }
    return true;
}

bool HTTPGet::start(const QUrl& url) {
    if (url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        const QString message = QStringLiteral("Nur HTTPS-Adressen werden abgerufen: ") +
                                url.toDisplayString(QUrl::RemoveUserInfo);
        QTimer::singleShot(0, this, [this, message] { emit error(message); });
        return false;
    }
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "*/*");
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    request.setRawHeader("Referer", "Merkwerk - Update Wizard");
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Merkwerk/3.3"));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    // With this policy each redirect waits for redirectAllowed, which the redirected handler below
    // emits or withholds.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setTransferTimeout(m_timeout);
    request.setSslConfiguration(m_ssl);
    // Cleared per request, so a refusal from an earlier request cannot fail this one.
    m_refused.clear();
    QNetworkReply* reply = m_manager->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::redirected, this, [this, reply, url](const QUrl& target) {
        const QUrl to = url.resolved(target);
        if (to.scheme() == url.scheme() && to.host() == url.host() &&
            to.port(443) == url.port(443)) {
            emit reply->redirectAllowed();
            return;
        }
        m_refused =
            QStringLiteral("Weiterleitung abgelehnt: ") + to.toDisplayString(QUrl::RemoveUserInfo);
        // The reason is stored before aborting, because finished reports m_refused in place of the
        // reply's own abort error.
        reply->abort();
    });
    // Progress is told as each piece is written (the reply's own progress
    // signal is held back while data arrives in bursts).
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        if (m_toFile && m_file.isOpen()) {
            const QByteArray chunk = reply->readAll();
            // A short write stores the file's error and aborts, so finished reports the disk error
            // instead of a network error.
            if (m_file.write(chunk) != chunk.size()) {
                m_refused = m_file.errorString();
                reply->abort();
                return;
            }
            emit progress(m_file.pos());
        }
    });
    connect(reply, &QNetworkReply::finished, this, &HTTPGet::finished);
    return true;
}

void HTTPGet::abort() {
    if (m_reply) {
        m_reply->abort();
    }
}

void HTTPGet::finished() {
    QNetworkReply* reply = m_reply;
    if (!reply) {
        return;
    }
    m_reply.clear();
    // deleteLater, not delete, since this runs from the reply's own signal; the reply is still
    // read further down in this call.
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString failure = m_refused;
    if (failure.isEmpty() && reply->error() != QNetworkReply::NoError) {
        failure = reply->errorString();
    }
    // A reply without a network error but with, say, status 404 becomes "HTTP 404"; a reply
    // carrying no status gives "HTTP 0".
    if (failure.isEmpty() && status != 200) {
        failure = QStringLiteral("HTTP %1").arg(status);
    }
    if (m_toFile) {
        if (failure.isEmpty()) {
            // Data not yet taken by readyRead is written here, and flush makes a write failure
            // show before success is reported.
            const QByteArray rest = reply->readAll();
            if (m_file.write(rest) != rest.size() || !m_file.flush()) {
                failure = m_file.errorString();
            }
        }
        // The size is taken while the file is still open, before close.
        const qint64 size = m_file.size();
        m_file.close();
        if (!failure.isEmpty()) {
            m_file.remove();
            emit error(failure);
            return;
        }
        emit doneFile(m_file.fileName(), size);
        return;
    }
    if (!failure.isEmpty()) {
        emit error(failure);
        return;
    }
    // Each byte of the body becomes one character (Latin-1).
    emit doneString(QString::fromLatin1(reply->readAll()));
}

}  // namespace mw
