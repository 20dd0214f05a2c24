// Writes the data files of a user with years of data into a data folder, with
// the program's own writers: the history and the reminder list.
// usage: bench_makeuser <data folder> <history entries> <reminders>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <cstdio>

#include "core/History.h"
#include "reminders/ReminderList.h"
#include "reminders/TRemDataRec.h"
#include "storage/RecordFile.h"

namespace {

const char* const kTypes[] = {"Erinnerung", "Notiz", "Idee", "Termin", "Adresse", "Aufgabe"};
const char* const kActions[] = {"erstellt", "geändert", "gelöscht", "erinnert"};
const char* const kTitles[] = {"Zahnarzttermin bei Dr. Müller", "Einkaufsliste für Samstag",
                               "Geburtstag von Jürgen",         "Steuererklärung abgeben",
                               "Idee für den Garten: Hochbeet", "Rückruf Versicherung"};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <data folder> <history entries> <reminders>\n", argv[0]);
        return 2;
    }
    const QString folder = QFile::decodeName(argv[1]) + QLatin1Char('/');
    const int entries = std::atoi(argv[2]);
    const int reminders = std::atoi(argv[3]);
    if (!mw::MakeFolder(folder)) {
        return 1;
    }
    mw::History history;
    const QDateTime start(QDate(2015, 1, 1), QTime(8, 0));
    for (int i = 0; i < entries; ++i) {
        // oldest first, so the newest ends on top
        const QDateTime when = start.addSecs(qint64(i) * 3461);
        history.add(when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
                    QString::fromUtf8(kTypes[i % 6]),
                    QStringLiteral("%1 (%2)").arg(QString::fromUtf8(kTitles[i % 6])).arg(i),
                    QString::fromUtf8(kActions[i % 4]));
    }
    history.Save_Verlauf(folder + QStringLiteral("hisdata.mwk"), false);

    mw::ReminderList list;
    for (int i = 0; i < reminders; ++i) {
        mw::TRemDataRec rec;
        rec.c_ClassID = mw::NewClassID();
        rec.e_Datum = QDate(2030, 1, 1).addDays(i % 365);
        list.append(QStringLiteral("%1 (%2)").arg(QString::fromUtf8(kTitles[i % 6])).arg(i), rec,
                    QDateTime(rec.e_Datum, QTime(i % 24, i % 60, i % 7)));
    }
    list.Save_Erinnerungen(folder + mw::kReminderFileName, false);
    return 0;
}
