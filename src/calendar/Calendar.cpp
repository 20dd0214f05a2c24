/*
 * Keeps the calendar's EventStore and its file. It either loads the calendar file with recovery
 * or, when no file exists, imports older data. Each eventsChanged from the store marks the data
 * unsaved and restarts the save timer; the timer's timeout saves and reports failures through the
 * prompter. load() can defer the read until the first window has been shown, and flush() forces
 * any pending load and any outstanding save. After every load, and whenever a different selection
 * year is requested, the holidays are regenerated into the store.
 */
#include "calendar/Calendar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include "calendar/CalendarExport.h"
#include "calendar/Holidays.h"
#include "calendar/ICalendarFile.h"
#include "core/Session.h"
#include "storage/Clock.h"
#include "storage/Prompter.h"
#include "storage/RecordFile.h"

namespace mw {

namespace {

// Both an open failure and a read error throw LoadError naming the path in native form.
QByteArray ReadWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw LoadError(QStringLiteral("Die Datei %1 kann nicht geöffnet werden: %2")
                            .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw LoadError(QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2")
                            .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    return bytes;
}

}  // namespace

Calendar::Calendar(Session& session, std::unique_ptr<SaveTimer> timer, QObject* parent)
    : QObject(parent), m_session(session), m_timer(std::move(timer)) {
    // Without an injected timer, a Qt timer with kSaveDelayMs is used.
    if (!m_timer) {
        m_timer = std::make_unique<QtSaveTimer>(kSaveDelayMs);
    }
    m_timer->timeout = [this] { Timer_CalendarTimer(); };
    connect(&m_store, &EventStore::eventsChanged, this, &Calendar::storageChanged);
}

Calendar::~Calendar() {
    // Drops the callback so the timer, destroyed after this body, can no longer call back into
    // this object.
    m_timer->timeout = nullptr;
}

QString Calendar::filePath() const {
    return m_session.dataFile(kCalendarFileName);
}

void Calendar::clear() {
    m_timer->stop();
    m_store.clear();
    // 0 lets the next ensureHolidays call regenerate the holidays for any selection year other
    // than 0.
    m_holidayYear = 0;
    m_unsaved = false;
}

void Calendar::load() {
    // The read is deferred only when deferral is enabled and the file exists. Otherwise the load
    // runs at once, and so does the legacy import path.
    if (!m_deferredLoading || !QFileInfo::exists(filePath())) {
        Load_Calendar();
        return;
    }
    // The store stays empty until the pending load runs after the first window.
    m_timer->stop();
    m_store.clear();
    m_unsaved = false;
    m_imported = 0;
    // A failure the recovery does not handle is shown, as Load_Data shows it.
    m_store.setPendingLoad([this] {
        try {
            Load_Calendar();
        } catch (const MessageError& e) {
            m_session.prompter().error(QStringLiteral("Merkwerk"), e.message());
        }
    });
    m_session.afterFirstWindow(this, [this] { m_store.runPendingLoad(); });
}

void Calendar::flush() {
    // Runs a pending load first, so a file not yet read is never overwritten by the empty store.
    m_store.runPendingLoad();
    if (m_unsaved || m_timer->isActive()) {
        Save_Calendar();
    }
}

void Calendar::storageChanged() {
    // Every change moves the save to 10 s after the last one.
    m_unsaved = true;
    m_timer->stop();
    m_timer->start();
}

LoadOutcome Calendar::Load_Calendar() {
    m_timer->stop();
    m_store.clear();
    m_unsaved = false;
    m_imported = 0;
    const QString path = filePath();
    LoadOutcome outcome = LoadOutcome::Missing;
    if (QFileInfo::exists(path)) {
        outcome = LoadFileWithRecovery(
            path, m_session.prompter(),
            [this](const QString& file) {
                CalendarContent content = ReadCalendarText(ReadWhole(file), file);
                m_store.replaceAll(std::move(content.events), std::move(content.foreignComponents),
                                   std::move(content.foreignProperties));
            },
            [this] { m_store.clear(); });
        // After KeptPartial the store is emptied, whatever the reader had already placed in it.
        if (outcome == LoadOutcome::KeptPartial) {
            m_store.clear();  // nothing was read: the storage stays empty
        }
    } else {
        // Without a calendar file, older data is imported and the number of created events kept in
        // m_imported.
        LegacyImport import(m_session.Current_Output, m_store, m_session.clock().now().date(),
                            m_legacyOptions);
        const LegacyImportResult result = import.run();
        m_imported = result.created;
        if (result.holidayState) {
            m_session.HolidayState = *result.holidayState;
            emit holidayStateImported(*result.holidayState);
        }
        for (const QString& failed : result.failedFiles) {
            m_session.prompter().warning(
                QStringLiteral("Merkwerk"),
                QStringLiteral("Die folgende Datei konnte nicht importiert werden:\r\n\r\n") +
                    QDir::toNativeSeparators(failed));
        }
    }
    // Runs after both branches, so holidays are present even in an empty or freshly imported
    // calendar.
    generateHolidays(m_session.HolidayState);
    return outcome;
}

void Calendar::Save_Calendar() {
    m_timer->stop();
    // The flag is set before writing and cleared only after WriteFileAtomically returns, so a
    // throwing save leaves it true and flush() tries again.
    m_unsaved = true;
    const QByteArray bytes = WriteCalendarText(m_store, m_session.clock().now());
    WriteFileAtomically(filePath(), bytes, m_session.CreateCopies);
    m_unsaved = false;
}

void Calendar::Timer_CalendarTimer() {
    m_timer->stop();
    try {
        Save_Calendar();
    } catch (const MessageError& e) {
        m_session.prompter().error(QStringLiteral("Merkwerk"), e.message());
    }
}

int Calendar::selectionYear() const {
    return m_selectionYear != 0 ? m_selectionYear : m_session.clock().now().date().year();
}

void Calendar::generateHolidays(int state) {
    m_holidayYear = GenerateHolidays(m_store, state, selectionYear());
}

void Calendar::ensureHolidays(int selectionStartYear) {
    m_selectionYear = selectionStartYear;
    // After holidays are generated for year Y, ensureHolidays(Y) does nothing and ensureHolidays(Y
    // + 1) regenerates them; with kHolidaysHidden nothing is generated.
    if (m_session.HolidayState != kHolidaysHidden && selectionStartYear != m_holidayYear) {
        generateHolidays(m_session.HolidayState);
    }
}

FileExport Calendar::Export() {
    return {kCalendarFileName, &ExportCalendar};
}

}  // namespace mw
