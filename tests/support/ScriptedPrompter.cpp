/*
 * Records every box it is asked to show and answers with the next scripted button; without one, it
 * picks the first offered button in the order Ok, Yes, Retry, No, Cancel, or Ok.
 */
#include "support/ScriptedPrompter.h"

namespace mw {

Prompter::Button ScriptedPrompter::ask(Icon icon, const QString& caption, const QString& text,
                                       int buttons) {
    m_shown.append({icon, caption, text, buttons});
    if (!m_answers.isEmpty()) {
        return m_answers.takeFirst();
    }
    for (Button b : {Ok, Yes, Retry, No, Cancel}) {
        if (buttons & b) {
            return b;
        }
    }
    return Ok;
}

}  // namespace mw
