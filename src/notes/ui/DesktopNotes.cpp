/*
 * Keeps the desktop windows of the notes in step with Notizen and acts as the host those windows
 * call back into. Notizen's showNotizRequested and closeNotizRequested signals open and destroy
 * windows here. The windows then report their handle, moves, resizes, edit and delete requests,
 * and these go back to Notizen. m_windows is a multimap from c_ClassID to guarded pointers, so a
 * window destroyed elsewhere reads as null and is skipped.
 */
#include "notes/ui/DesktopNotes.h"

#include <QGuiApplication>
#include <QScreen>

#include "core/Session.h"
#include "core/ui/ReportErrors.h"
#include "notes/Notizen.h"
#include "notes/ui/TFormDesktopNote.h"
#include "storage/Prompter.h"

namespace mw {

DesktopNotes::DesktopNotes(Notizen& notizen, QObject* parent)
    : QObject(parent), m_notizen(notizen) {
    connect(
        &notizen, &Notizen::showNotizRequested, this,
        [this](const QString& id, int design, int left, int top, int width, int height,
               bool foreground) { Show_Notiz(id, design, left, top, width, height, foreground); });
    // The handle in the signal is ignored: windows are found by c_ClassID in m_windows.
    connect(&notizen, &Notizen::closeNotizRequested, this,
            [this](const QString& id, qint64) { closeNotiz(id); });
}

DesktopNotes::~DesktopNotes() {
    closeAll();
}

TFormDesktopNote* DesktopNotes::Show_Notiz(const QString& cClassID, int nDesign, int left, int top,
                                           int width, int height, bool foreground) {
    // A design outside the valid set opens no window and returns null, and nothing is added to
    // m_windows.
    if (!TFormDesktopNote::isValidDesign(nDesign))
        return nullptr;
    auto* note = new TFormDesktopNote(*this, cClassID, nDesign, foreground);
    // Non-resizable designs keep the size the window gives itself. Resizable ones take the stored
    // size when both values are positive, grown per side to the minimum; for example stored 200x80
    // with minimum 180x120 gives 200x120.
    QSize size = note->size();
    if (TFormDesktopNote::isResizable(nDesign) && width > 0 && height > 0)
        size = QSize(width, height).expandedTo(note->minimumSize());
    note->resize(size);
    QList<QRect> screens;
    for (QScreen* screen : QGuiApplication::screens())
        screens.append(screen->geometry());
    // Placement uses the final size and the geometry of every screen, so a note stored for a
    // screen that is no longer attached still lands on one.
    note->move(NoteGeometry::PullOntoScreens(QRect(QPoint(left, top), size), screens));
    // insert keeps any earlier window under the same id, and closeNotiz later removes all of them.
    m_windows.insert(cClassID, note);
    note->show();
    note->update();
    return note;
}

void DesktopNotes::closeNotiz(const QString& cClassID) {
    // The windows are copied out before the key is removed. deleteLater defers destruction to the
    // event loop, so the QPointer skips any window already gone.
    const QList<QPointer<TFormDesktopNote>> list = m_windows.values(cClassID);
    m_windows.remove(cClassID);
    for (const QPointer<TFormDesktopNote>& note : list) {
        if (note) {
            note->hide();
            note->deleteLater();
        }
    }
}

void DesktopNotes::closeAll() {
    for (const QPointer<TFormDesktopNote>& note : std::as_const(m_windows)) {
        if (note) {
            note->hide();
            note->deleteLater();
        }
    }
    m_windows.clear();
}

void DesktopNotes::setAllHidden(bool hidden) {
    // The flag is only recorded and applied to the windows open now.
    m_hidden = hidden;
    for (const QPointer<TFormDesktopNote>& note : std::as_const(m_windows)) {
        if (note)
            note->setVisible(!hidden);
    }
}

TFormDesktopNote* DesktopNotes::window(const QString& cClassID) const {
    // With several windows under one id, QMultiMap::value yields the most recently inserted one;
    // null when there is none or it was destroyed.
    const QPointer<TFormDesktopNote> note = m_windows.value(cClassID);
    return note.data();
}

QList<TFormDesktopNote*> DesktopNotes::windows() const {
    QList<TFormDesktopNote*> out;
    for (const QPointer<TFormDesktopNote>& note : m_windows) {
        if (note)
            out.append(note.data());
    }
    return out;
}

std::optional<DesktopNoteContent> DesktopNotes::desktopNote(const QString& classId) {
    const NoteNode* node = m_notizen.findNote(classId);
    if (!node)
        return std::nullopt;
    // A found node is taken to carry a record.
    return DesktopNoteContent{node->text, node->rec->c_Desc, node->rec->c_Date};
}

void DesktopNotes::desktopNoteShown(const QString& classId, qint32 handle) {
    m_notizen.setWindowHandle(classId, handle);
}

void DesktopNotes::desktopNoteMoved(const QString& classId, const QPoint& topLeft) {
    // The save inside notePlaced runs within ReportErrors, so a failed write does not escape into
    // the window's move handling.
    ReportErrors(m_notizen.session(),
                 [&] { m_notizen.notePlaced(classId, topLeft.x(), topLeft.y()); });
}

void DesktopNotes::desktopNoteResized(const QString& classId, const QSize& size) {
    ReportErrors(m_notizen.session(),
                 [&] { m_notizen.noteResized(classId, size.width(), size.height()); });
}

void DesktopNotes::editDesktopNote(const QString& classId) {
    // No signal for an id whose note is already gone.
    if (m_notizen.findNote(classId))
        emit editRequested(classId);
}

void DesktopNotes::deleteDesktopNote(const QString& classId) {
    Session& session = m_notizen.session();
    // Declining the question leaves the tree and the file untouched.
    if (!session.prompter().question(QStringLiteral("Merkwerk"), Notizen::DeleteQuestion()))
        return;
    ReportErrors(session, [&] { m_notizen.deleteNote(classId); });
}

}  // namespace mw
