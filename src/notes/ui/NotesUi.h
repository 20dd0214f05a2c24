#pragma once

#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

namespace mw {

class DesktopNotes;
class ModuleRegistration;
class Ideen;
class IdeasPage;
class Notizblock;
class Notizen;
class NotesPage;
class Session;
class TFormClipboard;
class TFormMain;
class TFormNote;

// The windows of notes, ideas and the notepad, wired into the program: the
// module hooks of the load sequence, the notes and ideas pages of the main
// window, the note editor for the tray's "Notizen" wizard, the desktop notes
// with "Notizen ausblenden", and the notepad with "Notizblock".
class NotesUi : public QObject {
    Q_OBJECT
  public:
    NotesUi(Session& session, TFormMain& formMain);
    ~NotesUi() override;

    Notizen& notizen() const { return *m_notizen; }
    Ideen& ideen() const { return *m_ideen; }
    Notizblock& notizblock() const { return *m_notizblock; }
    DesktopNotes& desktopNotes() const { return *m_desktop; }
    TFormNote& noteEditor() const { return *m_editor; }
    TFormClipboard& notepad() const { return *m_notepad; }
    NotesPage* notesPage() const;
    IdeasPage* ideasPage() const;

  private:
    Session& m_session;
    TFormMain& m_formMain;
    std::unique_ptr<Notizen> m_notizen;
    std::unique_ptr<Ideen> m_ideen;
    std::unique_ptr<Notizblock> m_notizblock;
    std::unique_ptr<DesktopNotes> m_desktop;
    std::unique_ptr<TFormNote> m_editor;
    std::unique_ptr<TFormClipboard> m_notepad;
    std::vector<std::unique_ptr<ModuleRegistration>> m_registrations;  // gone before the modules
    // Put into the main window's pages; removed again with this object, since
    // they use the modules above.
    QPointer<NotesPage> m_notesPage;
    QPointer<IdeasPage> m_ideasPage;
};

}  // namespace mw
