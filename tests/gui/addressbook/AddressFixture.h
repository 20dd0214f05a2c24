#pragma once

// The address book inside a main window: a signed-in user with an empty data
// folder, a fixed clock, scripted message boxes and a recording shell.

#include <memory>

#include "addressbook/AddressBook.h"
#include "addressbook/ui/AddressPage.h"
#include "addressbook/ui/AddressUi.h"
#include "support/ModulePageFixture.h"
#include "support/StubPlatform.h"

namespace mw::test {

struct AddressFixture : ModulePageFixture {
    StubShellOpener shell;
    std::unique_ptr<AddressUi> ui;

    explicit AddressFixture(const QString& user = QString())
        : ModulePageFixture(QDateTime(QDate(2027, 3, 14), QTime(10, 30)), user) {
        ui = std::make_unique<AddressUi>(*session, *main, &shell);
        ui->book().load();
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
