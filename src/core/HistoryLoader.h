#pragma once

#include <QString>
#include <functional>
#include <thread>

#include "core/History.h"

namespace mw {

// Reads a history file on a worker thread. The worker owns the history it
// fills until it has ended; take() waits for that and hands the history over
// to the calling thread. Nothing else is shared.
class HistoryLoader {
  public:
    // Starts reading `path`. `done` runs on the worker thread when the reading
    // has ended (it may only post to another thread).
    HistoryLoader(const QString& path, std::function<void()> done);
    // Waits for the worker (its result is dropped).
    ~HistoryLoader();
    HistoryLoader(const HistoryLoader&) = delete;
    HistoryLoader& operator=(const HistoryLoader&) = delete;

    // Waits for the worker. True and the history in `out` when the file read
    // completely (or does not exist); false when it did not read, and `out`
    // is left as it was.
    bool take(History& out);

  private:
    void wait();

    History m_history;
    bool m_read = false;
    std::thread m_thread;
};

}  // namespace mw
