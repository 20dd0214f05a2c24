// The data tool's calendar commands, run as a user runs them.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "calendar/ICalendarFile.h"
#include "support/LegacyText.h"
#include "support/TestFiles.h"

using namespace mw;
using namespace mw::test;

namespace {

// Result of one run of the tool; exitCode stays -1 and both outputs stay empty when the process
// does not finish in time.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Starts the program at MWK_PATH with the given arguments and waits up to 60 seconds; on a timeout
// it returns the default Run, so the exit code comparisons that follow fail instead of hanging.
Run Mwk(const QStringList& args) {
    QProcess mwk;
    mwk.start(QStringLiteral(MWK_PATH), args);
    Run run;
    if (!mwk.waitForFinished(60000)) {
        return run;
    }
    run.exitCode = mwk.exitCode();
    run.out = mwk.readAllStandardOutput();
    run.err = mwk.readAllStandardError();
    return run;
}

}  // namespace

class tst_CalendarTool : public QObject {
    Q_OBJECT
  private slots:
    void holidays();
    void importWritesCalendarFile();
    void exportOfPatterns();
};

void tst_CalendarTool::holidays() {
    const Run berlin =
        Mwk({QStringLiteral("holidays"), QStringLiteral("2019"), QStringLiteral("2")});
    QCOMPARE(berlin.exitCode, 0);
    // The output is a JSON array of objects with date, name and kind, here for state 2 in 2019.
    const QJsonArray list = QJsonDocument::fromJson(berlin.out).array();
    QCOMPARE(list.size(), 38);  // 2. Advent on 8.12. and 4. Advent on 22.12. share their days
    QString previous;
    bool frauentag = false;
    for (const QJsonValue& v : list) {
        const QJsonObject o = v.toObject();
        // Dates are yyyy-MM-dd strings, so string order is date order; the strict comparison also
        // rejects two entries on one date.
        QVERIFY(o.value("date").toString() > previous);
        previous = o.value("date").toString();
        if (previous == QLatin1String("2019-03-08")) {
            QCOMPARE(o.value("name").toString(), QStringLiteral("Internationaler Frauentag"));
            QCOMPARE(o.value("kind").toInt(), 1);
            frauentag = true;
        }
    }
    QVERIFY(frauentag);
    QCOMPARE(list.first().toObject().value("name").toString(), QStringLiteral("Neujahr"));

    // State -1 means no holidays and gives success with an empty array. State 16 and a year that
    // is not a number both end with exit code 2.
    const Run hidden =
        Mwk({QStringLiteral("holidays"), QStringLiteral("2019"), QStringLiteral("-1")});
    QCOMPARE(hidden.exitCode, 0);
    QCOMPARE(QJsonDocument::fromJson(hidden.out).array().size(), 0);
    QCOMPARE(
        Mwk({QStringLiteral("holidays"), QStringLiteral("2019"), QStringLiteral("16")}).exitCode,
        2);
    QCOMPARE(Mwk({QStringLiteral("holidays"), QStringLiteral("x"), QStringLiteral("1")}).exitCode,
             2);
}

void tst_CalendarTool::importWritesCalendarFile() {
    QTemporaryDir dir;
    const QString folder = dir.path();
    // A year file of 2010 with the state Berlin and a trip of five days.
    const QString version = QStringLiteral("[v3.0]");
    // Builds the year file by hand: the version header, the encoded holiday state 2, then 31 day
    // fields for each of the 12 months, each field ending in CRLF.
    QByteArray bytes = version.toLatin1() + "\r\n" + EncodeFor(version, "2").toLatin1() + "\r\n";
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= 31; ++d) {
            const bool trip = m == 8 && d >= 3 && d <= 7;
            // An empty day is one empty field; a day with text is followed by its colour field, so
            // only the five trip days add a second field.
            bytes +=
                EncodeFor(version, trip ? QStringLiteral("Urlaub") : QString()).toLatin1() + "\r\n";
            if (trip) {
                bytes += EncodeFor(version, QStringLiteral("clAqua")).toLatin1() + "\r\n";
            }
        }
    }
    QVERIFY(WriteBytes(folder + QStringLiteral("/2010data.mwk"), bytes));

    // The tool prints how many events it created: the five trip days become one.
    const Run run = Mwk({QStringLiteral("calendar-import"), folder});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("1\n"));
    const QString file = folder + QStringLiteral("/caldata.mwk");
    QVERIFY(QFile::exists(file));
    // The year file is compared byte for byte with what was written, so the import must leave it
    // unchanged.
    QCOMPARE(ReadBytes(folder + QStringLiteral("/2010data.mwk")), bytes);  // only read

    // A second import into the same folder fails with exit code 1 and a message on stderr.
    const Run again = Mwk({QStringLiteral("calendar-import"), folder});
    QCOMPARE(again.exitCode, 1);
    QVERIFY(!again.err.isEmpty());

    const Run exported = Mwk({QStringLiteral("export"), file});
    QCOMPARE(exported.exitCode, 0);
    const QJsonArray events =
        QJsonDocument::fromJson(exported.out).object().value("events").toArray();
    // The trip is the first event; Finish is midnight of 8 August, the day after the last trip
    // day, and clAqua comes out as #00FFFF.
    const QJsonObject trip = events.first().toObject();
    QCOMPARE(trip.value("Caption").toString(), QStringLiteral("Urlaub"));
    QCOMPARE(trip.value("Message").toString(), QStringLiteral("Urlaub"));
    QCOMPARE(trip.value("Start").toString(), QStringLiteral("2010-08-03T00:00:00"));
    QCOMPARE(trip.value("Finish").toString(), QStringLiteral("2010-08-08T00:00:00"));
    QCOMPARE(trip.value("AllDayEvent").toBool(), true);
    QCOMPARE(trip.value("LabelColor").toString(), QStringLiteral("#00FFFF"));
    QCOMPARE(trip.value("State").toInt(), -1);
    QCOMPARE(trip.value("TaskIndex").toInt(), 0);
    QCOMPARE(trip.value("TaskComplete").toInt(), 0);
    QVERIFY(trip.value("recurrence").isNull());
    // The holidays of the state the year file carried (Berlin) are saved too.
    bool frauentag = false;
    for (const QJsonValue& v : events) {
        frauentag |=
            v.toObject().value("Caption").toString() == QStringLiteral("Internationaler Frauentag");
    }
    QVERIFY(frauentag);

    // Overwriting the calendar file with text that cannot be read makes export fail with exit code
    // 1 and a message.
    QVERIFY(WriteBytes(file, "kaputt"));
    const Run damaged = Mwk({QStringLiteral("export"), file});
    QCOMPARE(damaged.exitCode, 1);
    QVERIFY(!damaged.err.isEmpty());
}

// Writes a calendar file directly with WriteCalendarText and checks how export spells a
// recurrence. No kind is set on the Recurrence and it exports as yearly; Periodicity 5 and
// DayNumber 2 match the 2 May start.
void tst_CalendarTool::exportOfPatterns() {
    QTemporaryDir dir;
    CalendarEvent e;
    e.Caption = QStringLiteral("Anna");
    e.Start = QDateTime(QDate(1970, 5, 2), QTime(0, 0));
    e.Finish = e.Start;
    e.AllDayEvent = true;
    e.TaskIndex = 3;
    e.TaskComplete = 1970;
    Recurrence r;
    r.Periodicity = 5;
    r.DayNumber = 2;
    r.Start = e.Start;
    r.removed = {QDateTime(QDate(2027, 5, 2), QTime(0, 0))};
    e.RecurrenceInfo = r;
    const QString file = dir.filePath(QStringLiteral("caldata.mwk"));
    QVERIFY(WriteBytes(file, WriteCalendarText({e}, {}, {}, QDateTime::currentDateTime())));
    const Run run = Mwk({QStringLiteral("export"), file});
    QCOMPARE(run.exitCode, 0);
    const QJsonObject o =
        QJsonDocument::fromJson(run.out).object().value("events").toArray().first().toObject();
    const QJsonObject rec = o.value("recurrence").toObject();
    QCOMPARE(rec.value("kind").toString(), QStringLiteral("yearly"));
    QCOMPARE(rec.value("periodicity").toInt(), 5);
    QCOMPARE(rec.value("yearPeriodicity").toInt(), 1);
    QCOMPARE(rec.value("dayNumber").toInt(), 2);
    QCOMPARE(rec.value("dayType").toString(), QStringLiteral("day"));
    QCOMPARE(rec.value("start").toString(), QStringLiteral("1970-05-02T00:00:00"));
    // Count -1 and a null finish mean the pattern has no end; the one removed date comes back as
    // an ISO string.
    QCOMPARE(rec.value("count").toInt(), -1);
    QVERIFY(rec.value("finish").isNull());
    QCOMPARE(rec.value("removed").toArray(), QJsonArray({QStringLiteral("2027-05-02T00:00:00")}));
    // TaskComplete carries the year 1970 through the file and the export unchanged.
    QCOMPARE(o.value("TaskComplete").toInt(), 1970);
}

QTEST_GUILESS_MAIN(tst_CalendarTool)
#include "tst_CalendarTool.moc"
