/*
 * Keeps a two-level tree of categories and notes, each level a vector of owning pointers. Every
 * walk goes through nodesInOrder, which visits each top-level node and then its direct children,
 * so lookups, counts and the category list see those two levels only. New nodes go to the end of
 * their level, and sortAll later puts them in place with one shared collator. copyNodes and
 * setNodes let a caller take a deep snapshot of the whole tree and put it back.
 */
#include "notes/NotesTree.h"

#include <QCollator>
#include <algorithm>

#include "storage/ValueText.h"

namespace mw {

namespace {

// The collator is built once, on the first call, from AppLocale(), so a later locale change does
// not reach it. Numeric mode is off, so digits compare as text: "10" sorts before "9".
const QCollator& NodeCollator() {
    static const QCollator collator = [] {
        QCollator c(AppLocale());
        c.setCaseSensitivity(Qt::CaseSensitive);
        c.setNumericMode(false);
        c.setIgnorePunctuation(false);
        return c;
    }();
    return collator;
}

// stable_sort keeps nodes with equal texts in their current order. Only the owning pointers move,
// so raw NoteNode pointers held elsewhere stay valid.
void SortLevel(std::vector<std::unique_ptr<NoteNode>>& nodes) {
    std::stable_sort(nodes.begin(), nodes.end(), [](const auto& a, const auto& b) {
        return NotesTree::CompareText(a->text, b->text) < 0;
    });
}

}  // namespace

NotesTree::NotesTree(QObject* parent) : QObject(parent) {}

NotesTree::~NotesTree() = default;

// Deeper nodes are not visited. A grandchild is never returned, found or counted.
QList<NoteNode*> NotesTree::nodesInOrder() const {
    QList<NoteNode*> out;
    for (const auto& top : m_top) {
        out.append(top.get());
        for (const auto& child : top->children) {
            out.append(child.get());
        }
    }
    return out;
}

QList<NoteNode*> NotesTree::notesInOrder() const {
    QList<NoteNode*> out;
    for (NoteNode* node : nodesInOrder()) {
        if (node->isNote()) {
            out.append(node);
        }
    }
    return out;
}

// Gives the same number as nodesInOrder().size() without building the list. For example, two
// top-level nodes with 3 and 0 children give 5.
int NotesTree::nodeCount() const {
    int n = 0;
    for (const auto& top : m_top) {
        n += 1 + int(top->children.size());
    }
    return n;
}

NoteNode* NotesTree::addCategory(const QString& name, NoteNode* parent) {
    auto node = std::make_unique<NoteNode>();
    node->text = name;
    node->kind = kNodeCategory;
    node->parent = parent;
    // The raw pointer is taken before the move, because node is empty after push_back.
    NoteNode* raw = node.get();
    (parent ? parent->children : m_top).push_back(std::move(node));
    return raw;
}

// A null record is replaced by a default-constructed one, so every note node made here has a
// record. A note starts collapsed.
NoteNode* NotesTree::addNote(const QString& title, std::unique_ptr<TNoteDataRec> rec,
                             NoteNode* parent) {
    auto node = std::make_unique<NoteNode>();
    node->text = title;
    node->kind = kNodeNote;
    node->expanded = false;
    node->rec = rec ? std::move(rec) : std::make_unique<TNoteDataRec>();
    node->parent = parent;
    NoteNode* raw = node.get();
    (parent ? parent->children : m_top).push_back(std::move(node));
    return raw;
}

// Only the first match is returned. A later note with the same c_ClassID cannot be reached through
// this lookup.
NoteNode* NotesTree::findNote(const QString& cClassID) const {
    for (NoteNode* node : nodesInOrder()) {
        if (node->isNote() && node->rec && node->rec->c_ClassID == cClassID) {
            return node;
        }
    }
    return nullptr;
}

NoteNode* NotesTree::findCategory(const QString& name) const {
    for (NoteNode* node : nodesInOrder()) {
        if (node->isCategory() && node->text == name) {
            return node;
        }
    }
    return nullptr;
}

QStringList NotesTree::categoryNames() const {
    QStringList names;
    for (NoteNode* node : nodesInOrder()) {
        if (node->isCategory()) {
            names.append(node->text);
        }
    }
    return names;
}

// The node is searched only among its own siblings. A node that is not there is left alone.
// Erasing it destroys the node and all of its children, so any pointer to them becomes invalid.
void NotesTree::removeNode(NoteNode* node) {
    if (!node) {
        return;
    }
    auto& siblings = node->parent ? node->parent->children : m_top;
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [node](const auto& n) { return n.get() == node; });
    if (it != siblings.end()) {
        siblings.erase(it);
    }
}

void NotesTree::clear() {
    m_top.clear();
}

namespace {

// Copies recursively at any depth. Each record is copied into a new object, and the parent
// pointers of the copy point into the copy.
std::unique_ptr<NoteNode> CopyNode(const NoteNode& node, NoteNode* parent) {
    auto copy = std::make_unique<NoteNode>();
    copy->text = node.text;
    copy->kind = node.kind;
    copy->expanded = node.expanded;
    if (node.rec) {
        copy->rec = std::make_unique<TNoteDataRec>(*node.rec);
    }
    copy->parent = parent;
    for (const auto& child : node.children) {
        copy->children.push_back(CopyNode(*child, copy.get()));
    }
    return copy;
}

}  // namespace

std::vector<std::unique_ptr<NoteNode>> NotesTree::copyNodes() const {
    std::vector<std::unique_ptr<NoteNode>> copy;
    copy.reserve(m_top.size());
    for (const auto& node : m_top) {
        copy.push_back(CopyNode(*node, nullptr));
    }
    return copy;
}

// The previous nodes are destroyed, so pointers into the old tree become invalid. Callers must
// first close anything that refers to them.
void NotesTree::setNodes(std::vector<std::unique_ptr<NoteNode>> nodes) {
    m_top = std::move(nodes);
}

void NotesTree::addDefaultCategories() {
    addCategory(QStringLiteral("Geschäftlich"));
    addCategory(QStringLiteral("Privat"));
    addCategory(QStringLiteral("Sonstiges"));
}

void NotesTree::setText(NoteNode* node, const QString& text) {
    if (node) {
        node->text = text;
    }
}

void NotesTree::setExpanded(NoteNode* node, bool expanded) {
    if (node) {
        node->expanded = expanded;
    }
}

// Sorts the top level and each top-level node's children, the same two levels that nodesInOrder
// visits.
void NotesTree::sortAll() {
    SortLevel(m_top);
    for (auto& top : m_top) {
        SortLevel(top->children);
    }
}

int NotesTree::CompareText(const QString& a, const QString& b) {
    return NodeCollator().compare(a, b);
}

}  // namespace mw
