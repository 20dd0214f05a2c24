#include <QApplication>
#include <QSystemTrayIcon>

#include "core/Session.h"
#include "core/ui/MessageBoxPrompter.h"
#include "core/ui/TFormMain.h"
#include "storage/Clock.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Merkwerk"));
    QApplication::setQuitOnLastWindowClosed(false);

    mw::SystemClock clock;
    mw::MessageBoxPrompter prompter;
    mw::Session session(clock, prompter);
    mw::TFormMain formMain(session);
    prompter.setParent(&formMain);
    QObject::connect(&formMain, &mw::TFormMain::quitRequested, &app, &QApplication::quit);
    formMain.trayIcon()->show();
    formMain.show();
    return QApplication::exec();
}
