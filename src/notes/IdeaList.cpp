/*
 * Keeps the ideas as owned unique_ptrs in display order, plus the group names in creation order.
 * append and setGroup both send the group name through ensureGroup, which maps an empty name to
 * "Unbenannte Gruppe" and records names not yet known. Because the vector holds pointers, sorting
 * or erasing other entries leaves an Idea's address unchanged, so callers may hold Idea pointers
 * until that idea is removed or the list is cleared or replaced. copyState and setState give a
 * deep snapshot and its restoration.
 */
#include "notes/IdeaList.h"

#include <algorithm>

namespace mw {

IdeaList::IdeaList(QObject* parent) : QObject(parent) {}

IdeaList::~IdeaList() = default;

QString IdeaList::DefaultGroup() {
    return QStringLiteral("Unbenannte Gruppe");
}

// A linear scan by address, not by content.
int IdeaList::indexOf(const Idea* idea) const {
    for (std::size_t i = 0; i < m_ideas.size(); ++i) {
        if (m_ideas[i].get() == idea) {
            return int(i);
        }
    }
    return -1;
}

QStringList IdeaList::shownGroups() const {
    QStringList shown;
    for (const QString& group : m_groups) {
        // Each group scans all ideas, so the cost grows with groups times ideas.
        const bool used = std::any_of(m_ideas.begin(), m_ideas.end(),
                                      [&group](const auto& idea) { return idea->group == group; });
        if (used) {
            shown.append(group);
        }
    }
    return shown;
}

QStringList IdeaList::distinctGroupNames() const {
    QStringList names;
    for (const auto& idea : m_ideas) {
        // First occurrence in list order decides the position: ideas in groups B, A, B give [B,
        // A].
        if (!names.contains(idea->group)) {
            names.append(idea->group);
        }
    }
    return names;
}

QString IdeaList::ensureGroup(const QString& name) {
    // The comparison is exact and case-sensitive, so "Ideen" and "ideen" become two groups.
    const QString group = name.isEmpty() ? DefaultGroup() : name;
    if (!m_groups.contains(group)) {
        m_groups.append(group);
    }
    return group;
}

Idea* IdeaList::append(const QString& title, const QString& group,
                       std::unique_ptr<TIdeaDataRec> rec) {
    auto idea = std::make_unique<Idea>();
    idea->title = title;
    idea->group = ensureGroup(group);
    // A null record is replaced by an empty one, so find and the file writer can dereference rec
    // for every appended idea.
    idea->rec = rec ? std::move(rec) : std::make_unique<TIdeaDataRec>();
    m_ideas.push_back(std::move(idea));
    return m_ideas.back().get();
}

Idea* IdeaList::find(const QString& cClassID) const {
    for (const auto& idea : m_ideas) {
        if (idea->rec->c_ClassID == cClassID) {
            return idea.get();
        }
    }
    return nullptr;
}

void IdeaList::remove(Idea* idea) {
    const auto it = std::find_if(m_ideas.begin(), m_ideas.end(),
                                 [idea](const auto& i) { return i.get() == idea; });
    if (it != m_ideas.end()) {
        // Erasing destroys the Idea, so the pointer passed in is invalid afterwards.
        m_ideas.erase(it);
    }
}

void IdeaList::clear() {
    m_ideas.clear();
}

IdeaList::State IdeaList::copyState() const {
    State state;
    state.ideas.reserve(m_ideas.size());
    for (const auto& idea : m_ideas) {
        auto copy = std::make_unique<Idea>();
        copy->title = idea->title;
        copy->group = idea->group;
        if (idea->rec) {
            // The record is copied through its copy constructor; a null record stays null in the
            // copy.
            copy->rec = std::make_unique<TIdeaDataRec>(*idea->rec);
        }
        state.ideas.push_back(std::move(copy));
    }
    state.groups = m_groups;
    return state;
}

void IdeaList::setState(State state) {
    // The current Idea objects are destroyed here, so any pointer taken from the list before is
    // invalid.
    m_ideas = std::move(state.ideas);
    m_groups = std::move(state.groups);
}

void IdeaList::setGroup(Idea* idea, const QString& group) {
    if (idea) {
        idea->group = ensureGroup(group);
    }
}

void IdeaList::sort(int column) {
    // stable_sort keeps equal keys in their previous order; any column other than 1 sorts by
    // title.
    std::stable_sort(m_ideas.begin(), m_ideas.end(), [column](const auto& a, const auto& b) {
        return column == 1 ? CompareText(a->firstLine(), b->firstLine()) < 0
                           : CompareText(a->title, b->title) < 0;
    });
}

int IdeaList::CompareText(const QString& a, const QString& b) {
    const auto fold = [](QChar c) -> char16_t {
        const char16_t u = c.unicode();
        // Only ASCII a..z are folded: "Äpfel" against "Zebra" compares 0xC4 with 0x5A, so "Zebra"
        // comes first.
        return (u >= u'a' && u <= u'z') ? char16_t(u - (u'a' - u'A')) : u;
    };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = fold(a.at(i));
        const char16_t y = fold(b.at(i));
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    // Equal up to the shorter length, the shorter text comes first: "Idee" before "Ideen".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace mw
