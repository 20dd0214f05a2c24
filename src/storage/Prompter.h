#pragma once

#include <QString>

namespace mw {

// Message boxes and questions. The program shows them as modal boxes; tests
// script the answers (ScriptedPrompter). A "\r" in a text is a line break.
class Prompter {
  public:
    enum class Icon { Information, Warning, Error, Question };
    enum Button { Ok = 0x1, Yes = 0x2, No = 0x4, Cancel = 0x8, Retry = 0x10 };

    virtual ~Prompter() = default;

    // Shows the box and returns the button chosen.
    virtual Button ask(Icon icon, const QString& caption, const QString& text, int buttons) = 0;

    // Yes/No question box.
    bool question(const QString& caption, const QString& text) {
        return ask(Icon::Question, caption, text, Yes | No) == Yes;
    }
    void warning(const QString& caption, const QString& text) {
        ask(Icon::Warning, caption, text, Ok);
    }
    void error(const QString& caption, const QString& text) { ask(Icon::Error, caption, text, Ok); }
    void information(const QString& caption, const QString& text) {
        ask(Icon::Information, caption, text, Ok);
    }
};

}  // namespace mw
