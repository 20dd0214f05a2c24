#pragma once

#include <QString>
#include <functional>

namespace mw {

// A key combination: the modifiers held and the key's name ("A", "7", "F5").
struct HotKeyCombo {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    QString key;

    bool isEmpty() const { return key.isEmpty(); }
    friend bool operator==(const HotKeyCombo&, const HotKeyCombo&) = default;
};

// The system-wide hotkey that shows the main window. At most one combination is
// registered at a time; registering replaces the previous one.
class GlobalHotkey {
  public:
    virtual ~GlobalHotkey() = default;

    // Grabs the combination for the whole display. Returns false when it cannot
    // (taken by another program, no display); the caller does not report it.
    virtual bool registerHotKey(const HotKeyCombo& combo) = 0;
    // Releases the registered combination, if any.
    virtual void unregisterHotKey() = 0;
    // Runs on the user-interface thread each time the combination is pressed.
    virtual void setHandler(std::function<void()> onPressed) = 0;
};

}  // namespace mw
