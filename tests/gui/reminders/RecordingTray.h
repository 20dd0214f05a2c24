#pragma once

#include "reminders/ui/ReminderTray.h"

namespace mw::test {

// The tray icon of the tests: blinking or idle, and its hint.
class RecordingTray : public ReminderTray {
  public:
    void startBlinking(const QString& text) override {
        blinking = true;
        hint = text;
    }
    void stopBlinking() override {
        blinking = false;
        hint = QStringLiteral("Merkwerk v3.3");
    }
    bool blinking = false;
    QString hint = QStringLiteral("Merkwerk v3.3");
};

}  // namespace mw::test
