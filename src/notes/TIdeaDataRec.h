#pragma once

#include <QString>
#include <QStringList>

namespace mw {

// The record of one idea.
struct TIdeaDataRec {
    QString c_ClassID;   // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", never changed
    QStringList c_Desc;  // the content, one entry per line
};

}  // namespace mw
