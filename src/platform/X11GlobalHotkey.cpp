/*
 * Grabs one key combination on the X11 root window and calls a handler when it is pressed.
 * registerHotKey maps the key name to a keysym and then to a keycode, and grabs that key once per
 * lock-state variant. On first success it installs the object as a native event filter.
 * nativeEventFilter matches key presses against the recorded grab and queues the handler on the
 * event loop. Registering releases the previous grab first, so at most one grab is held.
 * unregisterHotKey and the destructor release it.
 */
#include "platform/X11GlobalHotkey.h"

#include <QtGui/qguiapplication_platform.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

namespace mw {

namespace {

// The states of Caps Lock and Num Lock (Mod2 on common layouts) a grab has to
// cover, so the hotkey works whatever the lock keys say.
constexpr quint16 kLockStates[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                   XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// Matching masks the press state to these three bits, so lock keys and other modifiers drop out.
// For example, Ctrl with Num Lock on arrives as Control|Mod2 and still matches a Ctrl grab.
constexpr quint16 kComboMask = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;

QNativeInterface::QX11Application* X11App() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    return app->nativeInterface<QNativeInterface::QX11Application>();
}

}  // namespace

quint32 KeyNameToKeysym(const QString& name) {
    // A single character is case-insensitive: "q" upper-cases to 'Q' and gives XK_a + 16, which is
    // XK_q. Any other single character gives 0.
    if (name.size() == 1) {
        const QChar c = name.at(0).toUpper();
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
            return XK_a + (c.unicode() - 'A');
        }
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            return XK_0 + (c.unicode() - '0');
        }
        return 0;
    }
    // "F5" gives XK_F1 + 4. "F0", "F25" or "Fx" fall through to the table, which holds no such
    // name, so they give 0.
    if (name.size() >= 2 && name.at(0) == QLatin1Char('F')) {
        bool ok = false;
        const int n = name.mid(1).toInt(&ok);
        if (ok && n >= 1 && n <= 24) {
            return XK_F1 + (n - 1);
        }
    }
    // Names are matched exactly, case included.
    static const QList<std::pair<QString, quint32>> named = {
        {QStringLiteral("Rück"), XK_BackSpace}, {QStringLiteral("Tab"), XK_Tab},
        {QStringLiteral("Esc"), XK_Escape},     {QStringLiteral("Eingabe"), XK_Return},
        {QStringLiteral("Leer"), XK_space},     {QStringLiteral("Bild auf"), XK_Prior},
        {QStringLiteral("Bild ab"), XK_Next},   {QStringLiteral("Ende"), XK_End},
        {QStringLiteral("Pos1"), XK_Home},      {QStringLiteral("Links"), XK_Left},
        {QStringLiteral("Auf"), XK_Up},         {QStringLiteral("Rechts"), XK_Right},
        {QStringLiteral("Ab"), XK_Down},        {QStringLiteral("Einfg"), XK_Insert},
        {QStringLiteral("Entf"), XK_Delete},
    };
    for (const auto& [text, sym] : named) {
        if (text == name) {
            return sym;
        }
    }
    return 0;
}

X11GlobalHotkey::X11GlobalHotkey() = default;

X11GlobalHotkey::~X11GlobalHotkey() {
    unregisterHotKey();
    if (m_filterInstalled && QCoreApplication::instance()) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

void* X11GlobalHotkey::connection() const {
    auto* x11 = X11App();
    return x11 ? x11->connection() : nullptr;
}

quint32 X11GlobalHotkey::rootWindow() const {
    auto* c = static_cast<xcb_connection_t*>(connection());
    if (!c) {
        return 0;
    }
    const xcb_setup_t* setup = xcb_get_setup(c);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    return it.rem > 0 ? it.data->root : 0;
}

bool X11GlobalHotkey::registerHotKey(const HotKeyCombo& combo) {
    // The old grab is released first, so a registration that fails afterwards leaves no hotkey at
    // all.
    unregisterHotKey();
    auto* x11 = X11App();
    if (!x11 || combo.isEmpty()) {
        return false;
    }
    auto* c = x11->connection();
    Display* display = x11->display();
    const quint32 keysym = KeyNameToKeysym(combo.key);
    if (!c || !display || keysym == 0) {
        return false;
    }
    // Zero when no key of the current keyboard map produces the keysym.
    const KeyCode keycode = XKeysymToKeycode(display, keysym);
    const xcb_window_t root = rootWindow();
    if (keycode == 0 || root == 0) {
        return false;
    }
    quint16 modifiers = 0;
    if (combo.shift) {
        modifiers |= XCB_MOD_MASK_SHIFT;
    }
    if (combo.ctrl) {
        modifiers |= XCB_MOD_MASK_CONTROL;
    }
    if (combo.alt) {
        modifiers |= XCB_MOD_MASK_1;
    }
    QList<xcb_void_cookie_t> cookies;
    // Checked requests make a refused grab come back through xcb_request_check instead of arriving
    // as an asynchronous error event.
    for (const quint16 lock : kLockStates) {
        cookies.append(xcb_grab_key_checked(c, 1, root, modifiers | lock, keycode,
                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    bool ok = true;
    for (const xcb_void_cookie_t& cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
            ok = false;  // taken by another program
            free(error);
        }
    }
    if (!ok) {
        // Every variant is ungrabbed, including those that succeeded, so no partial grab remains.
        for (const quint16 lock : kLockStates) {
            xcb_ungrab_key(c, keycode, root, modifiers | lock);
        }
        xcb_flush(c);
        return false;
    }
    m_grabs.append({quint8(keycode), modifiers});
    // The filter is installed once and stays installed across unregistering; while no grab is held
    // it ignores every event.
    if (!m_filterInstalled) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_filterInstalled = true;
    }
    xcb_flush(c);
    return true;
}

void X11GlobalHotkey::unregisterHotKey() {
    if (m_grabs.isEmpty()) {
        return;
    }
    auto* c = static_cast<xcb_connection_t*>(connection());
    const xcb_window_t root = rootWindow();
    // Without a connection or root window the grabs are only forgotten.
    if (c && root) {
        for (const Grab& grab : m_grabs) {
            for (const quint16 lock : kLockStates) {
                xcb_ungrab_key(c, grab.keycode, root, grab.modifiers | lock);
            }
        }
        xcb_flush(c);
    }
    m_grabs.clear();
}

void X11GlobalHotkey::setHandler(std::function<void()> onPressed) {
    m_onPressed = std::move(onPressed);
}

bool X11GlobalHotkey::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || m_grabs.isEmpty()) {
        return false;
    }
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The high bit marks an event sent by another client, so such presses count too.
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS) {
        return false;
    }
    auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
    for (const Grab& grab : m_grabs) {
        if (press->detail == grab.keycode && (press->state & kComboMask) == grab.modifiers &&
            press->event == rootWindow()) {
            // Handled after the event has been delivered, on the UI thread.
            QTimer::singleShot(0, QCoreApplication::instance(), [handler = m_onPressed] {
                if (handler) {
                    handler();
                }
            });
            return true;
        }
    }
    return false;
}

}  // namespace mw
