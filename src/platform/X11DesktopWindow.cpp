/*
 * Sets EWMH window states over Qt's own xcb connection. All public methods funnel into setStates,
 * which interns the atom names and checks whether the window is mapped. It then either sends
 * _NET_WM_STATE client messages to the root window or rewrites the property directly. keepBelow
 * and keepAbove clear the opposite state before setting their own. DesktopWindow::instance returns
 * this implementation when Qt runs on xcb and the recording stub otherwise.
 */
#include "platform/X11DesktopWindow.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QList>
#include <QWidget>

#include "platform/StubDesktopWindow.h"

namespace mw {

namespace {

xcb_connection_t* connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Costs one round trip per name. With only_if_exists 0 the server creates a missing atom; a failed
// reply gives XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t result = reply->atom;
    free(reply);
    return result;
}

xcb_window_t rootOf(xcb_connection_t* c) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    return it.data ? it.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

// Adds or removes window states. A shown window asks the window manager with a
// client message; a hidden one gets its property changed, which the window
// manager reads when it is mapped (Qt merges its own states into it).
void setStates(QWidget* widget, const QList<const char*>& names, bool on) {
    xcb_connection_t* c = connection();
    if (!c || !widget)
        return;
    // winId() makes Qt create the native window if it has none yet, so a widget not yet shown
    // still has an X window whose property can be set.
    const auto window = xcb_window_t(widget->winId());
    const xcb_atom_t netWmState = atom(c, "_NET_WM_STATE");
    QList<xcb_atom_t> wanted;
    for (const char* name : names)
        wanted.append(atom(c, name));

    // A failed attribute reply leaves mapped false, so the property path is taken.
    bool mapped = false;
    xcb_get_window_attributes_cookie_t attrCookie = xcb_get_window_attributes(c, window);
    if (xcb_get_window_attributes_reply_t* attr =
            xcb_get_window_attributes_reply(c, attrCookie, nullptr)) {
        mapped = attr->map_state != XCB_MAP_STATE_UNMAPPED;
        free(attr);
    }

    if (mapped) {
        // Each message carries at most two states. hideFromTaskbar's two atoms fit in one message;
        // three atoms would need two messages, the second with 0 in its second slot.
        for (int i = 0; i < wanted.size(); i += 2) {
            xcb_client_message_event_t event{};
            event.response_type = XCB_CLIENT_MESSAGE;
            event.format = 32;
            event.window = window;
            event.type = netWmState;
            event.data.data32[0] = on ? 1 : 0;  // _NET_WM_STATE_ADD / _REMOVE
            event.data.data32[1] = wanted[i];
            event.data.data32[2] = i + 1 < wanted.size() ? wanted[i + 1] : 0;
            event.data.data32[3] = 1;  // a normal application
            // Goes to the root with the substructure masks and no propagation, which is how EWMH
            // addresses the window manager. No reply comes, so the flush below pushes the messages
            // out.
            xcb_send_event(
                c, 0, rootOf(c),
                XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                reinterpret_cast<const char*>(&event));
        }
        xcb_flush(c);
        return;
    }

    QList<xcb_atom_t> states;
    xcb_get_property_cookie_t cookie =
        xcb_get_property(c, 0, window, netWmState, XCB_ATOM_ATOM, 0, 1024);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr)) {
        // A missing property has type none, so states stays empty and the write holds only the
        // wanted atoms.
        if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            // The value length is in bytes, so dividing by the 4-byte atom size gives the atom
            // count. At most 1024 atoms are read.
            const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
            for (int i = 0; i < count; ++i)
                states.append(data[i]);
        }
        free(reply);
    }
    for (xcb_atom_t a : wanted) {
        if (on && !states.contains(a))
            states.append(a);
        if (!on)
            states.removeAll(a);
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, netWmState, XCB_ATOM_ATOM, 32,
                        uint32_t(states.size()), states.constData());
    xcb_flush(c);
}

}  // namespace

bool X11DesktopWindow::available() {
    return connection() != nullptr;
}

void X11DesktopWindow::hideFromTaskbar(QWidget* window) {
    setStates(window, {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}, true);
}

void X11DesktopWindow::keepBelow(QWidget* window, bool below) {
    if (below)
        setStates(window, {"_NET_WM_STATE_ABOVE"}, false);
    setStates(window, {"_NET_WM_STATE_BELOW"}, below);
}

void X11DesktopWindow::keepAbove(QWidget* window, bool above) {
    if (above)
        setStates(window, {"_NET_WM_STATE_BELOW"}, false);
    setStates(window, {"_NET_WM_STATE_ABOVE"}, above);
}

// The check runs on every call. Each static is built the first time its branch runs and lives
// until program exit.
DesktopWindow& DesktopWindow::instance() {
    if (X11DesktopWindow::available()) {
        static X11DesktopWindow x11;
        return x11;
    }
    static StubDesktopWindow stub;
    return stub;
}

}  // namespace mw
