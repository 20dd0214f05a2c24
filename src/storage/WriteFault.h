#pragma once

#include <QString>
#include <functional>

namespace mw {

// The steps of a crash-safe save at which tests can make the system fail.
enum class WriteStep { Write, Sync, Rename };

// Returns 0 to go on or an errno value to fail the step of saving the file at
// `path` with. Set only by tests.
using WriteFaultHook = std::function<int(WriteStep step, const QString& path)>;
WriteFaultHook& TestWriteFault();

}  // namespace mw
