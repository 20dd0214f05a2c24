#pragma once

// A module whose steps are whatever the test sets, for tests of the load
// sequence itself.

#include <functional>
#include <memory>

#include "core/Module.h"
#include "core/Session.h"

namespace mw::test {

struct HookModule : Module {
    std::function<void()> onLoad, onClear, onSignOut, onSave;

    void load() override { run(onLoad); }
    void clear() override { run(onClear); }
    void signOut() override { run(onSignOut); }
    void flush() override { run(onSave); }

  private:
    static void run(const std::function<void()>& step) {
        if (step) {
            step();
        }
    }
};

// Hook modules plugged into a session; unplugged with this object.
class HookModules {
  public:
    explicit HookModules(Session& session) : m_session(session) {}
    HookModule& plug(ModuleSlot slot) {
        auto module = std::make_unique<HookModule>();
        HookModule& ref = *module;
        m_registrations.push_back(std::make_unique<ModuleRegistration>(m_session, slot, ref));
        m_modules.push_back(std::move(module));
        return ref;
    }
    ~HookModules() { m_registrations.clear(); }

  private:
    Session& m_session;
    std::vector<std::unique_ptr<HookModule>> m_modules;
    std::vector<std::unique_ptr<ModuleRegistration>> m_registrations;
};

}  // namespace mw::test
