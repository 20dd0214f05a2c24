#pragma once

#include <QJsonValue>
#include <QString>
#include <functional>

namespace mw {

class Session;

// The modules of the load sequence, in its fixed order. Load_Data reads the
// settings before them and the history between the ideas and the calendar; the
// password safe is never loaded there (its master-password login opens it),
// it only takes part in signing out.
enum class ModuleSlot {
    Erinnerungen,
    Notizen,
    Ideen,
    Calendar,
    Todo,
    Addresses,
    Clipboard,
    Passwoerter,
};
inline constexpr int kModuleSlotCount = 8;

// What a module does for the session. Every step has an empty default.
class Module {
  public:
    virtual ~Module() = default;

    // Load_Data: fills the collection from the signed-in user's folder. A
    // damaged file goes through its recovery dialog; a failure that escapes is
    // shown and the next module loads.
    virtual void load() {}
    // Removes every record from memory: no file, no history. Load_Data runs it
    // for every module before loading; Exit_User with clearing after saving.
    virtual void clear() {}
    // Exit_User, first step, for every module: what must end before the
    // user's files are written (the password safe logs out, typed notepad text
    // is saved).
    virtual void signOut() {}
    // Writes what is not on disk yet (the calendar's deferred save, a save
    // that failed before). Exit_User runs it when the data folder exists; the
    // backup and the portable export before they copy the user's files.
    virtual void flush() {}
};

// Plugs a module into a session's load sequence for as long as it lives: the
// session never reaches a module that is gone. One module per slot.
class ModuleRegistration {
  public:
    ModuleRegistration(Session& session, ModuleSlot slot, Module& module);
    ~ModuleRegistration();
    ModuleRegistration(const ModuleRegistration&) = delete;
    ModuleRegistration& operator=(const ModuleRegistration&) = delete;

  private:
    Session& m_session;
    ModuleSlot m_slot;
    Module& m_module;
};

// One kind of file "mwk export" reads, chosen by its name (lower case). The
// reader throws LoadError / CodecError when the file does not load.
struct FileExport {
    QString fileName;
    std::function<QJsonValue(const QString& path)> read;
};

}  // namespace mw
