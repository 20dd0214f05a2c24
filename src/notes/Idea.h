#pragma once

#include <QString>
#include <memory>

#include "notes/TIdeaDataRec.h"

namespace mw {

// One entry of the idea list: title, group name and the owned record. The
// "Inhalt" cell is the first content line.
struct Idea {
    QString title;
    QString group;
    std::unique_ptr<TIdeaDataRec> rec;

    QString firstLine() const {
        return rec && !rec->c_Desc.isEmpty() ? rec->c_Desc.first() : QString();
    }
};

}  // namespace mw
