#pragma once

#include <QList>
#include <QString>

#include "storage/Prompter.h"

namespace mw {

// A prompter for tests: answers from a script and records every box it was asked
// to show. Without a scripted answer a box gets its first button (Ok, Yes, Retry).
class ScriptedPrompter : public Prompter {
  public:
    struct Shown {
        Icon icon;
        QString caption;
        QString text;
        int buttons;
    };

    void script(Button answer) { m_answers.append(answer); }
    Button ask(Icon icon, const QString& caption, const QString& text, int buttons) override;

    const QList<Shown>& shown() const { return m_shown; }
    int remainingAnswers() const { return int(m_answers.size()); }
    void clear() {
        m_shown.clear();
        m_answers.clear();
    }

  private:
    QList<Button> m_answers;
    QList<Shown> m_shown;
};

}  // namespace mw
