#pragma once

#include <QDate>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace mw {

// What a desktop note shows of its note.
struct DesktopNoteContent {
    QString title;     // the node's text
    QStringList desc;  // c_Desc
    QDate date;        // c_Date
};

// The notes side as a desktop note window sees it: it finds its note by
// c_ClassID and reports moves, resizes and its two links.
class DesktopNoteHost {
  public:
    virtual ~DesktopNoteHost() = default;

    // The first note with this identity, or nothing.
    virtual std::optional<DesktopNoteContent> desktopNote(const QString& classId) = 0;
    // The window was shown: its native handle goes into the note's w_Handle.
    virtual void desktopNoteShown(const QString& classId, qint32 handle) = 0;
    // After a press on the drag area: p_Left, p_Top and a save.
    virtual void desktopNoteMoved(const QString& classId, const QPoint& topLeft) = 0;
    // After a resize: s_Width, s_Height and a save.
    virtual void desktopNoteResized(const QString& classId, const QSize& size) = 0;
    // "Notiz ändern".
    virtual void editDesktopNote(const QString& classId) = 0;
    // "Notiz löschen" (asks first).
    virtual void deleteDesktopNote(const QString& classId) = 0;
};

}  // namespace mw
