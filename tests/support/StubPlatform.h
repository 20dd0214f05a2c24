#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "platform/GlobalHotkey.h"
#include "platform/InstanceGuard.h"
#include "platform/SessionEndWatcher.h"
#include "platform/ShellOpener.h"

namespace mw {

// Stand-ins for the operating-system services in tests. Header only, so data
// tests use them without the window system.

class StubInstanceGuard : public InstanceGuard {
  public:
    bool otherInstanceRuns = false;  // acquire() answers the opposite
    bool answerShow = true;          // what sendShowRequest() returns
    QList<quint64> sentRequests;
    std::function<void()> onShow;

    bool acquire() override { return !otherInstanceRuns; }
    void listen(std::function<void()> handler) override { onShow = std::move(handler); }
    bool sendShowRequest(quint64 handle) override {
        sentRequests.append(handle);
        return answerShow;
    }
    // Plays a show request from another instance.
    void simulateShowRequest() {
        if (onShow) {
            onShow();
        }
    }
};

class StubGlobalHotkey : public GlobalHotkey {
  public:
    bool succeed = true;
    bool registered = false;
    HotKeyCombo current;
    QList<HotKeyCombo> registrations;
    int unregistrations = 0;
    std::function<void()> handler;

    // Every attempt is recorded, failed ones too; a failed registration also clears any combo
    // registered before, so press() does nothing afterwards.
    bool registerHotKey(const HotKeyCombo& combo) override {
        registrations.append(combo);
        registered = succeed;
        current = succeed ? combo : HotKeyCombo{};
        return succeed;
    }
    void unregisterHotKey() override {
        // Counts each call, even when nothing was registered.
        ++unregistrations;
        registered = false;
        current = {};
    }
    void setHandler(std::function<void()> onPressed) override { handler = std::move(onPressed); }
    void press() {
        if (registered && handler) {
            handler();
        }
    }
};

class StubSessionEndWatcher : public SessionEndWatcher {
  public:
    std::function<void()> handler;
    void setHandler(std::function<void()> onEnd) override { handler = std::move(onEnd); }
    void endSession() {
        if (handler) {
            handler();
        }
    }
};

class StubShellOpener : public ShellOpener {
  public:
    QStringList opened;
    bool succeed = true;
    bool open(const QString& target) override {
        // The target is recorded even when succeed is false.
        opened.append(target);
        return succeed;
    }
};

}  // namespace mw
