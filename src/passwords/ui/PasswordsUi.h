#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

class QTimer;

namespace mw {

class ModuleRegistration;
class Passwoerter;
class PasswordsPage;
class SecretClipboard;
class Session;
class ShellOpener;
class TFormGenerator;
class TFormMain;
class TFormPasswords;

// Puts the password safe into the running program: the safe in the sign-out
// sequence (slot Passwoerter), the "Passwörter" page of the main window, the
// entry editor, the generator, the clipboard with its clearing, and the
// inactivity check (the safe's Timer_PasswoerterTimer, polled every second
// against the session's clock).
class PasswordsUi : public QObject {
    Q_OBJECT
  public:
    // `shell` opens the entries' web addresses (may be null: nothing opens).
    PasswordsUi(Session& session, TFormMain& main, ShellOpener* shell);
    ~PasswordsUi() override;

    static constexpr int kPollInterval = 1000;

    Passwoerter& safe() const { return *m_safe; }
    PasswordsPage* page() const;
    TFormPasswords& editor() const { return *m_editor; }
    TFormGenerator& generator() const { return *m_generator; }
    SecretClipboard& clipboard() const { return *m_clipboard; }
    QTimer& timer() const { return *m_timer; }

  private:
    std::unique_ptr<Passwoerter> m_safe;
    std::unique_ptr<ModuleRegistration> m_registration;  // gone before the safe
    std::unique_ptr<SecretClipboard> m_clipboard;
    std::unique_ptr<TFormGenerator> m_generator;
    std::unique_ptr<TFormPasswords> m_editor;
    QTimer* m_timer = nullptr;
    QPointer<PasswordsPage> m_page;
};

}  // namespace mw
