#include "passwords/ui/SecretClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

namespace mw {

SecretClipboard::SecretClipboard(QObject* parent) : QObject(parent), m_timer(new QTimer(this)) {
    m_timer->setSingleShot(true);
    m_timer->setInterval(kClearAfterMs);
    connect(m_timer, &QTimer::timeout, this, &SecretClipboard::clearIfStillOurs);
}

SecretClipboard::~SecretClipboard() = default;

void SecretClipboard::copy(const QString& text, bool clearLater) {
    auto* data = new QMimeData;
    // The exact text: narrowing it to the ANSI code page would turn a
    // character outside it into "?" and paste a password that is not the one
    // stored.
    data->setText(text);
    data->setData(hintFormat(), QByteArrayLiteral("secret"));
    QGuiApplication::clipboard()->setMimeData(data);
    m_data = data;
    if (clearLater) {
        m_timer->start();
    } else {
        m_timer->stop();
    }
}

void SecretClipboard::clearIfStillOurs() {
    m_timer->stop();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (m_data && clipboard->mimeData() == m_data.data()) {
        clipboard->clear();
        emit cleared();
    }
    m_data = nullptr;
}

}  // namespace mw
