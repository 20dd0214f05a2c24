/*
 * Builds the password module around one safe. It creates the safe, its sign-out registration, the
 * clipboard, the generator and the editor. It puts the page into the main window, routes page and
 * clipboard messages to the status bar, and calls the safe's timer handler every kPollInterval
 * milliseconds. The destructor stops that polling and logs out before the registration and the
 * forms go.
 */
#include "passwords/ui/PasswordsUi.h"

#include <QStatusBar>
#include <QTimer>

#include "core/Session.h"
#include "core/ui/TFormMain.h"
#include "passwords/Passwoerter.h"
#include "passwords/ui/PasswordsPage.h"
#include "passwords/ui/SecretClipboard.h"
#include "passwords/ui/TFormGenerator.h"
#include "passwords/ui/TFormPasswords.h"

namespace mw {

PasswordsUi::PasswordsUi(Session& session, TFormMain& main, ShellOpener* shell) {
    m_safe = std::make_unique<Passwoerter>(session);
    m_registration =
        std::make_unique<ModuleRegistration>(session, ModuleSlot::Passwoerter, *m_safe);
    m_clipboard = std::make_unique<SecretClipboard>();
    m_generator = std::make_unique<TFormGenerator>(session.prompter(), *m_clipboard);
    m_editor = std::make_unique<TFormPasswords>(*m_safe, *m_generator);
    m_editor->setCenterWidget(&main);

    m_page = new PasswordsPage(*m_safe, *m_editor, *m_generator, *m_clipboard, shell);
    main.setPageContent(MainPage::Passwoerter, m_page);
    // Each time the main window shows the Passwörter page, prepare refreshes the login panel.
    // m_page is checked because the QPointer becomes null once the page is destroyed.
    connect(&main, &TFormMain::pageShown, m_page, [this](MainPage page) {
        if (page == MainPage::Passwoerter && m_page) {
            m_page->prepare();
        }
    });
    connect(m_page, &PasswordsPage::statusMessage, &main, [&main](const QString& text, int msecs) {
        main.statusBar()->showMessage(text, msecs);
    });
    connect(m_clipboard.get(), &SecretClipboard::cleared, &main,
            [&main] { main.statusBar()->clearMessage(); });

    m_timer = new QTimer(this);
    m_timer->setInterval(kPollInterval);
    connect(m_timer, &QTimer::timeout, m_safe.get(), &Passwoerter::Timer_PasswoerterTimer);
    m_timer->start();
}

PasswordsUi::~PasswordsUi() {
    m_timer->stop();
    m_safe->logout();
    m_registration.reset();
    m_editor->hide();
    m_generator->hide();
    // data() is null when the page is already gone, and deleting a null pointer does nothing.
    delete m_page.data();
}

PasswordsPage* PasswordsUi::page() const {
    return m_page.data();
}

}  // namespace mw
