#pragma once

// The password safe inside a main window: a signed-in user with an empty data
// folder, a fixed clock, scripted message boxes and a recording shell.

#include <QLineEdit>
#include <memory>

#include "passwords/Passwoerter.h"
#include "passwords/ui/PasswordsPage.h"
#include "passwords/ui/PasswordsUi.h"
#include "support/ModulePageFixture.h"
#include "support/StubPlatform.h"

namespace mw::test {

struct PasswordsFixture : ModulePageFixture {
    StubShellOpener shell;
    std::unique_ptr<PasswordsUi> ui;

    PasswordsFixture()
        : ModulePageFixture(QDateTime(QDate(2027, 3, 14), QTime(10, 30)), QStringLiteral("Anna")) {
        ui = std::make_unique<PasswordsUi>(*session, *main, &shell);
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
