// Opens the seven desktop-note designs and the notepad side by side, for
// looking at them on a real display (not a test; built on demand).
#include <QApplication>
#include <QTimer>

#include "notes/ui/DesktopNoteHost.h"
#include "notes/ui/TFormDesktopNote.h"

using namespace mw;

namespace {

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

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    ShowcaseHost host;
    QList<TFormDesktopNote*> notes;
    for (int d = 1; d <= 7; ++d) {
        auto* note = new TFormDesktopNote(host, QString::number(d), d, d % 2 == 1);
        note->move(20 + ((d - 1) % 4) * 275, 20 + ((d - 1) / 4) * 180);
        note->show();
        notes.append(note);
    }
    if (argc > 1)
        QTimer::singleShot(QString::fromLatin1(argv[1]).toInt(), &app, &QApplication::quit);
    return QApplication::exec();
}
