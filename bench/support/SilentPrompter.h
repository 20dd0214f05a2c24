#pragma once

// Message boxes of a benchmark: nobody looks; every box gets the same answer.

#include "storage/Prompter.h"

namespace mw::bench {

class SilentPrompter : public Prompter {
  public:
    explicit SilentPrompter(Button answer) : m_answer(answer) {}
    Button ask(Icon, const QString&, const QString&, int) override { return m_answer; }

  private:
    Button m_answer;
};

}  // namespace mw::bench
