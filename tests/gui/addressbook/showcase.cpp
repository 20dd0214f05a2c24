// Opens the address book page with contacts in three letter groups and a
// search match for a look at it on a real display (not a test; built on
// demand).
//   address_showcase <ms until quit> page | editor | import | export
#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include "AddressFixture.h"
#include "addressbook/ui/TFormAddresses.h"
#include "addressbook/ui/TFormExport.h"
#include "addressbook/ui/TFormImport.h"
#include "core/ui/AppFont.h"

using namespace mw;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setFont(AppFont());
    const int msecs = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 0;
    const QString mode = argc > 2 ? QString::fromLatin1(argv[2]) : QStringLiteral("page");
    test::AddressFixture f(QStringLiteral("Anna"));
    AddressUi& ui = *f.ui;
    TFormMain& main = *f.main;

    const QList<QPair<QString, QStringList>> samples = {
        {"AB",
         {"Bäcker", "Jürgen", "Königsallee", "12", "40212", "Düsseldorf", "0211 123456", "",
          "0170 5551234", "https://baeckerei-baecker.example", "juergen@baecker.example",
          "Brötchen mittwochs"}},
        {"AB",
         {"Albrecht", "Eva", "Am Markt", "3", "28195", "Bremen", "0421 98765", "", "", "",
          "eva.albrecht@example.de", ""}},
        {"MN",
         {"Müller", "Grete", "Lindenweg", "4a", "80331", "München", "089 555", "089 556", "", "",
          "grete@mueller.example", "Tennisclub Grün-Weiß"}},
        {"MN", {"Neumann", "Özlem", "", "", "50667", "Köln", "", "", "0151 2345", "", "", ""}},
        {"ST",
         {"Schäfer", "Ludwig", "Hauptstraße", "7", "01067", "Dresden", "0351 1", "", "",
          "www.schaefer.example", "", "Tennis donnerstags"}},
    };
    for (const auto& s : samples) {
        f.add(s.first, s.second);
    }
    ui.book().Load_Addresses(QStringLiteral("AB"));

    main.resize(1000, 640);
    main.showMainWindow();
    main.switchPage(MainPage::Adressbuch);
    // A search that lands on "MN" and marks the match red.
    ui.page()->searchField()->setText(QStringLiteral("tennis"));
    ui.page()->Button_SuchenClick();
    if (mode == QLatin1String("editor")) {
        QTimer::singleShot(0, [&] {
            ui.page()->selectContact(0);
            ui.page()->Button_AendernClick();
        });
    } else if (mode == QLatin1String("export")) {
        QTimer::singleShot(0, [&] { ui.exportWindow().run(); });
    }
    if (msecs > 0) {
        QTimer::singleShot(msecs, &app, &QApplication::quit);
    }
    return QApplication::exec();
}
