#pragma once

// The password safe inside a main window: a signed-in user with an empty data
// folder, a fixed clock, scripted message boxes and a recording shell.

#include <QDateTime>
#include <QTemporaryDir>
#include <memory>

#include "core/Session.h"
#include "core/ui/TFormMain.h"
#include "passwords/Passwoerter.h"
#include "passwords/ui/PasswordsPage.h"
#include "passwords/ui/PasswordsUi.h"
#include "storage/Clock.h"
#include "support/ScriptedPrompter.h"
#include "support/StubPlatform.h"

namespace mw::test {

struct PasswordsFixture {
    QTemporaryDir dir;
    FixedClock clock{QDateTime(QDate(2027, 3, 14), QTime(10, 30))};
    ScriptedPrompter prompter;
    StubShellOpener shell;
    std::unique_ptr<Session> session;
    std::unique_ptr<TFormMain> main;
    std::unique_ptr<PasswordsUi> ui;

    PasswordsFixture() {
        session = std::make_unique<Session>(clock, prompter);
        session->Exe_Path = dir.path() + QLatin1Char('/');
        session->Current_Output = dir.path() + QLatin1Char('/');
        session->Current_User = QStringLiteral("Anna");
        session->CreateCopies = false;
        main = std::make_unique<TFormMain>(*session);
        ui = std::make_unique<PasswordsUi>(*session, *main, &shell);
    }
    ~PasswordsFixture() {
        ui.reset();
        main.reset();
        session.reset();
    }

    Passwoerter& safe() { return ui->safe(); }
    PasswordsPage& page() { return *ui->page(); }
    const PasswordsPage::Controls& c() { return page().controls(); }

    // Logs in through the panel with `master`.
    void login(const QString& master) {
        page().prepare();
        c().Edit_Passwoerter_Login->setText(master);
        page().Button_Passwoerter_LoginClick();
    }

    // Adds an entry as the editor does.
    int add(const QString& title, const QString& group, const QString& url = QString(),
            const QString& password = QStringLiteral("G3heim!")) {
        return safe().finishEditor({title, QStringLiteral("Beschreibung ") + title, url,
                                    QStringLiteral("nutzer"), password, group},
                                   -1);
    }
};

}  // namespace mw::test
