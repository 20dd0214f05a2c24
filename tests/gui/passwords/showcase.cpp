// Opens the "Passwörter" page for a look at it on a real display (not a test;
// built on demand).
//   passwords_showcase <ms until quit> login | list | editor | generator
#include <QApplication>
#include <QTimer>

#include "PasswordsFixture.h"
#include "core/ui/AppFont.h"
#include "passwords/ui/TFormGenerator.h"
#include "passwords/ui/TFormPasswords.h"

using namespace mw;

// Takes an optional quit delay in milliseconds and a mode; with no arguments the window stays open
// on the filled list.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setFont(AppFont());
    // A first argument that is not a number converts to 0, so the window then stays open until it
    // is closed by hand.
    const int msecs = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 0;
    const QString mode = argc > 2 ? QString::fromLatin1(argv[2]) : QStringLiteral("list");
    test::PasswordsFixture f;
    f.session->settings().ColumnWidth_PW4 = 100;  // passwords shown
    PasswordsUi& ui = *f.ui;
    TFormMain& main = *f.main;

    // Every mode but "login" signs in and fills the safe, so "login" is the only mode that shows
    // the login panel.
    if (mode != QLatin1String("login")) {
        ui.safe().login(QStringLiteral("Schaufenster"));
        struct Sample {
            const char *title, *description, *url, *user, *password, *group;
        };
        // Two samples share "Finanzen" and two share "Internet"; the last has an empty group and
        // URL, so the list also shows an unnamed group and a row without a link.
        const Sample samples[] = {
            {"Girokonto", "Sparkasse Köln", "https://bank.example/", "12345678", "Sp@rbüchse9",
             "Finanzen"},
            {"Webmail", "Privates Postfach", "https://mail.example.org/", "anna.mueller",
             "W3bm@il!", "Internet"},
            {"Krankenkasse", "Online-Geschäftsstelle", "https://kasse.example/", "A123456789",
             "G3sundheit", "Finanzen"},
            {"Forum Gärtnern", "Überwintern von Kübelpflanzen", "https://forum.example/", "anna_g",
             "Rosen&Tulpen", "Internet"},
            {"WLAN zu Hause", "Fritz!Box im Flur", "", "admin", "Öffne-Dich-42", ""},
        };
        for (const Sample& s : samples) {
            // Row -1 makes finishEditor add a new entry, as the fixture's add does.
            ui.safe().finishEditor({QString::fromUtf8(s.title), QString::fromUtf8(s.description),
                                    QString::fromUtf8(s.url), QString::fromUtf8(s.user),
                                    QString::fromUtf8(s.password), QString::fromUtf8(s.group)},
                                   -1);
        }
    }

    main.resize(1000, 640);
    main.showMainWindow();
    main.switchPage(MainPage::Passwoerter);
    // Opening the editor on row 0 relies on the samples above, so "editor" needs the signed-in,
    // filled safe.
    if (mode == QLatin1String("editor")) {
        ui.editor().showChange(0);
    } else if (mode == QLatin1String("generator")) {
        ui.generator().showGenerator();
        // Generating once fills the result panel, so the window shows a password instead of the
        // blank form.
        ui.generator().Button_GenerierenClick();
    }
    // With a delay of 0 or less no timer is set and exec runs until the user quits.
    if (msecs > 0) {
        QTimer::singleShot(msecs, &app, &QApplication::quit);
    }
    return QApplication::exec();
}
