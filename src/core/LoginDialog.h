#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace mw {

// The login window's modes (its tag).
enum class LoginMode { Switch = 0, Delete = 1, Start = 2 };

// What the login window shows when it opens.
struct LoginRequest {
    LoginMode mode = LoginMode::Start;
    QString caption;      // "Benutzeranmeldung" or "Benutzer löschen"
    QString buttonText;   // "Anmelden" or "Löschen"
    QStringList names;    // the drop-down list, in list order
    QString preselected;  // selected name (empty: none)
    // Whether the password field starts enabled (the preselected user is
    // protected). Choosing another name enables it exactly when that user is
    // protected: ask UserAdmin::isProtected().
    bool passwordEnabled = false;
};

// The login window as the user logic sees it. The window runs modally; each
// click on its button calls `accept` with the chosen name and the password
// field's text, and the window closes when `accept` returns true.
class LoginDialog {
  public:
    using Accept = std::function<bool(const QString& name, const QString& password)>;
    virtual ~LoginDialog() = default;
    // Returns true when the window was closed by `accept`, false when it was
    // cancelled or closed in any other way.
    virtual bool exec(const LoginRequest& request, const Accept& accept) = 0;
};

}  // namespace mw
