/*
 * Converts a hotkey combination to and from its settings text. HotKeyToText writes the held
 * modifiers in a fixed order, then the key. TextToHotKey strips modifier prefixes in any order and
 * case, then turns the rest into the key's written form through CanonicalKey, so "strg+alt+f5"
 * reads as Ctrl, Alt and key "F5".
 */
#include "core/HotKeyText.h"

#include <QStringList>

namespace mw {

namespace {

// Names of the keys that are neither letters, digits nor function keys.
const QStringList& NamedKeys() {
    static const QStringList names = {
        QStringLiteral("Rück"),    QStringLiteral("Tab"),   QStringLiteral("Esc"),
        QStringLiteral("Eingabe"), QStringLiteral("Leer"),  QStringLiteral("Bild auf"),
        QStringLiteral("Bild ab"), QStringLiteral("Ende"),  QStringLiteral("Pos1"),
        QStringLiteral("Links"),   QStringLiteral("Auf"),   QStringLiteral("Rechts"),
        QStringLiteral("Ab"),      QStringLiteral("Einfg"), QStringLiteral("Entf"),
    };
    return names;
}

// The key's name in its written form, or empty when the text names no key.
QString CanonicalKey(const QString& text) {
    // A single character counts only as an ASCII letter or digit, stored upper case: "m" becomes
    // "M".
    if (text.size() == 1) {
        const QChar c = text.at(0).toUpper();
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9'))) {
            return QString(c);
        }
        return {};
    }
    if (text.size() >= 2 && text.at(0).toUpper() == QLatin1Char('F')) {
        bool ok = false;
        const int n = text.mid(1).toInt(&ok);
        // The digits must be exactly the number's decimal form, so "F05" and "F+5" name no key,
        // while "f12" becomes "F12".
        if (ok && n >= 1 && n <= 24 && text.mid(1) == QString::number(n)) {
            return QStringLiteral("F%1").arg(n);
        }
    }
    // The match ignores case, but the list's own spelling is returned.
    for (const QString& name : NamedKeys()) {
        if (name.compare(text, Qt::CaseInsensitive) == 0) {
            return name;
        }
    }
    return {};
}

bool TakePrefix(QString& rest, QLatin1String prefix) {
    // A prefix is taken only when text follows it, so "Alt+" alone is left as the key, which names
    // nothing.
    if (rest.size() > prefix.size() && rest.startsWith(prefix, Qt::CaseInsensitive)) {
        rest.remove(0, prefix.size());
        return true;
    }
    return false;
}

}  // namespace

QString HotKeyToText(const HotKeyCombo& combo) {
    if (combo.key.isEmpty()) {
        return {};
    }
    QString text;
    if (combo.shift) {
        text += QLatin1String("Umsch+");
    }
    if (combo.ctrl) {
        text += QLatin1String("Strg+");
    }
    if (combo.alt) {
        text += QLatin1String("Alt+");
    }
    return text + combo.key;
}

bool TextToHotKey(const QString& text, HotKeyCombo& combo) {
    // Cleared first so that a failed read leaves an empty combination.
    combo = {};
    HotKeyCombo read;
    QString rest = text;
    for (;;) {
        if (TakePrefix(rest, QLatin1String("Umsch+"))) {
            read.shift = true;
        } else if (TakePrefix(rest, QLatin1String("Strg+"))) {
            read.ctrl = true;
        } else if (TakePrefix(rest, QLatin1String("Alt+"))) {
            read.alt = true;
        } else {
            break;
        }
    }
    read.key = CanonicalKey(rest);
    if (read.key.isEmpty()) {
        return false;
    }
    combo = read;
    return true;
}

}  // namespace mw
