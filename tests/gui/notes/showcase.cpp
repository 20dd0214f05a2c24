// Opens the notes windows with sample content for a look at them on a real
// display (not a test; built on demand).
//   notes_showcase <ms until quit> desktop | editor | pages
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include "core/Session.h"
#include "notes/Ideen.h"
#include "notes/Notizblock.h"
#include "notes/Notizen.h"
#include "notes/ui/DesktopNoteHost.h"
#include "notes/ui/DesktopNotes.h"
#include "notes/ui/IdeasPage.h"
#include "notes/ui/NotesPage.h"
#include "notes/ui/TFormClipboard.h"
#include "notes/ui/TFormDesktopNote.h"
#include "notes/ui/TFormNote.h"
#include "storage/Clock.h"
#include "support/ScriptedPrompter.h"

using namespace mw;

namespace {

// Returns the same sample content for every id, with the id in the title so each window shows its
// design number; the other callbacks do nothing, so dragging or clicking stores nothing.
class ShowcaseHost : public DesktopNoteHost {
  public:
    std::optional<DesktopNoteContent> desktopNote(const QString& id) override {
        return DesktopNoteContent{QStringLiteral("Design %1: Einkäufe für das Wochenende").arg(id),
                                  {QStringLiteral("Brötchen, Käse, Äpfel und Öl"),
                                   QStringLiteral("Übermorgen: Geschenk für Jürgen"),
                                   QStringLiteral("Straße, Maß, Grüße")},
                                  QDate(2026, 12, 13)};
    }
    void desktopNoteShown(const QString&, qint32) override {}
    void desktopNoteMoved(const QString&, const QPoint&) override {}
    void desktopNoteResized(const QString&, const QSize&) override {}
    void editDesktopNote(const QString&) override {}
    void deleteDesktopNote(const QString&) override {}
};

}  // namespace

// argv[1] is the milliseconds until the program quits and argv[2] picks the view; without argv[2]
// the desktop view opens, and any value other than desktop or editor opens the pages.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString mode = argc > 2 ? QString::fromLatin1(argv[2]) : QStringLiteral("desktop");
    QTemporaryDir dir;
    // A fixed clock and a temporary output folder, so anything the windows save goes into a folder
    // that is removed on exit.
    FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
    ScriptedPrompter prompter;
    Session session(clock, prompter);
    session.Current_Output = dir.path() + QLatin1Char('/');
    session.Current_User = QStringLiteral("Anna");

    ShowcaseHost host;
    Notizblock notepadData(session);
    TFormClipboard notepad(notepadData, session);
    Notizen notizen(session);
    TFormNote editor(notizen);
    Ideen ideen(session);

    if (mode == QLatin1String("desktop")) {
        // Lays out the seven designs four to a row: design 5 gives column (5-1)%4 = 0 and row
        // (5-1)/4 = 1, so it lands at (20, 200). Odd designs get true as the last argument, and
        // each window is made without a parent and stays until the program ends.
        for (int d = 1; d <= 7; ++d) {
            auto* note = new TFormDesktopNote(host, QString::number(d), d, d % 2 == 1);
            note->move(20 + ((d - 1) % 4) * 275, 20 + ((d - 1) / 4) * 180);
            note->show();
        }
        notepad.Load_Clipboard(QRect(560, 380, 740, 420));
        notepad.field(0)->setPlainText(QStringLiteral("Zahnarzt anrufen\nTermin für Jürgen"));
        notepad.field(1)->setPlainText(QStringLiteral("Öl, Äpfel, Brötchen"));
        notepad.field(2)->setPlainText(
            QStringLiteral("Eine längere Notiz, die über mehrere Zeilen geht, damit die "
                           "Bildlaufleiste etwas zu tun bekommt. Grüße!"));
        notepad.move(1010, 380);
    } else if (mode == QLatin1String("editor")) {
        notizen.Load_Notizen();
        editor.openNew();
        editor.move(20, 20);
        editor.descEdit()->setPlainText(QStringLiteral("Für Übermorgen: Äpfel"));
        // Any fourth command-line argument also clicks Weiter once.
        if (argc > 3)
            editor.Button_WeiterClick();
    } else {
        notizen.Load_Notizen();
        // desktop is local to this branch, so the branch runs the event loop itself before desktop
        // goes out of scope.
        DesktopNotes desktop(notizen);
        const QStringList titles = {QStringLiteral("Zahnarzt"), QStringLiteral("Geschenkideen"),
                                    QStringLiteral("Übergabe Projekt")};
        for (int i = 0; i < titles.size(); ++i) {
            // Each title goes through the editor: fill it in, click Weiter, untick desktopBox,
            // click Weiter again; the third title is filed under Geschäftlich and the others under
            // Privat.
            editor.openNew();
            editor.titleEdit()->setText(titles[i]);
            editor.descEdit()->setPlainText(QStringLiteral("Beschreibung von %1").arg(titles[i]));
            editor.categoryBox()->setEditText(i == 2 ? QStringLiteral("Geschäftlich")
                                                     : QStringLiteral("Privat"));
            editor.Button_WeiterClick();
            editor.desktopBox()->setChecked(false);
            editor.Button_WeiterClick();
        }
        auto* notesPage = new NotesPage(notizen, editor);
        notesPage->setWindowTitle(QStringLiteral("Notizen"));
        notesPage->resize(553, 415);
        notesPage->move(10, 10);
        notesPage->show();
        auto* ideasPage = new IdeasPage(ideen);
        ideasPage->setWindowTitle(QStringLiteral("Ideen"));
        ideasPage->resize(553, 415);
        ideasPage->move(600, 10);
        ideasPage->show();
        // Each idea is created with Neu, then both the title field and Ideen are given the title.
        for (const QString& t : {QStringLiteral("Gartenhaus"), QStringLiteral("Fahrradtour")}) {
            ideasPage->Button_NeuClick();
            ideasPage->titleEdit()->setText(t);
            ideen.titleEdited(t);
        }
        ideen.groupEdited(QStringLiteral("Freizeit"));
        ideen.contentEdited(QStringLiteral("Rund um den Bodensee\nim Mai"));
        ideasPage->setEditorHeight(200);
        // Waits 300 ms so the page is on screen before the hover at (60, 30).
        QTimer::singleShot(300, notesPage, [notesPage] { notesPage->hoverAt(QPoint(60, 30)); });
        // Without argv[1] no quit timer is set.
        if (argc > 1)
            QTimer::singleShot(QString::fromLatin1(argv[1]).toInt(), &app, &QApplication::quit);
        return QApplication::exec();
    }
    if (argc > 1)
        QTimer::singleShot(QString::fromLatin1(argv[1]).toInt(), &app, &QApplication::quit);
    return QApplication::exec();
}
