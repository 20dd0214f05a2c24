#pragma once

#include <QWidget>
#include <functional>

#include "passwords/Passwoerter.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace mw {

class SecretClipboard;
class ShellOpener;
class TFormGenerator;
class TFormPasswords;

// The "Passwörter" page: the login panel while logged out, the grouped
// password list with its buttons and context menu while logged in.
class PasswordsPage : public QWidget {
    Q_OBJECT
  public:
    PasswordsPage(Passwoerter& safe, TFormPasswords& editor, TFormGenerator& generator,
                  SecretClipboard& clipboard, ShellOpener* shell, QWidget* parent = nullptr);
    ~PasswordsPage() override;

    // The master-password input boxes (masked); tests script them.
    void setInputBox(Passwoerter::InputBox box) { m_inputBox = std::move(box); }

    // Only http and https addresses with a host are opened.
    static bool IsWebAddress(const QString& url);

    // Opening the page: the panel's texts and masking by the file's
    // existence, the focus in the password field.
    void prepare();

    void Button_Passwoerter_LoginClick();
    void Edit_Passwoerter_LoginChange();
    void Label_Passwoerter_LogoutClick();
    void Label_Passwoerter_ChangeClick();
    void CheckBox_AutoLogoutClick();

    // The row of the selected entry, -1 without one.
    int selectedRow() const;
    void selectRow(int row);
    void addEntry();
    void editEntry();
    void deleteEntry();
    void copyUser();
    void copyPassword();
    void generatePassword();
    // A click in the list at `column` on `item`: opens the URL of the URL column.
    void listClicked(QTreeWidgetItem* item, int column);
    // Context menu entries "Benutzername ausblenden" / "Passwort ausblenden".
    void toggleColumn(int column);
    // Fills the context menu's enable and check states (as when it opens).
    void updateMenu();
    QMenu* contextMenu() const { return m_menu; }

    // Applies the widths stored in the settings (login, when the title width
    // is above 0) and copies the current ones into the settings.
    void applyStoredWidths();
    void storeWidths();

    struct Controls {
        QStackedWidget* stack = nullptr;
        QWidget* Panel_Login = nullptr;
        QLabel* Label_Passwoerter_Info = nullptr;
        QLineEdit* Edit_Passwoerter_Login = nullptr;
        QPushButton* Button_Passwoerter_Login = nullptr;
        QLabel* Label_Passwoerter_Change = nullptr;
        QWidget* Panel_List = nullptr;
        QTreeWidget* ListView_Passwoerter = nullptr;
        QToolButton* Button_Add = nullptr;
        QToolButton* Button_Edit = nullptr;
        QToolButton* Button_Delete = nullptr;
        QToolButton* Button_Generate = nullptr;
        QToolButton* Button_CopyUser = nullptr;
        QToolButton* Button_CopyPassword = nullptr;
        QCheckBox* CheckBox_AutoLogout = nullptr;
        QLabel* Label_Passwoerter_Logout = nullptr;
        QAction* Menu_Add = nullptr;
        QAction* Menu_Edit = nullptr;
        QAction* Menu_Delete = nullptr;
        QAction* Menu_CopyUser = nullptr;
        QAction* Menu_CopyPassword = nullptr;
        QAction* Menu_HideUser = nullptr;
        QAction* Menu_HidePassword = nullptr;
    };
    const Controls& controls() const { return m_c; }

    static QString CopiedUserText();
    static QString CopiedPasswordText();

  signals:
    // A text for the status bar (what was copied, for how long).
    void statusMessage(const QString& text, int msecs);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* buildLoginPanel();
    QWidget* buildListPanel();
    void rebuild();
    void updateButtons();
    void loggedInChanged(bool loggedIn);
    void clearLoginField();

    Passwoerter& m_safe;
    TFormPasswords& m_editor;
    TFormGenerator& m_generator;
    SecretClipboard& m_clipboard;
    ShellOpener* m_shell;
    Passwoerter::InputBox m_inputBox;
    Controls m_c;
    QMenu* m_menu = nullptr;
    bool m_applyingWidths = false;
};

}  // namespace mw
