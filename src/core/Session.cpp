#include "core/Session.h"

#include "storage/Clock.h"
#include "storage/ValueText.h"

namespace mw {

Session::Session(Clock& clock, Prompter& prompter, QObject* parent)
    : QObject(parent), m_clock(clock), m_prompter(prompter) {}

Session::~Session() = default;

QString Session::nowText() const {
    return DateTimeToText(m_clock.now());
}

void Session::Add_Verlauf(const QString& cDate, const QString& cTyp, const QString& cTitel,
                          const QString& cAktion) {
    m_history.add(cDate, cTyp, cTitel, cAktion);
    emit historyChanged();
    m_history.Save_Verlauf(dataFile(QStringLiteral("hisdata.mwk")), CreateCopies);
}

void Session::registerModule(ModuleSlot slot, ModuleHooks hooks) {
    m_modules[int(slot)] = std::move(hooks);
}

}  // namespace mw
