#pragma once

#include <QList>
#include <QString>

#include "platform/DesktopNotifier.h"

namespace mw {

// A notification service for tests: records each message; with `available`
// false it refuses them as a desktop without the service does.
class DesktopNotifierStub : public DesktopNotifier {
  public:
    struct Message {
        QString title;
        QString text;
        int msecs = 0;
    };
    bool available = true;
    QList<Message> shown;

    void notify(const QString& title, const QString& text, int msecs,
                std::function<void()> notShown) override {
        if (!available) {
            if (notShown) {
                notShown();
            }
            return;
        }
        shown.append({title, text, msecs});
    }
};

}  // namespace mw
