/*
 * A read-only line edit that records a key combination instead of text: keyPressEvent turns each
 * press into a HotKeyCombo through keyName and comboOf, formats it with HotKeyToText, and shows
 * and signals it when it differs from the shown text. Read-only mode and the missing context menu
 * keep the user from typing or pasting into it.
 */
#include "core/ui/HotKeyEdit.h"

#include <QKeyEvent>

#include "core/HotKeyText.h"

namespace mw {

HotKeyEdit::HotKeyEdit(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    setContextMenuPolicy(Qt::NoContextMenu);
}

QString HotKeyEdit::keyName(int key) {
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
        // The codes of A to Z and 0 to 9 equal their character codes, so Qt::Key_A gives "A"; for
        // function keys, Key_F5 gives 5 from key - Key_F1 + 1, hence "F5".
        return QString(QChar(key));
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        return QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    }
    switch (key) {
        case Qt::Key_Backspace:
            return QStringLiteral("Rück");
        case Qt::Key_Tab:
            return QStringLiteral("Tab");
        case Qt::Key_Escape:
            return QStringLiteral("Esc");
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return QStringLiteral("Eingabe");
        case Qt::Key_Space:
            return QStringLiteral("Leer");
        case Qt::Key_PageUp:
            return QStringLiteral("Bild auf");
        case Qt::Key_PageDown:
            return QStringLiteral("Bild ab");
        case Qt::Key_End:
            return QStringLiteral("Ende");
        case Qt::Key_Home:
            return QStringLiteral("Pos1");
        case Qt::Key_Left:
            return QStringLiteral("Links");
        case Qt::Key_Up:
            return QStringLiteral("Auf");
        case Qt::Key_Right:
            return QStringLiteral("Rechts");
        case Qt::Key_Down:
            return QStringLiteral("Ab");
        case Qt::Key_Insert:
            return QStringLiteral("Einfg");
        case Qt::Key_Delete:
            return QStringLiteral("Entf");
    }
    // Any other key, including a modifier pressed alone, gets no name.
    return {};
}

HotKeyCombo HotKeyEdit::comboOf(int key, Qt::KeyboardModifiers modifiers) {
    HotKeyCombo combo;
    combo.key = keyName(key);
    if (combo.key.isEmpty()) {
        // An unnamed key yields an empty combo, with no modifier flags set.
        return {};
    }
    combo.shift = modifiers.testFlag(Qt::ShiftModifier);
    combo.ctrl = modifiers.testFlag(Qt::ControlModifier);
    combo.alt = modifiers.testFlag(Qt::AltModifier);
    return combo;
}

void HotKeyEdit::keyPressEvent(QKeyEvent* event) {
    // Tab without a modifier keeps moving the focus.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const HotKeyCombo combo = comboOf(event->key(), event->modifiers());
    // The press is accepted even when it gives no combo, so a lone Shift does not travel on to
    // parent widgets.
    event->accept();
    if (combo.isEmpty()) {
        return;
    }
    const QString text = HotKeyToText(combo);
    // Pressing the combination already shown changes nothing and emits nothing.
    if (text != this->text()) {
        setText(text);
        emit hotKeyChanged(text);
    }
}

}  // namespace mw
