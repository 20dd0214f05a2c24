#include "core/HistoryLoader.h"

namespace mw {

HistoryLoader::HistoryLoader(const QString& path, std::function<void()> done) {
    m_thread = std::thread([this, path, done = std::move(done)] {
        try {
            m_history.readFile(path);
            m_read = true;
        } catch (...) {
            // A damaged file (or no memory): the thread that takes the result
            // reads it again, through the recovery dialog.
            m_history.clear();
        }
        if (done) {
            done();
        }
    });
}

HistoryLoader::~HistoryLoader() {
    wait();
}

void HistoryLoader::wait() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

bool HistoryLoader::take(History& out) {
    wait();
    if (!m_read) {
        return false;
    }
    out = std::move(m_history);
    m_history = History();
    m_read = false;
    return true;
}

}  // namespace mw
