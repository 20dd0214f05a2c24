#pragma once

#include "storage/Prompter.h"

class QWidget;

namespace mw {

// The program's message boxes: modal QMessageBox with the icon, caption and
// buttons asked for; a "\r" in the text is a line break.
class MessageBoxPrompter : public Prompter {
  public:
    explicit MessageBoxPrompter(QWidget* parent = nullptr) : m_parent(parent) {}

    void setParent(QWidget* parent) { m_parent = parent; }
    Button ask(Icon icon, const QString& caption, const QString& text, int buttons) override;

    // The text as the box shows it: CR LF, CR and LF each become one line break.
    static QString boxText(const QString& text);

  private:
    QWidget* m_parent = nullptr;
};

}  // namespace mw
