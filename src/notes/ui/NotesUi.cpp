/*
 * Builds the notes feature's modules and windows and wires them into the main window and the
 * session. The constructor makes the three data modules first, then the desktop notes, note editor
 * and notepad, which hold references to them, puts the notes and ideas pages into the main window
 * and registers the modules with the load sequence. Session signals carry the ideas editor height
 * to and from the settings. Main-window signals reach the editor, the notepad and the desktop
 * notes. The destructor drops the registrations, then the pages, then closes or hides the windows.
 */
#include "notes/ui/NotesUi.h"

#include <QAction>
#include <QTimer>

#include "core/Session.h"
#include "core/ui/TFormMain.h"
#include "notes/Ideen.h"
#include "notes/Notizblock.h"
#include "notes/Notizen.h"
#include "notes/ui/DesktopNotes.h"
#include "notes/ui/IdeasPage.h"
#include "notes/ui/NotesPage.h"
#include "notes/ui/TFormClipboard.h"
#include "notes/ui/TFormNote.h"

namespace mw {

NotesUi::NotesUi(Session& session, TFormMain& formMain)
    : QObject(&formMain),
      m_session(session),
      m_formMain(formMain),
      m_notizen(std::make_unique<Notizen>(session)),
      m_ideen(std::make_unique<Ideen>(session)),
      m_notizblock(std::make_unique<Notizblock>(session)) {
    // These take the modules by reference, so they are built after them. Being declared later,
    // they are also destroyed before them.
    m_desktop = std::make_unique<DesktopNotes>(*m_notizen);
    m_editor = std::make_unique<TFormNote>(*m_notizen);
    m_notepad = std::make_unique<TFormClipboard>(*m_notizblock, session);

    // Held through QPointer, so notesPage() and ideasPage() return null once a page has been
    // deleted.
    m_notesPage = new NotesPage(*m_notizen, *m_editor);
    formMain.setPageContent(MainPage::Notizen, m_notesPage);
    m_ideasPage = new IdeasPage(*m_ideen);
    formMain.setPageContent(MainPage::Ideen, m_ideasPage);

    // the load sequence
    m_notepad->setDefaultArea([this] { return m_formMain.frameGeometry(); });
    m_registrations.push_back(
        std::make_unique<ModuleRegistration>(session, ModuleSlot::Notizen, *m_notizen));
    m_registrations.push_back(
        std::make_unique<ModuleRegistration>(session, ModuleSlot::Ideen, *m_ideen));
    m_registrations.push_back(
        std::make_unique<ModuleRegistration>(session, ModuleSlot::Clipboard, *m_notepad));

    // the editor height of the ideas page lives in the settings
    connect(&session, &Session::settingsLoaded, this, [this] {
        // The page may already be gone, since the QPointer then reads null.
        if (m_ideasPage)
            m_ideasPage->setEditorHeight(m_session.settings().IdeaEditorHeight);
    });
    connect(&session, &Session::aboutToSaveSettings, this, [this] {
        if (m_ideasPage)
            m_session.settings().IdeaEditorHeight = m_ideasPage->editorHeight();
    });

    // tray entries and desktop notes
    connect(&formMain, &TFormMain::wizardRequested, this, [this](Wizard wizard) {
        if (wizard == Wizard::Notizen)
            m_editor->openNew();
    });
    m_notepad->setTrayAction(formMain.notepadAction());
    connect(&formMain, &TFormMain::notepadToggled, m_notepad.get(), &TFormClipboard::trayToggled);
    connect(&formMain, &TFormMain::hideNotesToggled, m_desktop.get(), &DesktopNotes::setAllHidden);
    connect(m_desktop.get(), &DesktopNotes::editRequested, m_editor.get(), &TFormNote::openChange);
}

NotesPage* NotesUi::notesPage() const {
    return m_notesPage.data();
}
IdeasPage* NotesUi::ideasPage() const {
    return m_ideasPage.data();
}

NotesUi::~NotesUi() {
    // Cleared explicitly, before the pages and windows are torn down, instead of at the end of
    // member destruction.
    m_registrations.clear();
    // Deleting through a QPointer that has gone null deletes nothing.
    delete m_notesPage.data();
    delete m_ideasPage.data();
    m_desktop->closeAll();
    m_editor->hide();
    m_notepad->hide();
}

}  // namespace mw
