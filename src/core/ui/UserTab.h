#pragma once

#include <QWidget>

class QPushButton;
class QTreeWidget;

namespace mw {

class Session;
class TFormUser;
class UserAdmin;

// The "Benutzer" tab of the administration page: the user list with its
// columns "Benutzer", "Status", "Geschützt" and the four buttons.
class UserTab : public QWidget {
    Q_OBJECT
  public:
    UserTab(Session& session, UserAdmin& admin, TFormUser& userForm, QWidget* parent = nullptr);

    QTreeWidget* list() const { return m_list; }
    QPushButton* switchButton() const { return m_switch; }
    QPushButton* newButton() const { return m_new; }
    QPushButton* changeButton() const { return m_change; }
    QPushButton* deleteButton() const { return m_delete; }

    // Fills the list from the session's user list, keeping the selection by name.
    void refresh();
    // Selects a user by name and applies the button rules.
    void selectUser(const QString& name);
    QString selectedUser() const;

    void Button_Benutzer_WechselnClick();
    void Button_Benutzer_NeuClick();
    void Button_Benutzer_AendernClick();
    void Button_Benutzer_LoeschenClick();

  private:
    void applyRules();

    Session& m_session;
    UserAdmin& m_admin;
    TFormUser& m_userForm;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_switch = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_change = nullptr;
    QPushButton* m_delete = nullptr;
};

}  // namespace mw
