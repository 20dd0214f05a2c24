/*
 * Holds the events in a vector in storage order and keeps m_index, a uid-to-position hash, in step
 * with it. Every member that reads or changes the vector first calls runPendingLoad, so a deferred
 * load fills it before first use. Changing members end in changed(), which either emits
 * eventsChanged at once or, inside a bracket, leaves it for the outermost endUpdate. clear and
 * replaceAll emit reset instead.
 */
#include "calendar/EventStore.h"

#include <QUuid>
#include <algorithm>
#include <utility>

#include "calendar/RecurrenceExpansion.h"

namespace mw {

EventStore::EventStore(QObject* parent) : QObject(parent) {}

EventStore::~EventStore() = default;

QString EventStore::NewUid() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("@merkwerk");
}

int EventStore::indexOf(const QString& uid) const {
    runPendingLoad();
    return m_index.value(uid, -1);
}

const CalendarEvent* EventStore::find(const QString& uid) const {
    const int i = indexOf(uid);
    // The pointer points into m_events, so any insert or erase can move or free it.
    return i < 0 ? nullptr : &m_events[std::size_t(i)];
}

QList<const CalendarEvent*> EventStore::withTaskIndex(int taskIndex) const {
    runPendingLoad();
    QList<const CalendarEvent*> found;
    for (const CalendarEvent& e : m_events) {
        if (e.TaskIndex == taskIndex) {
            found.append(&e);
        }
    }
    return found;
}

void EventStore::forEach(const std::function<void(const CalendarEvent&)>& visit) const {
    runPendingLoad();
    for (const CalendarEvent& e : m_events) {
        visit(e);
    }
}

QList<CalendarOccurrence> EventStore::occurrences(const QDateTime& from,
                                                  const QDateTime& to) const {
    runPendingLoad();
    struct Item {
        CalendarOccurrence occurrence;
        std::size_t order;
    };
    std::vector<Item> items;
    for (std::size_t i = 0; i < m_events.size(); ++i) {
        const CalendarEvent& e = m_events[i];
        // Converting local times is what costs here: a single event's end is
        // its Finish, only a pattern needs its length.
        const qint64 length = e.isPattern() ? PatternLength(e) : 0;
        for (const QDateTime& start : OccurrenceStarts(e, from, to, length)) {
            CalendarOccurrence o;
            o.uid = e.uid;
            o.type = e.isPattern() ? EventType::Occurrence : EventType::Single;
            o.Start = start;
            // A single event keeps its own Finish. An occurrence ends length seconds after its
            // start, or at its start when the length is 0.
            o.Finish = !e.isPattern() ? e.Finish : length > 0 ? start.addSecs(length) : start;
            items.push_back({std::move(o), i});
        }
    }
    // stable_sort keeps items with equal starts in the order they were pushed. Since the loop runs
    // by index, that is storage order.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.occurrence.Start < b.occurrence.Start;
    });
    QList<CalendarOccurrence> result;
    result.reserve(qsizetype(items.size()));
    for (Item& item : items) {
        result.append(std::move(item.occurrence));
    }
    return result;
}

QList<CalendarOccurrence> EventStore::occurrences(const QDate& first, const QDate& last) const {
    // The last day is included: first == last covers that day's midnight up to the next midnight.
    return occurrences(QDateTime(first, QTime(0, 0)), QDateTime(last.addDays(1), QTime(0, 0)));
}

QString EventStore::post(CalendarEvent event) {
    runPendingLoad();
    if (event.uid.isEmpty()) {
        event.uid = NewUid();
    }
    const QString uid = event.uid;
    const int i = indexOf(uid);
    // Replacing in place keeps the event's position, so a modified event stays where it was in the
    // file order.
    if (i >= 0) {
        m_events[std::size_t(i)] = std::move(event);
    } else {
        m_index.insert(uid, int(m_events.size()));
        m_events.push_back(std::move(event));
    }
    changed();
    return uid;
}

bool EventStore::remove(const QString& uid) {
    runPendingLoad();
    const int i = indexOf(uid);
    if (i < 0) {
        return false;
    }
    m_events.erase(m_events.begin() + i);
    reindex();
    changed();
    return true;
}

bool EventStore::removeOccurrence(const QString& patternUid, const QDateTime& occurrenceStart) {
    runPendingLoad();
    const int i = indexOf(patternUid);
    if (i < 0 || !m_events[std::size_t(i)].isPattern()) {
        return false;
    }
    Recurrence& r = *m_events[std::size_t(i)].RecurrenceInfo;
    // A start that is already listed is not added again, but the call still counts as a change and
    // returns true.
    if (!r.removed.contains(occurrenceStart)) {
        r.removed.append(occurrenceStart);
    }
    changed();
    return true;
}

int EventStore::removeIf(const std::function<bool(const CalendarEvent&)>& match) {
    runPendingLoad();
    int removed = 0;
    // Walking from the end means an erase never shifts an element that is still to be checked. The
    // index is rebuilt once, afterwards.
    for (std::size_t i = m_events.size(); i-- > 0;) {
        if (match(m_events[i])) {
            m_events.erase(m_events.begin() + std::ptrdiff_t(i));
            ++removed;
        }
    }
    if (removed > 0) {
        reindex();
        changed();
    }
    return removed;
}

void EventStore::beginUpdate() {
    ++m_updateDepth;
}

void EventStore::endUpdate() {
    // An endUpdate without a matching beginUpdate is ignored, so the depth never drops below zero.
    if (m_updateDepth == 0) {
        return;
    }
    if (--m_updateDepth == 0 && m_pending) {
        m_pending = false;
        emit eventsChanged();
    }
}

void EventStore::clear() {
    // The pending load is dropped without running. Neither the bracket depth nor a pending
    // notification is touched.
    m_pendingLoad = nullptr;
    m_events.clear();
    m_index.clear();
    m_foreignComponents.clear();
    m_foreignProperties.clear();
    emit reset();
}

void EventStore::replaceAll(std::vector<CalendarEvent> events, QStringList foreignComponents,
                            QStringList foreignProperties) {
    m_pendingLoad = nullptr;
    m_events = std::move(events);
    m_index.clear();
    for (CalendarEvent& e : m_events) {
        // An empty or already used uid gets a fresh one. The 0 stored below only marks the uid for
        // this duplicate check; reindex then puts in the real positions. Two events with uid "a"
        // keep "a" on the first and get a new uid on the second.
        if (e.uid.isEmpty() || m_index.contains(e.uid)) {
            e.uid = NewUid();
        }
        m_index.insert(e.uid, 0);
    }
    reindex();
    m_foreignComponents = std::move(foreignComponents);
    m_foreignProperties = std::move(foreignProperties);
    emit reset();
}

void EventStore::runPendingLoad() const {
    if (m_pendingLoad) {
        // Taken out first: the load itself fills the storage through it.
        const std::function<void()> load = std::exchange(m_pendingLoad, nullptr);
        // The load is taken out before it runs, so a load that throws is gone and does not run
        // again on the next access.
        load();
    }
}

void EventStore::changed() {
    if (m_updateDepth > 0) {
        m_pending = true;
    } else {
        emit eventsChanged();
    }
}

void EventStore::reindex() {
    m_index.clear();
    m_index.reserve(qsizetype(m_events.size()));
    for (std::size_t i = 0; i < m_events.size(); ++i) {
        m_index.insert(m_events[i].uid, int(i));
    }
}

}  // namespace mw
