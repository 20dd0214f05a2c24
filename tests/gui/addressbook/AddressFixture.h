#pragma once

// The address book inside a main window: a signed-in user with an empty data
// folder, a fixed clock, scripted message boxes and a recording shell.

#include <QDateTime>
#include <QTemporaryDir>
#include <memory>

#include "addressbook/AddressBook.h"
#include "addressbook/ui/AddressPage.h"
#include "addressbook/ui/AddressUi.h"
#include "core/Session.h"
#include "core/ui/TFormMain.h"
#include "storage/Clock.h"
#include "support/ScriptedPrompter.h"
#include "support/StubPlatform.h"

namespace mw::test {

struct AddressFixture {
    QTemporaryDir dir;
    FixedClock clock{QDateTime(QDate(2027, 3, 14), QTime(10, 30))};
    ScriptedPrompter prompter;
    StubShellOpener shell;
    std::unique_ptr<Session> session;
    std::unique_ptr<TFormMain> main;
    std::unique_ptr<AddressUi> ui;

    AddressFixture() {
        session = std::make_unique<Session>(clock, prompter);
        session->Exe_Path = dir.path() + QLatin1Char('/');
        session->Current_Output = dir.path() + QLatin1Char('/');
        session->CreateCopies = false;
        main = std::make_unique<TFormMain>(*session);
        ui = std::make_unique<AddressUi>(*session, *main, &shell);
        ui->book().load();
    }
    ~AddressFixture() {
        ui.reset();
        main.reset();
        session.reset();
    }

    AddressBook& book() { return ui->book(); }
    AddressPage& page() { return *ui->page(); }

    // A contact with the given fields (record order), added as the editor would.
    void add(const QString& group, const QStringList& fields) {
        TAddressDataRec rec;
        for (int i = 0; i < fields.size() && i < TAddressDataRec::kFieldCount; ++i) {
            rec.field(i) = fields[i];
        }
        book().finishEditor(-1, rec, group);
    }
};

}  // namespace mw::test
