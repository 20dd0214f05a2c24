// Opens the ToDo page with ten sample tasks (every priority, progress from 0
// to 100, due, overdue, without deadline, one whose deadline is no date) for a
// look at it on a real display (not a test; built on demand).
//   todo_showcase <ms until quit> page | plain | editor1 | editor2
//   todo_showcase 0 print <file.pdf>
#include <QApplication>
#include <QPrinter>
#include <QTimer>

#include "TodoFixture.h"
#include "core/ui/AppFont.h"
#include "todo/ui/TFormTodo.h"
#include "todo/ui/TodoPage.h"

using namespace mw;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setFont(AppFont());
    // A missing or non-numeric first argument gives 0, so no quit timer is set and the window
    // stays open until it is closed by hand.
    const int msecs = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 0;
    const QString mode = argc > 2 ? QString::fromLatin1(argv[2]) : QStringLiteral("page");
    // The fixture's clock is fixed at 14 March 2027, 10:30, so every sample deadline below falls
    // on the same date on each run, and the due and overdue samples look the same every time.
    test::TodoFixture f(QStringLiteral("Anna"));
    TodoUi& ui = *f.ui;
    TFormMain& main = *f.main;

    struct Sample {
        const char* title;
        const char* description;
        const char* category;
        const char* priority;
        int days;  // from today; 1000: none, -1000: no date
        int progress;
    };
    const Sample samples[] = {
        {"Steuererklärung abgeben", "Belege sammeln\r\nSpendenquittungen suchen", "Büro",
         "Sehr hoch", -3, 60},
        {"Zahnarzttermin vereinbaren", "Praxis Dr. Jürgens anrufen", "Gesundheit", "Hoch", 0, 0},
        {"Geburtstagsgeschenk für Jörg", "", "Familie", "Normal", 5, 20},
        {"Fahrrad zur Inspektion", "Bremsen prüfen lassen", "Freizeit", "Niedrig", 12, 0},
        {"Keller aufräumen", "", "Haus", "Sehr niedrig", 1000, 10},
        {"Angebot für Küche prüfen", "Zwei Angebote vergleichen\r\nMaße übertragen", "Haus", "Hoch",
         2, 50},
        {"Reisepass verlängern", "Termin im Bürgeramt", "Büro", "Normal", -1000, 30},
        {"Bericht für das Quartal", "Zahlen von Frau Öztürk einholen", "Arbeit", "Sehr hoch", 1,
         90},
        {"Winterreifen wechseln", "", "Auto", "Niedrig", -10, 100},
        {"Fotobuch gestalten", "Urlaub an der Ostsee", "Familie", "Sehr niedrig", 30, 75},
    };
    for (const Sample& s : samples) {
        TodoTask t;
        t.text =
            TodoTask::ComposeText(QString::fromUtf8(s.title), QString::fromUtf8(s.description));
        t.category = QString::fromUtf8(s.category);
        t.priority = QString::fromUtf8(s.priority);
        // With the fixed clock, days -3 gives 11 March 2027 (overdue) and 0 gives today. The -1000
        // sample stores a text that is no date at all, and 1000 stores the no-deadline marker.
        t.deadline = s.days == 1000    ? kNoDeadline
                     : s.days == -1000 ? QStringLiteral("irgendwann")
                                       : DeadlineToText(f.clock.now().date().addDays(s.days));
        t.progress = s.progress;
        t.done = s.progress == 100;
        ui.todo().append(t);
    }
    // Check_Todo runs only after all samples are appended, so every task's due marker is worked
    // out against the fixed clock before the page is shown or printed.
    ui.todo().columnClicked(3);  // by priority
    ui.todo().Check_Todo();
    if (mode == QLatin1String("plain")) {
        ui.todo().setShowDetails(false);
    }

    // Print mode needs a file name in the third argument. Without one, the program falls through
    // and shows the page as in the other modes.
    if (mode == QLatin1String("print") && argc > 3) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromLocal8Bit(argv[3]));
        // Any result of printTo above zero counts as success and gives exit code 0. Otherwise the
        // exit code is 1.
        return ui.page()->printTo(printer) > 0 ? 0 : 1;
    }

    main.resize(1000, 640);
    main.showMainWindow();
    main.switchPage(MainPage::ToDo);
    if (mode.startsWith(QLatin1String("editor"))) {
        // The editor modes open the editor on the first row of the list as sorted above.
        ui.editor().showChange(0);
        if (mode == QLatin1String("editor2")) {
            // One "Weiter" moves the editor to its second page, so editor2 shows that page.
            ui.editor().Button_WeiterClick();
        }
    }
    if (msecs > 0) {
        // The quit timer is set only for a positive delay.
        QTimer::singleShot(msecs, &app, &QApplication::quit);
    }
    return QApplication::exec();
}
