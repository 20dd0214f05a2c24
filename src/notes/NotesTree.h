#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "notes/NoteNode.h"

namespace mw {

// The notes tree of the signed-in user: categories and notes on two levels, in
// display order (which is also the order of the notes file). The notes page maps
// it onto its tree control and rebuilds that whenever changed() is emitted.
class NotesTree : public QObject {
    Q_OBJECT
  public:
    explicit NotesTree(QObject* parent = nullptr);
    ~NotesTree() override;

    const std::vector<std::unique_ptr<NoteNode>>& topLevel() const { return m_top; }
    bool isEmpty() const { return m_top.empty(); }

    // Every node in tree order: each top-level node directly followed by its
    // children.
    QList<NoteNode*> nodesInOrder() const;
    // Every note node in tree order.
    QList<NoteNode*> notesInOrder() const;
    int nodeCount() const;

    // Appends a node as the last top-level node (parent null) or as the last
    // child of a top-level node. A note node gets the record (which must not be
    // null); a category node gets none.
    NoteNode* addCategory(const QString& name, NoteNode* parent = nullptr);
    NoteNode* addNote(const QString& title, std::unique_ptr<TNoteDataRec> rec,
                      NoteNode* parent = nullptr);

    // The first note node in tree order whose c_ClassID equals the text exactly.
    NoteNode* findNote(const QString& cClassID) const;
    // The first category node in tree order with exactly this name.
    NoteNode* findCategory(const QString& name) const;
    // The names of all category nodes in tree order.
    QStringList categoryNames() const;

    // Removes the node with its children (no history, no desktop windows).
    void removeNode(NoteNode* node);
    // Removes every node.
    void clear();
    // A deep copy of every node, and putting such a copy in place of every
    // node (a command that could not save puts the tree back).
    std::vector<std::unique_ptr<NoteNode>> copyNodes() const;
    void setNodes(std::vector<std::unique_ptr<NoteNode>> nodes);
    // Adds "Geschäftlich", "Privat" and "Sonstiges" at the top level.
    void addDefaultCategories();

    void setText(NoteNode* node, const QString& text);
    void setExpanded(NoteNode* node, bool expanded);

    // Sorts the nodes of every level by their text in the locale-aware,
    // case-sensitive order of the application locale (equal texts keep their
    // order).
    void sortAll();
    // The order sortAll uses: <0, 0, >0.
    static int CompareText(const QString& a, const QString& b);

    // Tells the views to rebuild after a change made through the calls above
    // (the calls do not emit it themselves; the module emits it once per
    // command).
    void notifyChanged() { emit changed(); }

  signals:
    void changed();

  private:
    std::vector<std::unique_ptr<NoteNode>> m_top;
};

}  // namespace mw
