// The password file: every layout the reader knows, the master check and its
// failures.
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include "passwords/PasswordFile.h"
#include "storage/CodecError.h"
#include "storage/FieldCodec.h"
#include "storage/RecordFile.h"
#include "support/TestFiles.h"

using namespace mw;

namespace {
// The same master the fixtures were written with.
const QString kMaster = QStringLiteral("Kr0k0dil!");

// A file in the passwords test data folder; "missing.mwk" is not there and stands for a safe with
// no file yet.
QString Fixture(const QString& name) {
    return test::TestDataPath(QStringLiteral("passwords"), name);
}

// Collects every entry ReadPasswoerter passes to its callback, moving each one into the vector.
std::vector<AccessEntry> ReadAll(const QString& path, const QString& master) {
    RecordReader reader(path, ReaderKind::Requiring);
    std::vector<AccessEntry> entries;
    ReadPasswoerter(reader, master, [&](AccessEntry&& e) { entries.push_back(std::move(e)); });
    return entries;
}
}  // namespace

class tst_PasswordFile : public QObject {
    Q_OBJECT
  private slots:
    void linesPerEntry_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("lines");
        // Known markers map to 4, 5 or 6 lines. Any other marker, including an upper-case "V",
        // gets the current 6.
        QTest::newRow("v1.0") << "[v1.0]" << 4;
        QTest::newRow("v2.3") << "[v2.3]" << 4;
        QTest::newRow("v2.4") << "[v2.4]" << 5;
        QTest::newRow("v3.2") << "[v3.2]" << 5;
        QTest::newRow("v3.3") << "[v3.3]" << 6;
        QTest::newRow("unknown") << "[v9.9]" << 6;
        QTest::newRow("lower case") << "[V3.2]" << 6;
    }
    void linesPerEntry() {
        QFETCH(QString, version);
        QFETCH(int, lines);
        QCOMPARE(LinesPerEntry(version), lines);
    }

    // Older layouts: missing URLs are empty, missing groups "Unbenannte Gruppe".
    void readsEveryLayout_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("urls");
        // v2.3 has four lines per entry: no URL and no group.
        QTest::newRow("v2.3") << "pwdata_v2_3.mwk" << QStringList{"Webmail", "Bank"}
                              << QStringList{kUnnamedGroup, kUnnamedGroup} << QStringList{"", ""};
        QTest::newRow("v3.2") << "pwdata_v3_2.mwk" << QStringList{"Webmail", "Bank", "Forum"}
                              << QStringList{"Internet", "Geld", "Internet"}
                              << QStringList{"", "", ""};
        QTest::newRow("v3.3") << "pwdata_v3_3.mwk" << QStringList{"Webmail"}
                              << QStringList{"Internet"}
                              << QStringList{"https://mail.example.org/"};
    }
    void readsEveryLayout() {
        QFETCH(QString, file);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, groups);
        QFETCH(QStringList, urls);
        const auto entries = ReadAll(Fixture(file), kMaster);
        QCOMPARE(int(entries.size()), titles.size());
        for (int i = 0; i < titles.size(); ++i) {
            const AccessEntry& e = entries[std::size_t(i)];
            QCOMPARE(e.title, titles[i]);
            QCOMPARE(e.group, groups[i]);
            QCOMPARE(e.url, urls[i]);
            // Each fixture entry has a non-empty user and password, so a read that slips by a line
            // shows up here.
            QVERIFY(!e.user.isEmpty());
            QVERIFY(!e.password.isEmpty());
        }
        QCOMPARE(entries[0].user, QStringLiteral("anna"));
        QCOMPARE(entries[0].password, QStringLiteral("w3bm@il"));
        QCOMPARE(entries[0].description, QStringLiteral("Privat"));
    }

    void masterCheck_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("right") << "pwdata_v3_2.mwk" << kMaster << true;
        // The match must be exact: a different case, a prefix or an extra character all fail.
        QTest::newRow("other case") << "pwdata_v3_2.mwk"
                                    << "kr0k0dil!" << false;
        QTest::newRow("prefix") << "pwdata_v3_2.mwk"
                                << "Kr0k0dil" << false;
        QTest::newRow("longer") << "pwdata_v3_2.mwk"
                                << "Kr0k0dil!!" << false;
        QTest::newRow("empty") << "pwdata_v3_2.mwk"
                               << "" << false;
        QTest::newRow("legacy layout") << "pwdata_v2_3.mwk" << kMaster << true;
        // With no check line, even the right master is refused; only a missing file accepts any
        // candidate.
        QTest::newRow("short file, right") << "pwdata_short.mwk" << kMaster << false;
        QTest::newRow("short file, empty") << "pwdata_short.mwk"
                                           << "" << false;
        QTest::newRow("no file") << "missing.mwk"
                                 << "anything" << true;
    }
    void masterCheck() {
        QFETCH(QString, file);
        QFETCH(QString, candidate);
        QFETCH(bool, accepted);
        QCOMPARE(CheckMasterPassword(Fixture(file), candidate), accepted);
    }

    // A damaged master-check line raises the codec's error; its message
    // names neither the candidate nor the stored password.
    void damagedMasterCheckRaises() {
        try {
            CheckMasterPassword(Fixture(QStringLiteral("pwdata_damaged_check.mwk")), kMaster);
            QFAIL("no error");
        } catch (const CodecError& e) {
            // The message is fixed codec text, so neither password can appear in it.
            QCOMPARE(e.message(), QStringLiteral("Input is not an valid Hexadecimal Format."));
            QVERIFY(!e.message().contains(kMaster));
        }
    }

    // A master-check line of 16 MiB is read once: the search for the first
    // two lines once rescanned everything read so far after each 4 KiB
    // (36 s of CPU under the sanitizers). The line is no valid check.
    void hugeMasterCheckLineReadOnce() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pwdata.mwk"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Header, then a check line made of a short hex prefix and 16 << 20 = 16,777,216 'F'
        // bytes, then a count line.
        file.write("[v3.3]\r\n41414353" + QByteArray(16 << 20, 'F') + "\r\n1\r\n");
        file.close();
        QElapsedTimer timer;
        timer.start();
        bool accepted = true;
        // A refusal and a CodecError both count as not accepted; what matters is the refusal and
        // the time taken.
        try {
            accepted = CheckMasterPassword(path, kMaster);
        } catch (const CodecError&) {
            accepted = false;
        }
        QVERIFY(!accepted);
        // Fails if the check takes 10 s or more, and reports the measured time.
        QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    }

    // Wrong master: the entries decode to other text, without an error.
    void wrongMasterGivesOtherText() {
        // Without the master-check line, a wrong master cannot be told apart: all three entries
        // still come back.
        const auto entries = ReadAll(Fixture(QStringLiteral("pwdata_v3_2.mwk")), "falsch");
        QCOMPARE(entries.size(), std::size_t(3));
        QVERIFY(entries[0].title != QStringLiteral("Webmail"));
    }

    void countErrors_data() {
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("entryLines");
        // Rows: the count text and how many entry lines follow it. "2" with six lines gives one
        // whole entry and a missing second.
        QTest::newRow("not a number") << "zwei" << 0;
        QTest::newRow("negative") << "-1" << 0;
        QTest::newRow("more than the file holds") << "2" << 6;
    }
    void countErrors() {
        QFETCH(QString, count);
        QFETCH(int, entryLines);
        // The count goes through Encode64, not under the master, which is how the reader expects
        // it.
        QStringList lines{"[v3.3]", EncodeWithKey(kMaster, kMaster), Encode64(count)};
        for (int i = 0; i < entryLines; ++i) {
            lines << EncodeWithKey(QStringLiteral("x"), kMaster);
        }
        // The reader is built from bytes in memory, not from a path.
        RecordReader reader(lines.join("\r\n").toLatin1() + "\r\n", ReaderKind::Requiring);
        QVERIFY_THROWS_EXCEPTION(LoadError, ReadPasswoerter(reader, kMaster, [](AccessEntry&&) {}));
    }

    // A damaged entry line loads as an empty field, without an error.
    void damagedEntryLineIsEmpty() {
        QString title = EncodeWithKey(QStringLiteral("Titel"), kMaster);
        title.replace(0, 2, QStringLiteral("42"));  // magic "AACS" -> "BACS"
        QStringList lines{"[v3.3]", EncodeWithKey(kMaster, kMaster), Encode64("1"), title};
        // The entry's other five fields are valid single letters, so only the damaged title comes
        // back empty.
        for (const char* f : {"d", "u", "n", "p", "g"}) {
            lines << EncodeWithKey(QString::fromLatin1(f), kMaster);
        }
        RecordReader reader(lines.join("\r\n").toLatin1() + "\r\n", ReaderKind::Requiring);
        std::vector<AccessEntry> entries;
        ReadPasswoerter(reader, kMaster, [&](AccessEntry&& e) { entries.push_back(e); });
        QCOMPARE(entries.size(), std::size_t(1));
        QCOMPARE(entries[0].title, QString());
        QCOMPARE(entries[0].password, QStringLiteral("p"));
    }

    // Writing: "[v3.3]", master check under itself, count under the field
    // key, six lines per entry under the master; nothing in clear.
    void writesCurrentLayout() {
        QTemporaryDir dir;
        const QString path = dir.filePath(kPasswordFileName);
        AccessEntry e{"Titel", "Beschreibung", "https://x.example/", "nutzer", "G3heim!", "Gruppe"};
        RecordWriter w(path);
        WritePasswoerter(w, kMaster, {e});
        w.commit(false);
        const QByteArray bytes = test::ReadBytes(path);
        const QList<QByteArray> lines = bytes.split('\n');
        // Splitting on LF gives the header, the check line, the count, six entry lines, and an
        // empty piece after the last LF.
        QCOMPARE(lines.size(), 1 + 2 + 6 + 1);  // the last one after the final CR LF
        QCOMPARE(lines[0], QByteArray("[v3.3]\r"));
        QString text;
        // trimmed drops the CR that splitting on LF leaves at the end of each line.
        QVERIFY(DecodeWithKey(QString::fromLatin1(lines[1].trimmed()), kMaster, text));
        QCOMPARE(text, kMaster);
        // The count is decoded with the version marker and must read "1".
        QCOMPARE(Decode64(QString::fromLatin1(lines[2].trimmed()), "[v3.3]"), QStringLiteral("1"));
        QVERIFY(CheckMasterPassword(path, kMaster));
        const auto back = ReadAll(path, kMaster);
        QCOMPARE(back.size(), std::size_t(1));
        // Reading back gives the same entry, field for field.
        QVERIFY(back[0] == e);
        for (const char* secret : {"G3heim!", "nutzer", "Kr0k0dil!"}) {
            QVERIFY(!bytes.contains(secret));
            // Each secret must be absent both as plain bytes and as the upper-case hex of its
            // UTF-8 bytes.
            QVERIFY(!bytes.contains(QString::fromLatin1(secret).toUtf8().toHex().toUpper()));
        }
    }
};

// Runs under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(tst_PasswordFile)
#include "tst_PasswordFile.moc"
