#pragma once

#include <QAbstractNativeEventFilter>
#include <QList>
#include <functional>

#include "platform/GlobalHotkey.h"

namespace mw {

// The global hotkey on X11: the combination is grabbed on the root window (with
// every state of Num Lock and Caps Lock) on Qt's own xcb connection; key presses
// arrive through a native event filter. Without an X11 display every
// registration fails silently.
class X11GlobalHotkey : public GlobalHotkey, public QAbstractNativeEventFilter {
  public:
    X11GlobalHotkey();
    ~X11GlobalHotkey() override;

    bool registerHotKey(const HotKeyCombo& combo) override;
    void unregisterHotKey() override;
    void setHandler(std::function<void()> onPressed) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    struct Grab {
        quint8 keycode;
        quint16 modifiers;
    };
    void* connection() const;  // xcb_connection_t*, null without X11
    quint32 rootWindow() const;

    QList<Grab> m_grabs;
    std::function<void()> m_onPressed;
    bool m_filterInstalled = false;
};

// The X11 keysym of a key name as the hotkey text holds it ("A", "7", "F5",
// "Leer"...); 0 when the name is unknown.
quint32 KeyNameToKeysym(const QString& name);

}  // namespace mw
