// Writes the small task files the tests read, in the layouts the reader knows.
// Run: make_todo_fixtures <folder>
#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <cstdio>

#include "support/LegacyText.h"
#include "support/TestFiles.h"

namespace {

struct Task {
    QString done, text, category, priority, deadline, progress;
};

struct Layout {
    QString version;
    QString column, notify;
    QString details;  // empty: the version has no details line
    QString direction;
    QStringList widths;
    QList<Task> tasks;
};

bool Write(const QString& path, const Layout& l, int dropLastLines = 0) {
    const auto enc = [&l](const QString& text) { return mw::test::EncodeFor(l.version, text); };
    QStringList lines{l.version, enc(l.column), enc(l.notify)};
    if (!l.details.isEmpty()) {
        lines << enc(l.details);
    }
    lines << enc(l.direction);
    for (const QString& w : l.widths) {
        lines << enc(w);
    }
    lines << enc(QString::number(l.tasks.size()));
    for (const Task& t : l.tasks) {
        lines << enc(t.done) << enc(t.text) << enc(t.category) << enc(t.priority) << enc(t.deadline)
              << enc(t.progress);
    }
    lines = lines.mid(0, lines.size() - dropLastLines);
    return mw::test::WriteBytes(path, lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("Aufruf: make_todo_fixtures ORDNER\n", stderr);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    bool ok = true;

    // "[v2.2]": fields in the legacy text form, no "Details einblenden" line,
    // a deadline with a two-digit year as older versions wrote it.
    ok &= Write(dir.filePath(QStringLiteral("tododata_v2_2.mwk")),
                {QStringLiteral("[v2.2]"),
                 QStringLiteral("3"),
                 QStringLiteral("0"),
                 QString(),
                 QStringLiteral("desc"),
                 {"61", "151", "101", "81", "101", "99"},
                 {{"-1", "Steuererkl\u00e4rung\r\nBelege sammeln", "B\u00fcro", "Hoch",
                   "31.01.2008", "100"},
                  {"0", "Fenster putzen\r\n", "", "Niedrig", "05.02.08", "20"}}});

    // "[v2.4]": still the legacy text form, with the details line.
    ok &= Write(dir.filePath(QStringLiteral("tododata_v2_4.mwk")),
                {QStringLiteral("[v2.4]"),
                 QStringLiteral("4"),
                 QStringLiteral("-1"),
                 QStringLiteral("0"),
                 QStringLiteral("asc"),
                 {"60", "200", "100", "80", "100", "100"},
                 {{"0", "Reifen wechseln\r\nWinterreifen", "Auto", "Normal", "n/a", "0"}}});

    // "[v3.3]": block form; line breaks, tabs and characters outside
    // Windows-1252 in the texts, a deadline that is no date, a done flag that
    // disagrees with the progress, a direction that is neither "asc" nor "desc".
    const Layout current{
        QStringLiteral("[v3.3]"),
        QStringLiteral("5"),
        QStringLiteral("-1"),
        QStringLiteral("-1"),
        QStringLiteral("DESC"),
        {"60", "150", "100", "80", "100", "100"},
        {{"0", "Gr\u00fc\u00dfe \u2192 Tokyo \u6771\u4eac\r\nZeile 1\r\nZeile\t2", "Reise \u2708",
          "Sehr hoch", "14.03.2027", "40"},
         {"-1", "Angebot pr\u00fcfen\r\n", "B\u00fcro", "Dringend", "irgendwann", "50"},
         {"0", "Ohne Beschreibung", "", "Sehr niedrig", "n/a", "0"}}};
    ok &= Write(dir.filePath(QStringLiteral("tododata_v3_3.mwk")), current);
    // The same file with its last task cut short (damaged).
    ok &= Write(dir.filePath(QStringLiteral("tododata_truncated.mwk")), current, 2);

    std::fputs(ok ? "ok\n" : "Fehler beim Schreiben\n", ok ? stdout : stderr);
    return ok ? 0 : 1;
}
