#pragma once

#include <QObject>
#include <QPointer>

class QMimeData;
class QTimer;

namespace mw {

// Puts user names and passwords on the clipboard with the desktop's hint that
// the content is secret ("x-kde-passwordManagerHint" = "secret": clipboard
// managers keep no history of it). A copied password is taken off the
// clipboard after ten seconds when it is still there; nothing of it is kept
// here to find out (the clipboard still holding this object's data tells).
class SecretClipboard : public QObject {
    Q_OBJECT
  public:
    explicit SecretClipboard(QObject* parent = nullptr);
    ~SecretClipboard() override;

    static constexpr int kClearAfterMs = 10000;
    static QString hintFormat() { return QStringLiteral("x-kde-passwordManagerHint"); }

    // Copies `text`; with clearLater the clearing timer starts.
    void copy(const QString& text, bool clearLater);
    // The clearing timer (tests fire it by hand).
    QTimer& timer() const { return *m_timer; }
    // The timer's work: clears the clipboard when it still holds our data.
    void clearIfStillOurs();

  signals:
    void cleared();

  private:
    QTimer* m_timer;
    QPointer<QMimeData> m_data;
};

}  // namespace mw
