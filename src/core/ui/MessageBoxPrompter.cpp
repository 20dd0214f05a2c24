/*
 * Shows a prompt as a modal QMessageBox and returns which of the prompter's buttons was chosen.
 * The owner comes from ownerWindow() and the text from boxText(). One table translates the
 * caller's button flags to standard buttons, and the same table fixes the default button and maps
 * the answer back.
 */
#include "core/ui/MessageBoxPrompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "core/ui/AppFont.h"

namespace mw {

QString MessageBoxPrompter::boxText(const QString& text) {
    QString out = text;
    // CR LF is replaced before a lone CR; in the other order "a\r\nb" would become "a\n\nb", while
    // this order gives "a\nb".
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

QWidget* MessageBoxPrompter::ownerWindow() const {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return m_parent;
}

Prompter::Button MessageBoxPrompter::ask(Icon icon, const QString& caption, const QString& text,
                                         int buttons) {
    // A QPointer turns null if the owner is destroyed while the box runs, so the raise after exec
    // only touches a living window.
    QPointer<QWidget> owner = ownerWindow();
    QMessageBox box(owner);
    // A box belonging to an always-on-top window (the notification window)
    // must not open behind it.
    if (owner && (owner->windowFlags() & Qt::WindowStaysOnTopHint))
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setWindowTitle(caption);
    box.setTextFormat(Qt::PlainText);
    box.setText(boxText(text));
    box.setFont(AppFont());
    switch (icon) {
        case Icon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Icon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case Icon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case Icon::Question:
            box.setIcon(QMessageBox::Question);
            break;
    }
    struct Pair {
        Button ours;
        QMessageBox::StandardButton theirs;
    };
    static const Pair pairs[] = {
        {Ok, QMessageBox::Ok},       {Yes, QMessageBox::Yes},       {No, QMessageBox::No},
        {Retry, QMessageBox::Retry}, {Cancel, QMessageBox::Cancel},
    };
    QMessageBox::StandardButtons standard;
    for (const Pair& p : pairs) {
        if (buttons & p.ours) {
            standard |= p.theirs;
        }
    }
    // When no flag matched, for example buttons 0, the box still gets an OK button.
    if (!standard) {
        standard = QMessageBox::Ok;
    }
    box.setStandardButtons(standard);
    // The first button asked for is the default one (Yes in a question box).
    for (const Pair& p : pairs) {
        if (buttons & p.ours) {
            box.setDefaultButton(p.theirs);
            break;
        }
    }
    // Cancel wins over No as the escape answer: a Yes|No|Cancel box escapes to Cancel, a Yes|No
    // box to No.
    if (buttons & Cancel) {
        box.setEscapeButton(QMessageBox::Cancel);
    } else if (buttons & No) {
        box.setEscapeButton(QMessageBox::No);
    }
    const auto chosen = QMessageBox::StandardButton(box.exec());
    // Closing the box can leave another window in front, so the owner is brought back if it is
    // still shown.
    if (owner && owner->isVisible()) {
        owner->raise();
        owner->activateWindow();
    }
    for (const Pair& p : pairs) {
        if (chosen == p.theirs) {
            return p.ours;
        }
    }
    // Closed without a button: the escape answer.
    if (buttons & Cancel) {
        return Cancel;
    }
    if (buttons & No) {
        return No;
    }
    return Ok;
}

}  // namespace mw
