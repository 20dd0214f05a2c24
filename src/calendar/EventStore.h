#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "calendar/CalendarEvent.h"

namespace mw {

// The calendar's event storage: every event and pattern of the signed-in
// user, in the order they were posted (the order written to the file).
//
// Changes are posted one at a time or inside a bracket:
//
//     store.beginUpdate();
//     store.remove(...); store.post(...);   // any number of changes
//     store.endUpdate();                    // one eventsChanged() here
//
// Outside a bracket every change emits eventsChanged() at once; inside one,
// the outermost endUpdate() emits it a single time when anything changed.
// The calendar saves 10 s after the last notification and the view repaints
// on it. Emptying the storage (clear, load) emits reset() instead: that is no
// change of the user's data.
//
// Generated holiday events (TaskIndex 1 and 2) live here like every other
// event; the holiday generation removes and rebuilds them.
class EventStore : public QObject {
    Q_OBJECT
  public:
    explicit EventStore(QObject* parent = nullptr);
    ~EventStore() override;

    // --- reading ---
    // Every reading and changing member first runs a pending load (see
    // setPendingLoad).
    int count() const {
        runPendingLoad();
        return int(m_events.size());
    }
    bool isEmpty() const {
        runPendingLoad();
        return m_events.empty();
    }
    // Every event in storage order.
    const std::vector<CalendarEvent>& events() const {
        runPendingLoad();
        return m_events;
    }
    const CalendarEvent& at(int index) const {
        runPendingLoad();
        return m_events.at(std::size_t(index));
    }
    // The index of the event with this uid, or -1.
    int indexOf(const QString& uid) const;
    // The event with this uid, or null (valid until the next change).
    const CalendarEvent* find(const QString& uid) const;
    // The events whose TaskIndex is `taskIndex`, in storage order.
    QList<const CalendarEvent*> withTaskIndex(int taskIndex) const;
    // Calls `visit(event)` for every event in storage order.
    void forEach(const std::function<void(const CalendarEvent&)>& visit) const;

    // The items the view shows between `from` and `to` (exclusive): every
    // single event whose span meets the range and every occurrence of every
    // pattern that does (expanded by libical, removed occurrences left out),
    // ordered by start, then storage order.
    QList<CalendarOccurrence> occurrences(const QDateTime& from, const QDateTime& to) const;
    // The same for whole days: from the first day's midnight to the midnight
    // after the last day.
    QList<CalendarOccurrence> occurrences(const QDate& first, const QDate& last) const;

    // --- changing ---
    // Inserts the event, or replaces the stored event with the same uid
    // (modify). An event without uid gets a new one. Returns the uid.
    QString post(CalendarEvent event);
    // Removes the event (a pattern with all its occurrences). False when no
    // event has this uid.
    bool remove(const QString& uid);
    // Same as remove; named for what the calendar page does with an
    // occurrence's pattern.
    bool removePattern(const QString& uid) { return remove(uid); }
    // Removes one occurrence of a pattern: its start joins the pattern's
    // removed occurrences. False when there is no such pattern.
    bool removeOccurrence(const QString& patternUid, const QDateTime& occurrenceStart);
    // Removes every event for which `match` is true, from the last event to
    // the first. Returns how many were removed.
    int removeIf(const std::function<bool(const CalendarEvent&)>& match);

    void beginUpdate();
    void endUpdate();
    bool inUpdate() const { return m_updateDepth > 0; }

    // Empties the storage (reset(), no change notification).
    void clear();
    // Replaces the whole content (a load): reset(), no change notification.
    // Events without uid get one.
    void replaceAll(std::vector<CalendarEvent> events, QStringList foreignComponents = {},
                    QStringList foreignProperties = {});

    // What another program wrote into the file outside the events: whole
    // components (VTODO, VTIMEZONE, ...) and calendar properties, kept so a
    // save writes them back.
    const QStringList& foreignComponents() const {
        runPendingLoad();
        return m_foreignComponents;
    }
    const QStringList& foreignCalendarProperties() const {
        runPendingLoad();
        return m_foreignProperties;
    }

    // A load the calendar put off until the storage is first needed: `load`
    // runs (once, on this thread) before any member reads or changes the
    // storage, and fills it through replaceAll. clear() and replaceAll() drop
    // a load that has not run; nothing is ever read from a half-filled
    // storage, and nothing is saved before the load ran.
    void setPendingLoad(std::function<void()> load) { m_pendingLoad = std::move(load); }
    bool loadPending() const { return bool(m_pendingLoad); }
    // Runs the pending load now (no-op without one).
    void runPendingLoad() const;

    // A new unique identifier for an event.
    static QString NewUid();

  signals:
    // Events were inserted, removed or changed (once per bracket).
    void eventsChanged();
    // The storage was emptied or loaded as a whole.
    void reset();

  private:
    void changed();
    void reindex();

    mutable std::function<void()> m_pendingLoad;
    std::vector<CalendarEvent> m_events;
    QHash<QString, int> m_index;
    QStringList m_foreignComponents;
    QStringList m_foreignProperties;
    int m_updateDepth = 0;
    bool m_pending = false;
};

// Brackets changes for the lifetime of the object (exception-safe).
class EventStoreUpdate {
  public:
    explicit EventStoreUpdate(EventStore& store) : m_store(store) { m_store.beginUpdate(); }
    ~EventStoreUpdate() { m_store.endUpdate(); }
    EventStoreUpdate(const EventStoreUpdate&) = delete;
    EventStoreUpdate& operator=(const EventStoreUpdate&) = delete;

  private:
    EventStore& m_store;
};

}  // namespace mw
