#pragma once

#include "storage/Prompter.h"

class QWidget;

namespace mw {

// The program's message boxes: modal QMessageBox with the icon, caption and
// buttons asked for; a "\r" in the text is a line break. A box belongs to the
// window the user works in (an open modal window, else the active window,
// else the main window), so it is shown above it, also above an always-on-top
// window; when the box closes, that window is in front again.
class MessageBoxPrompter : public Prompter {
  public:
    explicit MessageBoxPrompter(QWidget* parent = nullptr) : m_parent(parent) {}

    // The window boxes belong to when no other window is active (the main window).
    void setParent(QWidget* parent) { m_parent = parent; }
    Button ask(Icon icon, const QString& caption, const QString& text, int buttons) override;

    // The window the next box belongs to.
    QWidget* ownerWindow() const;

    // The text as the box shows it: CR LF, CR and LF each become one line break.
    static QString boxText(const QString& text);

  private:
    QWidget* m_parent = nullptr;
};

}  // namespace mw
