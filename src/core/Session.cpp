#include "core/Session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <utility>

#include "core/BackupAdmin.h"
#include "core/DataTransfer.h"
#include "core/HistoryLoader.h"
#include "core/HotKeyText.h"
#include "core/InUseMarker.h"
#include "platform/GlobalHotkey.h"
#include "storage/Clock.h"
#include "storage/CodecError.h"
#include "storage/LoadWithRecovery.h"
#include "storage/Prompter.h"
#include "storage/RecordFile.h"
#include "storage/ValueText.h"

namespace mw {

namespace {

const QString kFolderDefault = QStringLiteral("C:\\");

// A failed write surfaces as the general error handler shows it: a message,
// and the program goes on.
template <typename F>
void ReportingFailures(Prompter& prompter, F&& work) {
    try {
        work();
    } catch (const MessageError& e) {  // SaveError, LoadError or CodecError
        prompter.error(QStringLiteral("Merkwerk"), e.message());
    }
}

}  // namespace

Session::Session(Clock& clock, Prompter& prompter, QObject* parent)
    : QObject(parent), m_clock(clock), m_prompter(prompter) {}

Session::~Session() {
    dropHistoryLoader();  // the worker ends before the session goes
}

QString Session::versionText() {
    return kVersionText;
}

bool Session::IsPortableName(const QString& fileName) {
#ifdef Q_OS_WIN
    return fileName == QLatin1String("mwerk_usb.exe");
#else
    return fileName == QLatin1String("mwerk_usb");
#endif
}

void Session::setExecutable(const QString& executableFile) {
    const QFileInfo info(executableFile);
    Exe_Path = info.absolutePath();
    if (!Exe_Path.endsWith(QLatin1Char('/'))) {
        Exe_Path += QLatin1Char('/');
    }
    Portable = IsPortableName(info.fileName());
}

QString Session::nowText() const {
    return DateTimeToText(m_clock.now());
}

bool Session::Add_Verlauf(const QString& cDate, const QString& cTyp, const QString& cTitel,
                          const QString& cAktion) {
    return Add_Verlauf(QList<HistoryEntry>{{cDate, cTyp, cTitel, cAktion}});
}

bool Session::Add_Verlauf(const QList<HistoryEntry>& entries) {
    // Never on top of a partly loaded list: the load is completed first.
    completeHistoryLoad();
    if (m_historyPending) {
        // The file's recovery dialog is open (its event loop runs the
        // reminder timer), or the file could not be read: the entries are
        // added and written once the history is loaded.
        m_historyBacklog += entries;
        return false;
    }
    for (const HistoryEntry& e : entries) {
        m_history.add(e.time, e.type, e.title, e.action);
    }
    return saveLoggedHistory();
}

bool Session::saveLoggedHistory() {
    emit historyChanged();
    try {
        Save_Verlauf();
    } catch (const MessageError& e) {
        if (!m_historyFailureShown) {
            // Shown after the operation that logs, never inside it: a box's
            // event loop must not run the reminder timer or another command
            // while the caller is half way through its work.
            m_historyFailureShown = true;
            const QString text = QStringLiteral(
                                     "Der Verlauf konnte nicht gespeichert werden. Die Änderung "
                                     "selbst ist gespeichert; ihr Eintrag wird beim nächsten "
                                     "Speichern des Verlaufs nachgetragen.\r\r") +
                                 e.message();
            QTimer::singleShot(
                0, this, [this, text] { m_prompter.error(QStringLiteral("Merkwerk"), text); });
        }
        return false;
    }
    m_historyFailureShown = false;
    return true;
}

void Session::Load_Verlauf() {
    dropHistoryLoader();
    m_historyPending = false;
    m_history.Load_Verlauf(dataFile(QStringLiteral("hisdata.mwk")), m_prompter);
    emit historyChanged();
}

void Session::scheduleHistoryLoad() {
    m_historyPath = dataFile(QStringLiteral("hisdata.mwk"));
    if (!m_historyInBackground || Current_Output.isEmpty() || !QFileInfo::exists(m_historyPath)) {
        Load_Verlauf();
        return;
    }
    dropHistoryLoader();
    m_historyPending = true;
    const quint64 generation = m_historyGeneration;
    afterFirstWindow(this, [this, generation] { startHistoryLoader(generation); });
    // A history page already on screen completes the load now.
    emit historyChanged();
}

void Session::startHistoryLoader(quint64 generation) {
    if (generation != m_historyGeneration || !m_historyPending || m_historyLoader) {
        return;  // completed, dropped or replaced meanwhile
    }
    m_historyLoader = std::make_unique<HistoryLoader>(m_historyPath, [this, generation] {
        // On the worker thread: only posts.
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (generation == m_historyGeneration) {
                    completeHistoryLoad();
                }
            },
            Qt::QueuedConnection);
    });
}

void Session::dropHistoryLoader() {
    ++m_historyGeneration;    // a scheduled start or a posted completion is void
    m_historyLoader.reset();  // waits for the worker
}

void Session::completeHistoryLoad() {
    if (!m_historyPending || m_historyRecovering) {
        return;
    }
    History loaded;
    bool read = false;
    if (m_historyLoader) {
        read = m_historyLoader->take(loaded);
        m_historyLoader.reset();
    }
    if (!read) {
        // Not started yet, or the file did not read on the worker: read here,
        // where the recovery dialog can ask.
        const quint64 generation = ++m_historyGeneration;
        m_historyRecovering = true;
        try {
            loaded.Load_Verlauf(m_historyPath, m_prompter);
        } catch (const MessageError& e) {
            // Not even the recovery could read it: the load stays pending, so
            // nothing is written over the file, and is tried again when the
            // history is next needed.
            m_historyRecovering = false;
            m_prompter.error(QStringLiteral("Merkwerk"), e.message());
            return;
        } catch (...) {
            m_historyRecovering = false;
            throw;
        }
        m_historyRecovering = false;
        if (generation != m_historyGeneration || !m_historyPending) {
            return;  // another user's data was loaded while the dialog was open
        }
    }
    m_history = std::move(loaded);
    m_historyPending = false;
    emit historyChanged();
    if (!m_historyBacklog.isEmpty()) {
        const QList<HistoryEntry> backlog = std::exchange(m_historyBacklog, {});
        Add_Verlauf(backlog);
    }
}

void Session::afterFirstWindow(QObject* context, std::function<void()> work) {
    if (m_firstWindowShown) {
        QTimer::singleShot(0, context, std::move(work));
        return;
    }
    m_afterFirstWindow.append({context, std::move(work)});
}

void Session::waitForFirstWindow() {
    m_firstWindowShown = false;
}

void Session::firstWindowShown() {
    if (m_firstWindowShown) {
        return;
    }
    m_firstWindowShown = true;
    const QList<DeferredWork> waiting = std::exchange(m_afterFirstWindow, {});
    for (const DeferredWork& d : waiting) {
        if (d.context) {
            QTimer::singleShot(0, d.context.data(), d.work);
        }
    }
}

void Session::Save_Verlauf() {
    if (Current_Output.isEmpty()) {
        return;  // nobody signed in: no data folder to write to
    }
    completeHistoryLoad();
    if (m_historyPending) {
        return;  // the file is in its recovery dialog: nothing is written over it
    }
    m_history.Save_Verlauf(dataFile(QStringLiteral("hisdata.mwk")), CreateCopies);
}

bool Session::Verlauf_leeren() {
    if (!m_prompter.question(
            QStringLiteral("Merkwerk"),
            QStringLiteral("Sind Sie sicher, dass der Verlauf gelöscht werden soll?"))) {
        return false;
    }
    completeHistoryLoad();  // a load that ends later must not bring the entries back
    if (m_historyPending) {
        return false;
    }
    m_history.clear();
    emit historyChanged();
    Save_Verlauf();
    return true;
}

ModuleRegistration::ModuleRegistration(Session& session, ModuleSlot slot, Module& module)
    : m_session(session), m_slot(slot), m_module(module) {
    m_session.plug(slot, &module);
}

ModuleRegistration::~ModuleRegistration() {
    m_session.unplug(m_slot, &m_module);
}

void Session::plug(ModuleSlot slot, Module* module) {
    Q_ASSERT(!m_modules[std::size_t(slot)]);
    m_modules[std::size_t(slot)] = module;
}

void Session::unplug(ModuleSlot slot, const Module* module) {
    if (m_modules[std::size_t(slot)] == module) {
        m_modules[std::size_t(slot)] = nullptr;
    }
}

// Runs a step for every plugged module in slot order; a failure of one module
// is shown and the next one goes on.
template <typename Step>
void Session::forEachModule(Step step) {
    for (Module* m : m_modules) {
        if (m) {
            ReportingFailures(m_prompter, [&] { step(*m); });
        }
    }
}

void Session::recoverDataFolder() {
    // Only a folder no other running process holds: its saves and transfers
    // may be under way.
    if (Current_Output.isEmpty() ||
        InUseMarker::Check(Current_Output) == InUseMarker::State::InUse) {
        return;
    }
    RemoveSaveLeftovers(Current_Output);
    RecoverInterruptedReplace(Current_Output, BackupAdmin::neverCopiedIn());
}

void Session::Load_Data() {
    emit dataAboutToLoad();
    recoverDataFolder();
    forEachModule([](Module& m) { m.clear(); });
    dropHistoryLoader();
    m_historyPending = false;
    m_historyBacklog.clear();
    m_history.clear();
    emit historyChanged();

    Load_Settings();

    May_Close = false;

    for (std::size_t slot = 0; slot < m_modules.size(); ++slot) {
        if (ModuleSlot(slot) == ModuleSlot::Calendar) {
            scheduleHistoryLoad();  // the history comes between the ideas and the calendar
        }
        if (Module* m = m_modules[slot]) {
            ReportingFailures(m_prompter, [m] { m->load(); });
        }
    }

    // The in-use marker, naming this process (a marker left by a killed
    // process is replaced).
    if (!Current_Output.isEmpty()) {
        InUseMarker::Write(Current_Output);
    }
    ReportingFailures(m_prompter, [this] { Save_Handle(); });
    setUserPanelText(QStringLiteral("Aktiver Benutzer: ") + Current_User + QStringLiteral("     "));
    emit dataLoaded();
    if (m_settings.UpdateCheckAtStart) {
        emit updateCheckRequested();
    }
}

void Session::Exit_User(bool sData) {
    // The sign-out writes no history: a worker still reading is stopped and
    // its result dropped; the load stays pending until the history is needed.
    dropHistoryLoader();
    forEachModule([](Module& m) { m.signOut(); });
    if (!Current_Output.isEmpty() && QFileInfo(Current_Output).isDir()) {
        flushModules();
        ReportingFailures(m_prompter, [this] { Save_Settings(); });
    }
    if (!Current_Output.isEmpty()) {
        QFile::remove(dataFile(QStringLiteral("active.mwk")));
    }
    if (sData) {
        forEachModule([](Module& m) { m.clear(); });
        m_users.Delete_Benutzer(QString(), true);
        emit usersChanged();
    }
    m_settings.HotKeyOn = false;
    CreateCopies = true;
    m_settings.CreateCopies = true;
    m_settings.HotKey = QStringLiteral("Alt+A");
    m_settings.ImportFolder = kFolderDefault;
    m_settings.ExportFolder = kFolderDefault;
    m_settings.BackupFolder = kFolderDefault;
    m_settings.RestoreFolder = kFolderDefault;
    unregisterHotKey();
    emit signedOut(sData);
}

void Session::flushModules() {
    forEachModule([](Module& m) { m.flush(); });
}

void Session::Load_Settings() {
    CreateCopies = true;
    m_settings.CreateCopies = true;
    const QString path = dataFile(QStringLiteral("appdata.mwk"));
    if (!QFileInfo::exists(path)) {
        m_settings.MainWindowOpen = true;
        emit settingsLoaded();
        return;
    }
    // Fields the file does not hold keep the live values.
    m_settings.StandardItem = StandardItem;
    m_settings.StandardValue = StandardValue;
    m_settings.StandardUnit = StandardUnit;
    m_settings.HolidayState = HolidayState;
    LoadWithRecovery(
        path, ReaderKind::Detecting, m_prompter, [this](RecordReader& r) { m_settings.read(r); },
        [] {});
    StandardItem = m_settings.StandardItem;
    StandardValue = m_settings.StandardValue;
    StandardUnit = m_settings.StandardUnit;
    HolidayState = m_settings.HolidayState;
    CreateCopies = m_settings.CreateCopies;
    if (m_settings.HotKeyOn) {
        registerHotKey();
    }
    emit settingsLoaded();
}

void Session::Save_Settings() {
    if (Current_User.isEmpty()) {
        return;
    }
    emit aboutToSaveSettings();
    m_settings.StandardItem = StandardItem;
    m_settings.StandardValue = StandardValue;
    m_settings.StandardUnit = StandardUnit;
    m_settings.HolidayState = HolidayState;
    m_settings.CreateCopies = CreateCopies;
    RecordWriter w(dataFile(QStringLiteral("appdata.mwk")));
    m_settings.write(w);
    w.commit(CreateCopies);
}

bool Session::registerHotKey() {
    if (!m_hotkey) {
        return false;
    }
    HotKeyCombo combo;
    if (!TextToHotKey(m_settings.HotKey, combo)) {
        m_hotkey->unregisterHotKey();
        return false;
    }
    return m_hotkey->registerHotKey(combo);
}

void Session::unregisterHotKey() {
    if (m_hotkey) {
        m_hotkey->unregisterHotKey();
    }
}

void Session::Save_Handle() {
    if (AppData_Path.isEmpty()) {
        return;
    }
    RecordWriter w(handleFile());
    w.header();
    w.field(QString::number(MainWindowHandle));
    w.commit(false);
}

quint64 Session::Load_Handle() const {
    return Load_Handle(handleFile());
}

quint64 Session::Load_Handle(const QString& handleFile) {
    if (!QFileInfo::exists(handleFile)) {
        return 0;
    }
    try {
        RecordReader r(handleFile, ReaderKind::Requiring);
        bool ok = false;
        const quint64 handle = r.field().trimmed().toULongLong(&ok);
        return ok ? handle : 0;
    } catch (const MessageError&) {  // LoadError or CodecError
        return 0;
    }
}

void Session::setUserPanelText(const QString& text) {
    m_userPanel = text;
    emit userPanelChanged(text);
}

}  // namespace mw
