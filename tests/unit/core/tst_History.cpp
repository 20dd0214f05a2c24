/*
 * Unit tests for the history log: the session adds entries newest first and saves them at once,
 * History writes and reads its file in the "[v3.3]" format and still reads older files, and
 * content() bytes must match what a save writes. Older files are rewritten in the current format,
 * and the old file is kept as a backup. Clearing needs a confirmation, type names map to row
 * colours, and the user, settings and history files export to JSON. Each test builds its own
 * CoreFixture, whose prompter records every dialog, so an empty shown() proves no box appeared.
 */
#include <QSignalSpy>
#include <QtTest>

#include "CoreFixture.h"
#include "core/CoreExport.h"
#include "core/History.h"
#include "storage/CodecError.h"
#include "storage/FieldCodec.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace mw;
using namespace mw::test;

class HistoryTest : public QObject {
    Q_OBJECT
  private slots:
    void newestFirstAndFirstLineOnly();
    void savedFileLayout();
    void headerlessFirstGenerationFile();
    void v10HeaderDecodesCountOnly();
    void oldFileIsRewrittenInCurrentFormat();
    void cachedSaveWritesSameBytes();
    void loadedLinesWrittenAgainOnlyWhenExact_data();
    void loadedLinesWrittenAgainOnlyWhenExact();
    void manySavesWriteSameBytes();
    void emptyHistory_data();
    void emptyHistory();
    void missingFileLeavesHistoryEmpty();
    void typeColors_data();
    void typeColors();
    void exportUsersSettingsHistory();
    void exportFailsOnDamagedFile();
};

// Add_Verlauf on the session keeps only the title's first line, so "Einkauf\r\nMilch\r\nBrot"
// becomes "Einkauf". It also emits historyChanged once per call, which gives two signals for two
// adds.
void HistoryTest::newestFirstAndFirstLineOnly() {
    CoreFixture f;
    f.signIn(QStringLiteral("Anna"), f.folder(QStringLiteral("anna")));
    QSignalSpy changed(&f.session, &Session::historyChanged);
    const QString now = f.session.nowText();
    f.session.Add_Verlauf(now, QStringLiteral("Notiz"), QStringLiteral("Einkauf\r\nMilch\r\nBrot"),
                          QStringLiteral("gelöscht"));
    f.session.Add_Verlauf(now, QStringLiteral("Idee"), QStringLiteral("Zweite"),
                          QStringLiteral("erstellt"));
    const auto& e = f.session.history().entries();
    QCOMPARE(e.size(), 2);
    QCOMPARE(e[0].title, QStringLiteral("Zweite"));  // the later one above
    QCOMPARE(e[1].title, QStringLiteral("Einkauf"));
    QCOMPARE(e[0].time, e[1].time);
    QCOMPARE(e[1].action, QStringLiteral("gelöscht"));
    QCOMPARE(changed.size(), 2);

    // Every entry is on disk at once.
    History back;
    // A fresh History read from the signed-in user's data file shows that each Add_Verlauf saved
    // by itself, since no save is called here.
    back.Load_Verlauf(f.session.dataFile(QStringLiteral("hisdata.mwk")), f.prompter);
    QCOMPARE(back.entries().size(), 2);
    QCOMPARE(back.entries()[0].type, QStringLiteral("Idee"));
    QCOMPARE(back.entries()[1].time, now);
}

void HistoryTest::savedFileLayout() {
    CoreFixture f;
    History h;
    h.add(QStringLiteral("t1"), QStringLiteral("Termin"), QStringLiteral("a"),
          QStringLiteral("verschoben"));
    h.Save_Verlauf(f.path(QStringLiteral("hisdata.mwk")), true);
    // Splitting on '\n' leaves a '\r' on each line, hence chopped(1) before decoding. Decode64
    // gets the header text as its second argument. Index 1 is the count and indices 2 to 5 are
    // time, type, title and action, so index 5 holds "verschoben".
    const QList<QByteArray> lines = f.read(f.path(QStringLiteral("hisdata.mwk"))).split('\n');
    QCOMPARE(lines.size(), 7);  // header, count, four fields, after the last CR LF
    QCOMPARE(lines[0], QByteArray("[v3.3]\r"));
    QCOMPARE(Decode64(QString::fromLatin1(lines[1].chopped(1)), QStringLiteral("[v3.3]")),
             QStringLiteral("1"));
    QCOMPARE(Decode64(QString::fromLatin1(lines[5].chopped(1)), QStringLiteral("[v3.3]")),
             QStringLiteral("verschoben"));
}

void HistoryTest::headerlessFirstGenerationFile() {
    CoreFixture f;
    // A file with no header holds a plain-text count and then four plain lines per entry. Entries
    // keep their order in the file, and the time field is taken as any text, even a date with no
    // clock.
    f.touch(f.path(QStringLiteral("hisdata.mwk")),
            "2\r\n01.02.2003 10:00:00\r\nTermin\r\nZahnarzt\r\nerstellt\r\n"
            "31.01.2003\r\nPlanung\r\nUrlaub\r\ngeändert\r\n");
    History h;
    h.Load_Verlauf(f.path(QStringLiteral("hisdata.mwk")), f.prompter);
    QVERIFY(f.prompter.shown().isEmpty());
    QCOMPARE(h.entries().size(), 2);
    QCOMPARE(h.entries()[0].title, QStringLiteral("Zahnarzt"));
    QCOMPARE(h.entries()[1].type, QStringLiteral("Planung"));
    QCOMPARE(h.entries()[1].time, QStringLiteral("31.01.2003"));
}

void HistoryTest::v10HeaderDecodesCountOnly() {
    CoreFixture f;
    // Under "[v1.0]" the count is legacy text ("MQ" is "1"), the entries plain.
    QCOMPARE(DecodeLegacy(QStringLiteral("MQ")), QStringLiteral("1"));
    // The count line is legacy-encoded, but the four field lines after it are read as they stand,
    // so the title comes back as "Titel".
    f.touch(f.path(QStringLiteral("hisdata.mwk")),
            "[v1.0]\r\nMQ\r\nzeit\r\nIdee\r\nTitel\r\nerstellt\r\n");
    History h;
    h.Load_Verlauf(f.path(QStringLiteral("hisdata.mwk")), f.prompter);
    QVERIFY(f.prompter.shown().isEmpty());
    QCOMPARE(h.entries().size(), 1);
    QCOMPARE(h.entries()[0].title, QStringLiteral("Titel"));
}

void HistoryTest::oldFileIsRewrittenInCurrentFormat() {
    CoreFixture f;
    f.signIn(QStringLiteral("Anna"), f.folder(QStringLiteral("anna")));
    const QString file = f.session.dataFile(QStringLiteral("hisdata.mwk"));
    // A one-entry file with no header. After loading, the next Add_Verlauf must rewrite the file
    // with the current header. The old entry moves to index 1 below the new one, and the backup
    // keeps the old bytes, which begin "1\r".
    f.touch(file, "1\r\nalt\r\nNotiz\r\nN\r\nerstellt\r\n");
    f.session.Load_Verlauf();
    f.session.Add_Verlauf(QStringLiteral("neu"), QStringLiteral("Notiz"), QStringLiteral("M"),
                          QStringLiteral("geändert"));
    RecordReader r(file, ReaderKind::Detecting);
    QCOMPARE(r.version(), QStringLiteral("[v3.3]"));
    QList<HistoryEntry> entries;
    History::ReadEntries(r, entries);
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[1].time, QStringLiteral("alt"));
    QCOMPARE(entries[0].action, QStringLiteral("geändert"));
    QCOMPARE(f.read(BackupPath(file)).left(2), QByteArray("1\r"));  // the old file as backup
}

// Saves happen at i = 0, 7, 14, 21 and 28, so adds and saves interleave and the last adds are
// still unsaved. Both forms of content() must give the same bytes here, after a load and an add,
// and after clear() and an add.
void HistoryTest::cachedSaveWritesSameBytes() {
    CoreFixture f;
    const QString file = f.path(QStringLiteral("hisdata.mwk"));
    History h;
    for (int i = 0; i < 30; ++i) {
        h.add(QString::number(i), QStringLiteral("Aufgabe"), QStringLiteral("T%1").arg(i),
              QStringLiteral("erstellt"));
        if (i % 7 == 0) {
            h.Save_Verlauf(file, false);
        }
    }
    QCOMPARE(h.content(true), h.content(false));
    h.Save_Verlauf(file, false);
    History loaded;
    loaded.Load_Verlauf(file, f.prompter);
    loaded.add(QStringLiteral("x"), QStringLiteral("Idee"), QStringLiteral("y"),
               QStringLiteral("erstellt"));
    QCOMPARE(loaded.content(true), loaded.content(false));
    // After clear() only the new entry may appear in either form of content(), and the size must
    // drop to 1.
    loaded.clear();
    loaded.add(QStringLiteral("z"), QStringLiteral("Idee"), QStringLiteral("w"),
               QStringLiteral("gelöscht"));
    QCOMPARE(loaded.content(true), loaded.content(false));
    QCOMPARE(loaded.entries().size(), 1);
}

namespace {

// A history file as this system writes it, three entries.
QByteArray ThreeEntries() {
    // The times run from "01.02.2027 10:00:00" to "03.02.2027 10:00:00". content(false) gives the
    // file bytes without writing anything.
    History h;
    for (int i = 0; i < 3; ++i) {
        h.add(QStringLiteral("0%1.02.2027 10:00:00").arg(i + 1), QStringLiteral("Termin"),
              QStringLiteral("Eintrag %1").arg(i), QStringLiteral("erstellt"));
    }
    return h.content(false);
}

}  // namespace

// Lines read from a file are written again unchanged only when they are
// exactly what the encoder writes; any other form is encoded afresh.
void HistoryTest::loadedLinesWrittenAgainOnlyWhenExact_data() {
    QTest::addColumn<QByteArray>("file");
    // After the trailing empty piece is removed, index 0 is the header and index 1 is the count.
    // Each entry then takes four lines, so index 4 is the title of the first entry in the file.
    const QByteArray exact = ThreeEntries();
    QList<QByteArray> lines = exact.split('\n');
    lines.removeLast();  // after the final line end
    const auto join = [](const QList<QByteArray>& l) { return l.join('\n') + '\n'; };
    QTest::newRow("as written") << exact;
    QList<QByteArray> lower = lines;
    // Only the encoded title line is lower-cased, and its '\r' is put back. The loader must still
    // read three entries without a dialog, and the save must not copy this line as it stands.
    lower[4] = lower[4].toLower().replace('\r', "") + '\r';
    QTest::newRow("lower-case line") << join(lower);
    QByteArray lf = exact;
    QTest::newRow("LF line ends") << lf.replace("\r\n", "\n");
    QTest::newRow("line after the entries")
        << exact + Encode64(QStringLiteral("Rest")).toLatin1() + "\r\n";
    QTest::newRow("older header") << QByteArray(exact).replace("[v3.3]", "[v3.2]");
    QTest::newRow("unknown header") << QByteArray(exact).replace("[v3.3]", "[v9.9]");
    QList<QByteArray> emptyTitle = lines;
    emptyTitle[4] = "\r";
    QTest::newRow("empty field") << join(emptyTitle);
    // The uncompressed size is not read in a stored block: another writer's
    // value there still decodes to the same text.
    QList<QByteArray> otherSize = lines;
    otherSize[4].replace(16, 8, "FFFF0000");
    QTest::newRow("other uncompressed size") << join(otherSize);
    QList<QByteArray> noLastEnd = lines;
    // join ends with "\r\n", and chop(2) removes it, so the last field line has no line end at
    // all.
    QByteArray cut = join(noLastEnd);
    cut.chop(2);
    QTest::newRow("no final line end") << cut;
}

// Each row's file must load as three entries with no dialog. The save that follows must write
// exactly content(false), whatever form the file had. A further add and save must also match, and
// reloading must give four entries with the same oldest title.
void HistoryTest::loadedLinesWrittenAgainOnlyWhenExact() {
    QFETCH(QByteArray, file);
    CoreFixture f;
    const QString path = f.path(QStringLiteral("hisdata.mwk"));
    f.touch(path, file);
    History h;
    h.Load_Verlauf(path, f.prompter);
    QVERIFY(f.prompter.shown().isEmpty());
    QCOMPARE(h.entries().size(), 3);
    h.Save_Verlauf(path, false);
    QCOMPARE(f.read(path), h.content(false));
    h.add(QStringLiteral("04.02.2027 10:00:00"), QStringLiteral("Idee"), QStringLiteral("Neu"),
          QStringLiteral("erstellt"));
    h.Save_Verlauf(path, true);
    QCOMPARE(f.read(path), h.content(false));
    History again;
    again.Load_Verlauf(path, f.prompter);
    QCOMPARE(again.entries().size(), 4);
    QCOMPARE(again.entries()[3].title, h.entries()[3].title);
}

// Every save adds a piece of encoded lines; past a few dozen they are joined.
void HistoryTest::manySavesWriteSameBytes() {
    // 150 adds, each followed by a save, on top of a loaded three-entry file. The file on disk and
    // both forms of content() must still agree byte for byte.
    CoreFixture f;
    const QString path = f.path(QStringLiteral("hisdata.mwk"));
    f.touch(path, ThreeEntries());
    History h;
    h.Load_Verlauf(path, f.prompter);
    for (int i = 0; i < 150; ++i) {
        h.add(QString::number(i), QStringLiteral("Notiz"), QStringLiteral("N%1").arg(i),
              QStringLiteral("geändert"));
        h.Save_Verlauf(path, false);
    }
    QCOMPARE(f.read(path), h.content(false));
    QCOMPARE(h.content(true), h.content(false));
}

void HistoryTest::emptyHistory_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

// Verlauf_leeren asks once, with Yes and No buttons, and returns true only on Yes. Either way the
// file keeps the current header. On Yes the count is 0 with nothing after it, and on No the count
// is still 1.
void HistoryTest::emptyHistory() {
    QFETCH(bool, yes);
    CoreFixture f;
    f.signIn(QStringLiteral("Anna"), f.folder(QStringLiteral("anna")));
    f.session.Add_Verlauf(QStringLiteral("t"), QStringLiteral("Adresse"), QStringLiteral("Max"),
                          QStringLiteral("erstellt"));
    f.prompter.script(yes ? Prompter::Yes : Prompter::No);
    QCOMPARE(f.session.Verlauf_leeren(), yes);
    QCOMPARE(f.prompter.shown().size(), 1);
    QCOMPARE(f.prompter.shown()[0].text,
             QStringLiteral("Sind Sie sicher, dass der Verlauf gelöscht werden soll?"));
    QCOMPARE(f.prompter.shown()[0].buttons, Prompter::Yes | Prompter::No);
    QCOMPARE(f.session.history().entries().size(), yes ? 0 : 1);
    RecordReader r(f.session.dataFile(QStringLiteral("hisdata.mwk")), ReaderKind::Detecting);
    QCOMPARE(r.version(), QStringLiteral("[v3.3]"));
    // intField reads the entry count that follows the header.
    QCOMPARE(r.intField(), yes ? 0 : 1);
    if (yes) {
        QVERIFY(r.atEnd());
        // Reloading the cleared file must give an empty history rather than fail.
        f.session.Load_Verlauf();
        QVERIFY(f.session.history().entries().isEmpty());
    }
}

// Loading a path with no file drops the entries added before the load and shows no dialog.
void HistoryTest::missingFileLeavesHistoryEmpty() {
    CoreFixture f;
    History h;
    h.add(QStringLiteral("t"), QStringLiteral("Idee"), QStringLiteral("x"),
          QStringLiteral("erstellt"));
    h.Load_Verlauf(f.path(QStringLiteral("hisdata.mwk")), f.prompter);
    QVERIFY(h.entries().isEmpty());
    QVERIFY(f.prompter.shown().isEmpty());
}

void HistoryTest::typeColors_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("color");
    // Types are matched with exact case, so "notiz" gets -1, just as an unknown type does.
    QTest::newRow("Erinnerung") << "Erinnerung" << 0xF5FAFE;
    QTest::newRow("Notiz") << "Notiz" << 0xFFFFF2;
    QTest::newRow("Idee") << "Idee" << 0xF5FFEC;
    QTest::newRow("Termin") << "Termin" << 0xFFF5F2;
    QTest::newRow("Planung") << "Planung" << 0xF2FFF8;
    QTest::newRow("Jahrestag") << "Jahrestag" << 0xFFF8F0;
    QTest::newRow("Adresse") << "Adresse" << 0xFFF8EC;
    QTest::newRow("Passwort") << "Passwort" << 0xFFFFDD;
    QTest::newRow("Aufgabe") << "Aufgabe" << 0xF4F8FB;
    QTest::newRow("unknown") << "Sonstiges" << -1;
    QTest::newRow("case differs") << "notiz" << -1;
}

void HistoryTest::typeColors() {
    QFETCH(QString, type);
    QFETCH(int, color);
    QCOMPARE(History::TypeColor(type), color);
}

void HistoryTest::exportUsersSettingsHistory() {
    CoreFixture f;
    const QString users = f.path(QStringLiteral("users.mwk"));
    WriteUserFile(users, {{QStringLiteral("Anna"), QStringLiteral("pw"), QStringLiteral("/a/"),
                           QStringLiteral("aktiv")}});
    // The exported password is masked as eight asterisks, while the output folder passes through
    // unchanged and the user is marked protected.
    const QJsonObject u = ExportUsers(users).toObject();
    QCOMPARE(u[QStringLiteral("version")].toString(), QStringLiteral("[v3.3]"));
    const QJsonObject anna = u[QStringLiteral("users")].toArray()[0].toObject();
    QCOMPARE(anna[QStringLiteral("name")].toString(), QStringLiteral("Anna"));
    QCOMPARE(anna[QStringLiteral("c_Output")].toString(), QStringLiteral("/a/"));
    QCOMPARE(anna[QStringLiteral("protected")].toBool(), true);
    QCOMPARE(anna[QStringLiteral("c_Pass")].toString(), QStringLiteral("********"));

    const QString settings = f.path(QStringLiteral("appdata.mwk"));
    Settings s;
    s.HotKeyOn = true;
    s.Page = PageCode::Verlauf;
    // Only HotKeyOn and Page are set, so ColumnWidth_PW5 201 and CreateCopies true are values a
    // default-built Settings writes. PageCode::Verlauf exports as 5.
    RecordWriter w(settings);
    s.write(w);
    w.commit(false);
    const QJsonObject o = ExportSettings(settings).toObject();
    QCOMPARE(o[QStringLiteral("page")].toInt(), 5);
    QCOMPARE(o[QStringLiteral("hotkey_on")].toBool(), true);
    QCOMPARE(o[QStringLiteral("ColumnWidth_PW5")].toInt(), 201);
    QCOMPARE(o[QStringLiteral("CreateCopies")].toBool(), true);

    const QString his = f.path(QStringLiteral("hisdata.mwk"));
    History h;
    h.add(f.session.nowText(), QStringLiteral("Termin"), QStringLiteral("x"),
          QStringLiteral("erstellt"));
    h.add(QStringLiteral("kein Datum"), QStringLiteral("Idee"), QStringLiteral("y"),
          QStringLiteral("erstellt"));
    h.Save_Verlauf(his, false);
    // Entries export newest first, so "kein Datum" is at index 0 and passes through as it stands.
    // The fixture's nowText is exported as "2027-01-05T08:00:00".
    const QJsonArray entries = ExportHistory(his).toObject()[QStringLiteral("entries")].toArray();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0].toObject()[QStringLiteral("time")].toString(),
             QStringLiteral("kein Datum"));
    QCOMPARE(entries[1].toObject()[QStringLiteral("time")].toString(),
             QStringLiteral("2027-01-05T08:00:00"));
}

void HistoryTest::exportFailsOnDamagedFile() {
    CoreFixture f;
    // The header and a count of 2 are followed by no entries. ExportHistory must throw LoadError
    // rather than ask the user.
    f.touch(f.path(QStringLiteral("hisdata.mwk")),
            "[v3.3]\r\n" + Encode64(QStringLiteral("2")).toLatin1() + "\r\n");
    QVERIFY_THROWS_EXCEPTION(LoadError, ExportHistory(f.path(QStringLiteral("hisdata.mwk"))));
    // An undecodable user line may end in either LoadError or CodecError, and both count as
    // failure. No dialog may appear in either case.
    f.touch(f.path(QStringLiteral("users.mwk")), "[v3.3]\r\nXYZ\r\n");
    bool failed = false;
    try {
        ExportUsers(f.path(QStringLiteral("users.mwk")));
    } catch (const LoadError&) {
        failed = true;
    } catch (const CodecError&) {
        failed = true;
    }
    QVERIFY(failed);
    QVERIFY(f.prompter.shown().isEmpty());  // no dialog
}

QTEST_GUILESS_MAIN(HistoryTest)
#include "tst_History.moc"
