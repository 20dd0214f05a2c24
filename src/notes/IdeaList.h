#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "notes/Idea.h"

namespace mw {

// The idea list in display order (which is also the order of the ideas file)
// and the idea groups in the order of their creation. Groups are never removed;
// a group without ideas is simply not shown.
class IdeaList : public QObject {
    Q_OBJECT
  public:
    explicit IdeaList(QObject* parent = nullptr);
    ~IdeaList() override;

    static QString DefaultGroup();  // "Unbenannte Gruppe"

    const std::vector<std::unique_ptr<Idea>>& ideas() const { return m_ideas; }
    int size() const { return int(m_ideas.size()); }
    bool isEmpty() const { return m_ideas.empty(); }
    Idea* at(int index) const { return m_ideas.at(std::size_t(index)).get(); }
    int indexOf(const Idea* idea) const;  // -1 when not in the list

    // All groups ever created, in creation order.
    const QStringList& groups() const { return m_groups; }
    // The groups that hold at least one idea, in creation order (what the page shows).
    QStringList shownGroups() const;
    // The distinct group names of all ideas in list order, each once (the group
    // box's list).
    QStringList distinctGroupNames() const;
    // The group of this name (exact comparison), created when missing; an empty
    // name stands for "Unbenannte Gruppe". Returns the group name used.
    QString ensureGroup(const QString& name);

    // Appends an idea in the given group (created when missing).
    Idea* append(const QString& title, const QString& group, std::unique_ptr<TIdeaDataRec> rec);
    // The first idea in list order with this c_ClassID, or null.
    Idea* find(const QString& cClassID) const;
    void remove(Idea* idea);
    // Removes every idea (groups stay).
    void clear();

    // A deep copy of the ideas and groups, and putting such a copy in place
    // (a command that could not save puts the list back).
    struct State {
        std::vector<std::unique_ptr<Idea>> ideas;
        QStringList groups;
    };
    State copyState() const;
    void setState(State state);
    void setGroup(Idea* idea, const QString& group);

    // Sorts by column 0 ("Titel": the title) or 1 ("Inhalt": the first content
    // line), ascending, with CompareText; equal texts keep their order.
    void sort(int column);
    // Code-value order with a..z folded to A..Z only; a prefix comes first.
    static int CompareText(const QString& a, const QString& b);

    // Views rebuild on changed() (structure: load, add, remove, group, sort) and
    // update one row on ideaChanged (title or content typed).
    void notifyChanged() { emit changed(); }
    void notifyIdeaChanged(const QString& cClassID) { emit ideaChanged(cClassID); }

  signals:
    void changed();
    void ideaChanged(const QString& cClassID);

  private:
    std::vector<std::unique_ptr<Idea>> m_ideas;
    QStringList m_groups;
};

}  // namespace mw
