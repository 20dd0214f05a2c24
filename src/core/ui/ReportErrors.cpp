/*
 * Runs a command and turns a thrown MessageError or std::exception into an error box; anything
 * else that is thrown is not caught here.
 */
#include "core/ui/ReportErrors.h"

#include <QString>

#include "core/Session.h"
#include "storage/MessageError.h"
#include "storage/Prompter.h"

namespace mw {

bool ReportErrors(Prompter& prompter, const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (const MessageError& e) {  // SaveError, LoadError, CodecError
        prompter.error(QStringLiteral("Merkwerk"), e.message());
    } catch (const std::exception& e) {
        prompter.error(QStringLiteral("Merkwerk"), QString::fromLocal8Bit(e.what()));
    }
    return false;
}

// Forwards to the first overload with the session's prompter.
bool ReportErrors(Session& session, const std::function<void()>& command) {
    return ReportErrors(session.prompter(), command);
}

}  // namespace mw
