#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>

#include "notes/ui/DesktopNoteHost.h"

namespace mw {

class Notizen;
class TFormDesktopNote;

// The desktop windows of the notes: opens one per note on showNotizRequested
// (Show_Notiz), destroys it on closeNotizRequested, hides and shows them all
// for "Notizen ausblenden", and answers the windows as their host.
class DesktopNotes : public QObject, public DesktopNoteHost {
    Q_OBJECT
  public:
    explicit DesktopNotes(Notizen& notizen, QObject* parent = nullptr);
    ~DesktopNotes() override;

    // Show_Notiz: a window of design nDesign (1 to 7, others open none) at
    // (left, top), pulled back onto the nearest screen when it lies off every
    // screen; the resizable designs take the stored size. Topmost when
    // foreground.
    TFormDesktopNote* Show_Notiz(const QString& cClassID, int nDesign, int left, int top, int width,
                                 int height, bool foreground);
    void closeNotiz(const QString& cClassID);
    void closeAll();

    // "Notizen ausblenden": hides (true) or shows again (false) every open window.
    void setAllHidden(bool hidden);
    bool allHidden() const { return m_hidden; }

    TFormDesktopNote* window(const QString& cClassID) const;
    QList<TFormDesktopNote*> windows() const;

    // DesktopNoteHost
    std::optional<DesktopNoteContent> desktopNote(const QString& classId) override;
    void desktopNoteShown(const QString& classId, qint32 handle) override;
    void desktopNoteMoved(const QString& classId, const QPoint& topLeft) override;
    void desktopNoteResized(const QString& classId, const QSize& size) override;
    void editDesktopNote(const QString& classId) override;
    void deleteDesktopNote(const QString& classId) override;

  signals:
    // "Notiz ändern" on a desktop note whose note exists.
    void editRequested(const QString& cClassID);

  private:
    Notizen& m_notizen;
    QMultiMap<QString, QPointer<TFormDesktopNote>> m_windows;
    bool m_hidden = false;
};

}  // namespace mw
