#pragma once

#include <QList>
#include <QWidget>
#include <functional>

#include "addressbook/ContactView.h"

class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace mw {

class AddressBook;
class ShellOpener;
class TFormAddresses;

// The address book page: thirteen letter tabs (the current group in bold),
// the always-expanded tree of the current group's contacts, the search field,
// the buttons for new, edit and delete, the context menu, and the images for
// printing, import and export.
class AddressPage : public QWidget {
    Q_OBJECT
  public:
    AddressPage(AddressBook& book, TFormAddresses& editor, ShellOpener* shell,
                QWidget* parent = nullptr);
    ~AddressPage() override;

    // The tree line colours.
    static QColor HeadBackground() { return {255, 251, 221}; }
    static QColor DetailBackground() { return {255, 252, 230}; }

    QTreeWidget* tree() const { return m_tree; }
    QToolButton* tab(int group) const { return m_tabs.at(group); }
    QLineEdit* searchField() const { return m_search; }
    QPushButton* newButton() const { return m_new; }
    QPushButton* editButton() const { return m_edit; }
    QPushButton* deleteButton() const { return m_delete; }

    // The contact of the selected line (head or detail line), or -1.
    int selectedContact() const;
    // Selects the head line of a contact.
    void selectContact(int index);

    // The commands of the page.
    void TabClick(int group);
    void Button_SuchenClick();
    void Button_NeuClick();
    void Button_AendernClick();
    void Button_LoeschenClick();
    // A click on a line: the buttons follow the selection; a link is opened.
    void lineClicked(QTreeWidgetItem* item);
    // The context menu as it is when it opens for the current selection.
    QMenu* contextMenu();
    // The text a copy command puts on the clipboard (LineKind::Head for
    // "Name kopieren"; Zusatz stands for "Kompletten Kontakt kopieren").
    QString copyText(LineKind kind) const;
    void copy(LineKind kind);
    void moveSelected(int group);
    void moveSelectedUp();
    void moveSelectedDown();

    // The choosers of the image commands (file dialogs by default; tests set
    // their own).
    void setImportCommand(std::function<void()> command) { m_importCommand = std::move(command); }
    void setExportCommand(std::function<void()> command) { m_exportCommand = std::move(command); }
    // "Ansicht drucken".
    void printView();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void rebuild();
    void updateButtons();
    QWidget* buildTabs();

    AddressBook& m_book;
    TFormAddresses& m_editor;
    ShellOpener* m_shell;
    QList<QToolButton*> m_tabs;
    QTreeWidget* m_tree = nullptr;
    QLineEdit* m_search = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_delete = nullptr;
    QMenu* m_menu = nullptr;
    std::function<void()> m_importCommand;
    std::function<void()> m_exportCommand;
    bool m_changingText = false;
};

}  // namespace mw
