/*
 * Wires the address book into the program. The constructor creates the book, registers it in the
 * session's Addresses slot, builds the editor, import and export dialogs with the main window as
 * parent, and places the page on the main window's "Adressbuch" page. The page's import and export
 * buttons call the dialogs, and the editor's `stored` signal selects the stored contact on the
 * page. The destructor drops the registration first, hides the dialogs and deletes the page, while
 * the unique_ptr members release the dialogs and the book afterwards.
 */
#include "addressbook/ui/AddressUi.h"

#include "addressbook/AddressBook.h"
#include "addressbook/ui/AddressPage.h"
#include "addressbook/ui/TFormAddresses.h"
#include "addressbook/ui/TFormExport.h"
#include "addressbook/ui/TFormImport.h"
#include "core/Session.h"
#include "core/ui/TFormMain.h"

namespace mw {

AddressUi::AddressUi(Session& session, TFormMain& main, ShellOpener* shell) {
    m_book = std::make_unique<AddressBook>(session);
    m_registration = std::make_unique<ModuleRegistration>(session, ModuleSlot::Addresses, *m_book);
    m_editor = std::make_unique<TFormAddresses>(*m_book, &main);
    m_import = std::make_unique<TFormImport>(*m_book, &main);
    m_export = std::make_unique<TFormExport>(*m_book, &main);

    m_page = new AddressPage(*m_book, *m_editor, shell);
    // The lambdas capture `this`; import receives the page as its argument, export takes none.
    m_page->setImportCommand([this] { m_import->run(m_page); });
    m_page->setExportCommand([this] { m_export->run(); });
    main.setPageContent(MainPage::Adressbuch, m_page);
    connect(m_editor.get(), &TFormAddresses::stored, m_page.data(),
            [this](int index) { m_page->selectContact(index); });

    // "Assistent anzeigen" → "Adressbuch": the editor for a new contact.
    connect(&main, &TFormMain::wizardRequested, this, [this](Wizard wizard) {
        if (wizard == Wizard::Adressbuch) {
            m_page->Button_NeuClick();
        }
    });
}

AddressUi::~AddressUi() {
    // The registration goes first, before the editor, dialogs and book it refers to. If the page
    // is already gone, the QPointer yields null, and deleting null does nothing.
    m_registration.reset();
    m_editor->hide();
    m_import->hide();
    m_export->hide();
    delete m_page.data();
}

AddressPage* AddressUi::page() const {
    return m_page.data();
}

}  // namespace mw
