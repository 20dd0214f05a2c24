#pragma once

#include <exception>
#include <functional>

namespace mw {

class Session;

// Runs a command of a window; a failure it throws (a file that cannot be
// written, damaged data) is shown as an error box and the program goes on.
// Returns false when it failed.
bool ReportErrors(Session& session, const std::function<void()>& command);

}  // namespace mw
