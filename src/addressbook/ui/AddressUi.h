#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

namespace mw {

class AddressBook;
class AddressPage;
class ModuleRegistration;
class Session;
class ShellOpener;
class TFormAddresses;
class TFormExport;
class TFormImport;
class TFormMain;

// Puts the address book into the running program: the contacts in the load
// sequence (slot Addresses), the "Adressbuch" page of the main window, the
// contact editor for "Neuer Kontakt" and the tray's "Assistent anzeigen" →
// "Adressbuch", the import and the export window. Links on the page open
// through `shell` (none: links are not opened).
class AddressUi : public QObject {
    Q_OBJECT
  public:
    AddressUi(Session& session, TFormMain& main, ShellOpener* shell);
    ~AddressUi() override;

    AddressBook& book() const { return *m_book; }
    AddressPage* page() const;
    TFormAddresses& editor() const { return *m_editor; }
    TFormImport& importWindow() const { return *m_import; }
    TFormExport& exportWindow() const { return *m_export; }

  private:
    std::unique_ptr<AddressBook> m_book;
    std::unique_ptr<ModuleRegistration> m_registration;  // gone before the book
    std::unique_ptr<TFormAddresses> m_editor;
    std::unique_ptr<TFormImport> m_import;
    std::unique_ptr<TFormExport> m_export;
    QPointer<AddressPage> m_page;
};

}  // namespace mw
