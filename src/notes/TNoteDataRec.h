#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace mw {

// The record of one note. The note's title is the text of its node in the
// notes tree and is not part of the record.
struct TNoteDataRec {
    QString c_ClassID;         // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", never changed
    QStringList c_Desc;        // description, one entry per line
    bool c_Desktop = true;     // shown as a desktop note
    int c_Design = 1;          // desktop-note design 1..7
    bool c_Foreground = true;  // the desktop note stays above normal windows
    qint64 w_Handle = 0;       // native handle of the open desktop window, 0 while none
    int p_Left = 0;            // desktop note position, screen pixels
    int p_Top = 0;
    int s_Width = 252;  // desktop note size as last resized by the user
    int s_Height = 146;
    QDate c_Date;  // day of the last save through the note editor
};

}  // namespace mw
