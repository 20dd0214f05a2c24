#pragma once

#include <QDialog>
#include <functional>

#include "core/LoginDialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace mw {

// The login window ("Benutzeranmeldung"): a drop-down list of user names, the
// masked password field and "Anmelden" / "Abbrechen". Its tag is the mode: 2
// sign-in at start-up, 0 user switch, 1 deletion ("Löschen").
class TFormLogin : public QDialog, public LoginDialog {
    Q_OBJECT
  public:
    explicit TFormLogin(QWidget* parent = nullptr);

    // Whether a user is protected (its password field is enabled).
    void setProtectionQuery(std::function<bool(const QString& name)> isProtected);

    bool exec(const LoginRequest& request, const Accept& accept) override;
    using QDialog::exec;

    int tag() const { return m_tag; }
    QComboBox* userBox() const { return m_users; }
    QLineEdit* passwordField() const { return m_password; }
    QPushButton* loginButton() const { return m_login; }
    QPushButton* cancelButton() const { return m_cancel; }

    // "Anmelden" (or "Löschen").
    void Button_AnmeldenClick();

  protected:
    void done(int result) override;

  private:
    void nameChosen();
    void resetWindow();

    QComboBox* m_users = nullptr;
    QLineEdit* m_password = nullptr;
    QPushButton* m_login = nullptr;
    QPushButton* m_cancel = nullptr;
    int m_tag = 0;
    Accept m_accept;
    std::function<bool(const QString&)> m_isProtected;
};

}  // namespace mw
