#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "notes/TNoteDataRec.h"

namespace mw {

// Node kinds as the notes file stores them; the kind is also the number of the
// picture the tree shows for the node.
inline constexpr int kNodeCategory = 0;
inline constexpr int kNodeNote = 1;

// One node of the notes tree: a category (kind 0, no record) or a note (kind 1,
// owning its record). Nodes are owned by their parent (or the tree for top-level
// nodes); a node's address stays the same while it exists, also across sorting.
struct NoteNode {
    QString text;  // category name or note title
    int kind = kNodeCategory;
    bool expanded = true;               // a category's expanded state
    std::unique_ptr<TNoteDataRec> rec;  // a note's record, null for a category
    NoteNode* parent = nullptr;         // null at the top level
    std::vector<std::unique_ptr<NoteNode>> children;

    bool isNote() const { return kind == kNodeNote; }
    bool isCategory() const { return kind != kNodeNote; }
    int level() const { return parent ? 1 : 0; }
};

}  // namespace mw
