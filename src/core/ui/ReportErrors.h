#pragma once

#include <functional>

namespace mw {

class Prompter;
class Session;

// Runs a command of a window; a failure it throws (a file that cannot be
// written, damaged data) is shown in an error box with the caption "Merkwerk"
// and the program goes on. Returns false when the command failed.
bool ReportErrors(Prompter& prompter, const std::function<void()>& command);
bool ReportErrors(Session& session, const std::function<void()>& command);

}  // namespace mw
