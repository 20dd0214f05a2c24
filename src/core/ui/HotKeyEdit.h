#pragma once

#include <QLineEdit>

#include "platform/GlobalHotkey.h"

namespace mw {

// The hotkey field: takes the next key combination typed into it and shows it
// in the settings' text form ("Strg+Alt+M").
class HotKeyEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit HotKeyEdit(QWidget* parent = nullptr);

    // The name of a Qt key as the hotkey text holds it; empty for keys it does not take.
    static QString keyName(int key);
    // The combination of a key press; empty when it is not one.
    static HotKeyCombo comboOf(int key, Qt::KeyboardModifiers modifiers);

  signals:
    void hotKeyChanged(const QString& text);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace mw
