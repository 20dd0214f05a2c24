#pragma once

#include <QString>

namespace mw {

// The in-use marker "active.mwk" of a data folder: it exists while a running
// instance has that user's data loaded. Older versions write it empty and
// never read it; this one writes one line naming its owner (host, boot,
// process id and the process's start time), so a marker left by a process
// that no longer runs on this host is known to be stale.
class InUseMarker {
  public:
    enum class State {
        Free,   // no marker
        Stale,  // written by a process of this host that no longer runs
        InUse,  // a running process, another host, or no owner named (asks)
        Own,    // written by this very process
    };

    static QString FileName() { return QStringLiteral("active.mwk"); }

    // What the marker of `folder` (ending in a separator) says.
    static State Check(const QString& folder);
    // True when signing a user in must ask the in-use question first.
    static bool NeedsQuestion(const QString& folder) {
        const State s = Check(folder);
        return s == State::InUse;
    }
    // Creates or replaces the marker, naming this process. False when it
    // could not be written.
    static bool Write(const QString& folder);
    // The marker's text for this process.
    static QByteArray OwnText();
};

}  // namespace mw
