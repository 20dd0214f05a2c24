/*
 * Runs a command and turns a SaveError, a CodecError or any other std::exception it throws into an
 * error box titled Merkwerk, shown by the session's prompter. Returns true only when the command
 * did not throw.
 */
#include "notes/ui/UiErrors.h"

#include <QString>

#include "core/Session.h"
#include "storage/CodecError.h"
#include "storage/Prompter.h"
#include "storage/RecordFile.h"

namespace mw {

bool ReportErrors(Session& session, const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (const SaveError& e) {
        session.prompter().error(QStringLiteral("Merkwerk"), e.message());
    } catch (const CodecError& e) {
        session.prompter().error(QStringLiteral("Merkwerk"), e.message());
    } catch (const std::exception& e) {
        session.prompter().error(QStringLiteral("Merkwerk"), QString::fromLocal8Bit(e.what()));
    }
    return false;
}

}  // namespace mw
