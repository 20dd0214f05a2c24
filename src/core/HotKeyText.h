#pragma once

#include <QString>

#include "platform/GlobalHotkey.h"

namespace mw {

// The hotkey's text form in the settings file: "Umsch+", "Strg+", "Alt+" in
// this order for the modifiers held, then the key's name ("Strg+Alt+M").
QString HotKeyToText(const HotKeyCombo& combo);
// Reads the text form; false (and an empty combination) when the text does not
// read as a combination.
bool TextToHotKey(const QString& text, HotKeyCombo& combo);

}  // namespace mw
