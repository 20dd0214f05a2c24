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
    m_desktop = std::make_unique<DesktopNotes>(*m_notizen);
    m_editor = std::make_unique<TFormNote>(*m_notizen);
    m_notepad = std::make_unique<TFormClipboard>(*m_notizblock, session);

    m_notesPage = new NotesPage(*m_notizen, *m_editor);
    formMain.setPageContent(MainPage::Notizen, m_notesPage);
    m_ideasPage = new IdeasPage(*m_ideen);
    formMain.setPageContent(MainPage::Ideen, m_ideasPage);

    // the load sequence
    session.registerModule(ModuleSlot::Notizen, {[this] { m_notizen->Load_Notizen(); },
                                                 [this] {
                                                     m_notizen->Delete_Notiz(QString(), true,
                                                                             false);
                                                     m_notizen->tree().clear();
                                                     m_notizen->tree().notifyChanged();
                                                 },
                                                 [this] { m_notizen->Save_Notizen(); }});
    session.registerModule(ModuleSlot::Ideen, {[this] { m_ideen->Load_Ideen(); },
                                               [this] {
                                                   m_ideen->Delete_Idee(QString(), true);
                                                   m_ideen->list().notifyChanged();
                                                   if (m_ideasPage)
                                                       m_ideasPage->resetEditor();
                                               },
                                               [this] { m_ideen->Save_Ideen(); }});
    session.registerModule(
        ModuleSlot::Clipboard,
        {[this] { m_notepad->Load_Clipboard(m_formMain.frameGeometry()); },
         [this] { m_notepad->clearAll(); }, [this] { m_notepad->Save_Clipboard(); }});
    // Typing that is not saved yet belongs to the user who signs out.
    session.registerSignOut([this] {
        if (m_notepad->Timer_Save()->isActive())
            m_notepad->Timer_SaveTimer();
    });

    // the editor height of the ideas page lives in the settings
    connect(&session, &Session::settingsLoaded, this, [this] {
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
    delete m_notesPage.data();
    delete m_ideasPage.data();
    m_desktop->closeAll();
    m_editor->hide();
    m_notepad->hide();
}

}  // namespace mw
