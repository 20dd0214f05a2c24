/*
 * Runs the "agenda" subcommand. It parses a file path and the optional --count and --from, checks
 * that the file exists, then asks AgendaErinnerungen for the next due moments and prints them as
 * indented JSON. It returns 0 on success, 1 for a missing file or a load or codec error, and 2 for
 * bad arguments.
 */
#include <QDateTime>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>

#include "MwkCommand.h"
#include "Print.h"
#include "reminders/ReminderExport.h"
#include "storage/CodecError.h"
#include "storage/RecordFile.h"

namespace mw {

namespace {

// Exit code 2 marks a usage error, as the option checks below also return.
int Usage() {
    Print(stderr, "Aufruf: mwk agenda DATEI [--count N] [--from YYYY-MM-DDTHH:MM:SS]\n");
    return 2;
}

}  // namespace

// mwk agenda FILE [--count N] [--from YYYY-MM-DDTHH:MM:SS]: the next due
// moments of every reminder of a reminder file, as JSON.
int RunAgenda(const QStringList& args) {
    QString path;
    int count = 5;
    // When --from is not given, the QDateTime stays null and is passed on as is.
    QDateTime from;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--count")) {
            bool ok = false;
            // A missing value leaves ok false, so a trailing "--count" fails the same check as
            // "--count 0" or "--count x".
            count = i + 1 < args.size() ? args.at(++i).toInt(&ok) : 0;
            if (!ok || count < 1) {
                Print(stderr, "--count erwartet eine ganze Zahl ab 1.\n");
                return 2;
            }
        } else if (arg == QLatin1String("--from")) {
            // The text must be exactly 19 characters, such as "2027-03-14T08:30:00": the first 10
            // are parsed as the date, index 10 must be 'T', and the rest from index 11 is parsed
            // as the time.
            const QString text = i + 1 < args.size() ? args.at(++i) : QString();
            const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
            const QTime time = QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss"));
            if (text.size() != 19 || text.at(10) != QLatin1Char('T') || !date.isValid() ||
                !time.isValid()) {
                Print(stderr, "--from erwartet YYYY-MM-DDTHH:MM:SS.\n");
                return 2;
            }
            // A plain wall-clock date and time (it may lie in a skipped hour).
            from = QDateTime(date, time, Qt::UTC);
        } else if (path.isEmpty() && !arg.startsWith(QLatin1String("--"))) {
            path = arg;
        } else {
            return Usage();
        }
    }
    if (path.isEmpty()) {
        return Usage();
    }
    if (!QFileInfo::exists(path)) {
        Print(stderr, QStringLiteral("Die Datei %1 existiert nicht.\n").arg(path).toUtf8());
        return 1;
    }
    try {
        const QJsonValue agenda = AgendaErinnerungen(path, count, from);
        Print(stdout, QJsonDocument(agenda.toArray()).toJson(QJsonDocument::Indented));
        return 0;
    } catch (const MessageError& e) {  // LoadError or CodecError
        Print(stderr, (e.message() + QLatin1Char('\n')).toUtf8());
    }
    return 1;
}

}  // namespace mw
