/*
 * Tests RecordWriter, RecordReader and LoadWithRecovery through ListModule, which saves a count
 * followed by one text per record. Before each test, init creates a fresh temporary folder and
 * sets the German locale. After each test, cleanup removes the write-fault hook so a simulated
 * failure cannot leak into later tests. The cases cover the header and line format, version
 * detection and backup rotation to .bak. They also cover recovery prompts that set an unreadable
 * file aside under .err or the next free numbered .err name, simulated write failures, file
 * permissions and failing typed fields.
 */
#include <sys/stat.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>

#include "storage/FieldCodec.h"
#include "storage/LoadWithRecovery.h"
#include "storage/RecordFile.h"
#include "storage/WriteFault.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFiles.h"

using namespace mw;

namespace {

// A small list module: a count, then one text per record.
struct ListModule {
    QStringList items;

    // Writes the header, the item count and then each item; commit publishes the file. With
    // createCopies true, the previous file is rotated to .bak, as backupRotation shows.
    void save(const QString& path, bool createCopies) const {
        RecordWriter w(path);
        w.header();
        w.intField(items.size());
        for (const QString& item : items)
            w.field(item);
        w.commit(createCopies);
    }

    // Clears items before loading so old contents never mix with what is read. LoadWithRecovery
    // calls the first lambda to read the file and the second to discard items a failed read
    // appended. The tests show the discard happens before a backup is read and when the outcome is
    // Emptied, while KeptPartial keeps the records already read.
    LoadOutcome load(const QString& path, Prompter& prompter) {
        items.clear();
        return LoadWithRecovery(
            path, ReaderKind::Detecting, prompter,
            [this](RecordReader& r) {
                // Headerless files also report [v1.0], so for them the records are read plain too.
                const bool plain = r.version() == QLatin1String("[v1.0]");
                // The count is read plain only when there is no header; under a [v1.0] header the
                // count is still decoded while the records stay plain.
                const qint64 n = r.intField(r.headerless());
                for (qint64 i = 0; i < n; ++i)
                    items.append(r.field(plain));
            },
            [this] { items.clear(); });
    }
};

// Ends every line with CR LF, the last one included, as RecordWriter does. Only text that fits
// Latin-1 survives toLatin1.
QByteArray Lines(const QStringList& lines) {
    QByteArray out;
    for (const QString& l : lines)
        out += l.toLatin1() + "\r\n";
    return out;
}

}  // namespace

class TestRecordFile : public QObject {
    Q_OBJECT
  private slots:
    void init();
    // Runs after every test, so a fault hook set by one case never affects the next.
    void cleanup() { TestWriteFault() = nullptr; }

    void writesHeaderAndCrLf();
    void versions_data();
    void versions();
    void plainLinesOfFirstGeneration_data();
    void plainLinesOfFirstGeneration();
    void backupRotation();
    void backupOffLeavesOldBackup();
    void recoveryYesRestoresBackup();
    void recoveryNoKeepsPartialAndGoodBackup();
    void recoveryWithoutBackupWarns();
    void damagedBackupEndsInWarning();
    void errorNameCollision();
    void missingFileIsQuiet();
    void writeFailureLeavesFileIntact_data();
    void writeFailureLeavesFileIntact();
    void missingFolderFails();
    void filesAreOwnerOnly();
    void typedFieldsFail_data();
    void lineEnds_data();
    void lineEnds();
    void typedFieldsFail();

  private:
    // Defaults to hisdata.mwk. The .bak and .err files the tests look for share its base name in
    // the same folder.
    QString path(const QString& name = QStringLiteral("hisdata.mwk")) const {
        return m_dir->filePath(name);
    }
    // Replaced in each init, so every test starts in an empty folder. The previous folder is
    // removed when the pointer releases it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestRecordFile::init() {
    // Fixes the default locale for every test so locale-dependent reading and writing behave the
    // same on any machine.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestRecordFile::writesHeaderAndCrLf() {
    ListModule m{{QStringLiteral("eins")}};
    m.save(path(), true);
    const QByteArray bytes = test::ReadBytes(path());
    // The header line stays plain, while the count and the item are encoded. Every line ends in CR
    // LF.
    QCOMPARE(bytes, "[v3.3]\r\n" + Encode64("1").toLatin1() + "\r\n" + Encode64("eins").toLatin1() +
                        "\r\n");
}

void TestRecordFile::versions_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("headerless");
    QTest::addColumn<QString>("firstField");
    // kind 0 is Detecting and 1 is Requiring. Detecting takes the first line as the version when
    // it contains [v anywhere; otherwise the file counts as headerless [v1.0] and its first line
    // is left to be read as data. Requiring takes the first line as the version whatever it holds.
    QTest::newRow("detecting, header")
        << 0 << QByteArray("[v3.3]\r\nA\r\n") << "[v3.3]" << false << "A";
    QTest::newRow("detecting, [v inside text")
        << 0 << QByteArray("x[v9\r\nA\r\n") << "x[v9" << false << "A";
    QTest::newRow("detecting, bare number")
        << 0 << QByteArray("3\r\nA\r\n") << "[v1.0]" << true << "3";
    // An empty file counts as headerless [v1.0] with nothing to read. The null firstField tells
    // versions() to expect the end at once.
    QTest::newRow("detecting, empty file") << 0 << QByteArray() << "[v1.0]" << true << QString();
    QTest::newRow("requiring, anything") << 1 << QByteArray("3\r\nA\r\n") << "3" << false << "A";
    QTest::newRow("lone LF line ends")
        << 1 << QByteArray("[v3.3]\nA\n") << "[v3.3]" << false << "A";
}

void TestRecordFile::versions() {
    QFETCH(int, kind);
    QFETCH(QByteArray, content);
    QFETCH(QString, version);
    QFETCH(bool, headerless);
    QFETCH(QString, firstField);
    RecordReader r(content, kind == 0 ? ReaderKind::Detecting : ReaderKind::Requiring);
    QCOMPARE(r.version(), version);
    QCOMPARE(r.headerless(), headerless);
    // Reading past the end throws LoadError rather than returning an empty line.
    if (firstField.isNull()) {
        QVERIFY(r.atEnd());
        QVERIFY_THROWS_EXCEPTION(LoadError, r.rawLine());
    } else {
        QCOMPARE(r.rawLine(), firstField);
    }
}

void TestRecordFile::plainLinesOfFirstGeneration_data() {
    QTest::addColumn<QByteArray>("content");
    // No header: the count and the records are plain.
    QTest::newRow("headerless") << Lines({"2", "alpha", "beta"});
    // "[v1.0]" header: the count is decoded, the records are plain.
    QTest::newRow("[v1.0] header") << Lines({"[v1.0]", "Mg", "alpha", "beta"});
    // A later version: everything decoded.
    QTest::newRow("unknown later version")
        << Lines({"[v7.1]", Encode64("2"), Encode64("alpha"), Encode64("beta")});
}

void TestRecordFile::plainLinesOfFirstGeneration() {
    QFETCH(QByteArray, content);
    QVERIFY(test::WriteBytes(path(), content));
    ScriptedPrompter prompter;
    ListModule m;
    // All three layouts must load the same two items without showing any prompt.
    QCOMPARE(m.load(path(), prompter), LoadOutcome::Loaded);
    QCOMPARE(m.items, QStringList({"alpha", "beta"}));
    QVERIFY(prompter.shown().isEmpty());
}

// The first save has nothing to back up. Each later save with copies on moves the previous file to
// .bak, so after three saves .bak holds the second version and the main file holds neither earlier
// one.
void TestRecordFile::backupRotation() {
    ListModule m{{"first"}};
    m.save(path(), true);
    QVERIFY(!QFileInfo::exists(path("hisdata.bak")));
    const QByteArray first = test::ReadBytes(path());
    m.items = {"second"};
    m.save(path(), true);
    const QByteArray second = test::ReadBytes(path());
    m.items = {"third"};
    m.save(path(), true);
    QCOMPARE(test::ReadBytes(path("hisdata.bak")), second);
    QVERIFY(test::ReadBytes(path()) != second && test::ReadBytes(path()) != first);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 2);  // no temporary left over
}

// With copies off, a save neither creates nor replaces .bak, even one it did not write.
void TestRecordFile::backupOffLeavesOldBackup() {
    QVERIFY(test::WriteBytes(path("hisdata.bak"), "old backup"));
    ListModule m{{"a"}};
    m.save(path(), false);
    m.items = {"b"};
    m.save(path(), false);
    QCOMPARE(test::ReadBytes(path("hisdata.bak")), QByteArray("old backup"));
}

// The damaged file reads one record and then fails on a line that does not decode. Answering Yes
// loads the backup's two items and moves the damaged bytes unchanged to .err. The backup is used
// up, so no .bak is left.
void TestRecordFile::recoveryYesRestoresBackup() {
    ListModule good{{"gut", "besser"}};
    good.save(path("hisdata.bak"), false);
    const QByteArray damaged = Lines({"[v3.3]", Encode64("3"), Encode64("gelesen"), "ZZ"});
    QVERIFY(test::WriteBytes(path(), damaged));

    ScriptedPrompter prompter;
    prompter.script(Prompter::Yes);
    ListModule m;
    QCOMPARE(m.load(path(), prompter), LoadOutcome::RestoredBackup);
    QCOMPARE(m.items, QStringList({"gut", "besser"}));
    QCOMPARE(test::ReadBytes(path("hisdata.err")), damaged);
    QVERIFY(!QFileInfo::exists(path("hisdata.bak")));
    // Exactly one question box is shown, with the path and the restore question joined by CR LF
    // pairs.
    QCOMPARE(prompter.shown().size(), 1);
    const auto& box = prompter.shown().first();
    QCOMPARE(box.icon, Prompter::Icon::Question);
    QCOMPARE(box.caption, QStringLiteral("Ladefehler"));
    QCOMPARE(box.text, "Die folgende Datei konnte nicht geladen werden:\r\n\r\n" + path() +
                           "\r\n\r\nSoll die letzte Sicherungskopie wiederhergestellt werden?");
}

// The file promises three records but ends after one. Answering No keeps that one record and
// returns KeptPartial.
void TestRecordFile::recoveryNoKeepsPartialAndGoodBackup() {
    ListModule good{{"gut"}};
    good.save(path("hisdata.bak"), false);
    const QByteArray goodBackup = test::ReadBytes(path("hisdata.bak"));
    const QByteArray damaged = Lines({"[v3.3]", Encode64("3"), Encode64("gelesen")});  // ends early
    QVERIFY(test::WriteBytes(path(), damaged));

    ScriptedPrompter prompter;
    prompter.script(Prompter::No);
    ListModule m;
    QCOMPARE(m.load(path(), prompter), LoadOutcome::KeptPartial);
    QCOMPARE(m.items, QStringList({"gelesen"}));

    // The next save replaces the damaged file but keeps the good backup, and
    // what could not be read is set aside under the error name.
    m.save(path(), true);
    QCOMPARE(test::ReadBytes(path("hisdata.bak")), goodBackup);
    QCOMPARE(test::ReadBytes(path("hisdata.err")), damaged);
    // The save after that rotates as usual.
    const QByteArray saved = test::ReadBytes(path());
    // Once the damaged file has been set aside, rotation resumes: the file just written becomes
    // .bak.
    m.save(path(), true);
    QCOMPARE(test::ReadBytes(path("hisdata.bak")), saved);
}

// With no backup there is nothing to offer, so one warning without a question is shown and the
// module is emptied. No answer is scripted because no question is asked.
void TestRecordFile::recoveryWithoutBackupWarns() {
    const QByteArray unread =
        Lines({"[v3.3]", Encode64("2"), Encode64("eins"), Encode64("zwei?").left(10) + "G"});
    QVERIFY(test::WriteBytes(path(), unread));
    ScriptedPrompter prompter;
    ListModule m;
    QCOMPARE(m.load(path(), prompter), LoadOutcome::Emptied);
    QVERIFY(m.items.isEmpty());
    QCOMPARE(prompter.shown().size(), 1);
    QCOMPARE(prompter.shown().first().icon, Prompter::Icon::Warning);
    QCOMPARE(prompter.shown().first().caption, QStringLiteral("Ladefehler"));
    QCOMPARE(prompter.shown().first().text,
             "Die folgende Datei konnte nicht geladen werden:\r\n\r\n" + path());

    // The file that could not be read (a passing read error, say) is not lost
    // to the next save: it is set aside under the error name first.
    m.items = {"neu"};
    m.save(path(), true);
    QCOMPARE(test::ReadBytes(path("hisdata.err")), unread);
    // The unreadable file went to .err instead of .bak, so no backup exists yet.
    QVERIFY(!QFileInfo::exists(path("hisdata.bak")));
    ListModule again;
    QCOMPARE(again.load(path(), prompter), LoadOutcome::Loaded);
    QCOMPARE(again.items, QStringList({"neu"}));
    // Later saves go on as usual.
    m.save(path(), true);
    // Only the file that failed to load is set aside; a later save of a good file creates no
    // numbered .err name.
    QVERIFY(!QFileInfo::exists(path("hisdata.1.err")));
}

// Both files are damaged. After the Yes answer the backup fails as well, which ends in a second
// box, a warning, and an emptied module.
void TestRecordFile::damagedBackupEndsInWarning() {
    QVERIFY(test::WriteBytes(path("hisdata.bak"), Lines({"[v3.3]", "nonsense"})));
    QVERIFY(test::WriteBytes(path(), Lines({"[v3.3]", "G"})));
    ScriptedPrompter prompter;
    prompter.script(Prompter::Yes);
    ListModule m;
    QCOMPARE(m.load(path(), prompter), LoadOutcome::Emptied);
    QCOMPARE(prompter.shown().size(), 2);
    QCOMPARE(prompter.shown().at(1).icon, Prompter::Icon::Warning);
}

// Because .err and .1.err are taken, the damaged file goes to the next free name, .2.err, and the
// older files stay as they were. The question is still asked only once.
void TestRecordFile::errorNameCollision() {
    QVERIFY(test::WriteBytes(path("hisdata.err"), "older damage"));
    QVERIFY(test::WriteBytes(path("hisdata.1.err"), "even older"));
    ListModule{{"gut"}}.save(path("hisdata.bak"), false);
    const QByteArray damaged = Lines({"[v3.3]", "X"});
    QVERIFY(test::WriteBytes(path(), damaged));
    ScriptedPrompter prompter;
    prompter.script(Prompter::Yes);
    ListModule m;
    QCOMPARE(m.load(path(), prompter), LoadOutcome::RestoredBackup);
    QCOMPARE(prompter.shown().size(), 1);  // asked once, not again and again
    QCOMPARE(test::ReadBytes(path("hisdata.err")), QByteArray("older damage"));
    QCOMPARE(test::ReadBytes(path("hisdata.2.err")), damaged);
    QCOMPARE(m.items, QStringList({"gut"}));
}

// A missing file returns Missing with no prompt. load has already cleared the items before
// LoadWithRecovery runs.
void TestRecordFile::missingFileIsQuiet() {
    ScriptedPrompter prompter;
    ListModule m{{"alt"}};
    QCOMPARE(m.load(path(), prompter), LoadOutcome::Missing);
    QVERIFY(prompter.shown().isEmpty());
}

// Each row injects one errno at one WriteStep. ENOSPC and EDQUOT end in the same message.
void TestRecordFile::writeFailureLeavesFileIntact_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");  // what the user is told, in German
    QTest::newRow("disk full while writing")
        << int(WriteStep::Write) << ENOSPC
        << "Auf dem Datenträger ist nicht genügend Speicherplatz frei.";
    QTest::newRow("quota exceeded while flushing")
        << int(WriteStep::Sync) << EDQUOT
        << "Auf dem Datenträger ist nicht genügend Speicherplatz frei.";
    QTest::newRow("flush fails")
        << int(WriteStep::Sync) << EIO
        << "Beim Schreiben auf den Datenträger ist ein Fehler aufgetreten.";
    QTest::newRow("rename refused")
        << int(WriteStep::Rename) << EACCES << "Der Zugriff wurde verweigert.";
    QTest::newRow("read-only file system")
        << int(WriteStep::Write) << EROFS << "Der Datenträger ist schreibgeschützt.";
}

void TestRecordFile::writeFailureLeavesFileIntact() {
    QFETCH(int, step);
    QFETCH(int, error);
    QFETCH(QString, reason);
    ListModule m{{"vorher"}};
    m.save(path(), true);
    const QByteArray before = test::ReadBytes(path());
    // The hook is called for each write step and returns an errno to make that step fail, or 0 to
    // let it pass. Only the chosen step fails.
    TestWriteFault() = [step, error](WriteStep s, const QString&) {
        return int(s) == step ? error : 0;
    };
    m.items = {"nachher"};
    // The save must throw SaveError with a message that names the file in native separators and
    // ends in the expected reason.
    try {
        m.save(path(), true);
        QFAIL("no error raised");
    } catch (const SaveError& e) {
        QVERIFY(e.message().contains(QStringLiteral("konnte nicht gespeichert werden")));
        QVERIFY2(e.message().endsWith(reason), qPrintable(e.message()));
        QVERIFY(e.message().contains(QDir::toNativeSeparators(path())));
    }
    // Whichever step failed, the previous file is unchanged byte for byte and no .tmp file is left
    // behind.
    QCOMPARE(test::ReadBytes(path()), before);
    const QStringList left = QDir(m_dir->path()).entryList(QDir::Files);
    for (const QString& name : left) {
        QVERIFY2(!name.contains(QLatin1String(".tmp")), qPrintable(name));
    }
}

// Saving into a folder that does not exist throws SaveError.
void TestRecordFile::missingFolderFails() {
    ListModule m{{"x"}};
    QVERIFY_THROWS_EXCEPTION(SaveError, m.save(m_dir->filePath("fehlt/hisdata.mwk"), true));
}

// The saved file and the .bak made by the second save both have mode 0600. MakeFolder gives the
// innermost of the nested folders mode 0700. Only the permission bits are compared.
void TestRecordFile::filesAreOwnerOnly() {
    ListModule m{{"x"}};
    m.save(path(), true);
    m.save(path(), true);
    for (const QString& name : {QStringLiteral("hisdata.mwk"), QStringLiteral("hisdata.bak")}) {
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(path(name)).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0600u);
    }
    const QString folder = m_dir->filePath("neu/tief");
    QVERIFY(MakeFolder(folder));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0700u);
}

// Types 0, 1 and 2 select intField, flagField and dateTimeNumberField. Each text decodes but is
// not a valid value of that type, so the typed reader throws LoadError.
void TestRecordFile::typedFieldsFail_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::newRow("integer") << 0 << "zwölf";
    QTest::newRow("flag") << 1 << "vielleicht";
    QTest::newRow("date-time number") << 2 << "morgen";
}

void TestRecordFile::typedFieldsFail() {
    QFETCH(int, type);
    QFETCH(QString, text);
    RecordReader r(Lines({"[v3.3]", Encode64(text)}), ReaderKind::Requiring);
    switch (type) {
        case 0:
            QVERIFY_THROWS_EXCEPTION(LoadError, r.intField());
            break;
        case 1:
            QVERIFY_THROWS_EXCEPTION(LoadError, r.flagField());
            break;
        default:
            QVERIFY_THROWS_EXCEPTION(LoadError, r.dateTimeNumberField());
            break;
    }
}

// Lines end in CR LF, a lone CR or a lone LF; the last line needs no end.
void TestRecordFile::lineEnds_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("lines");
    const QStringList abc = {QStringLiteral("[v3.3]"), QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("CR LF") << QByteArray("[v3.3]\r\na\r\nb\r\n") << abc;
    QTest::newRow("LF") << QByteArray("[v3.3]\na\nb\n") << abc;
    QTest::newRow("CR") << QByteArray("[v3.3]\ra\rb\r") << abc;
    QTest::newRow("mixed, no final end") << QByteArray("[v3.3]\ra\r\nb") << abc;
    // Each line end counts once, so the CR LF, LF and CR that follow the header give three empty
    // lines before x.
    QTest::newRow("empty lines") << QByteArray("[v3.3]\r\n\r\n\n\rx")
                                 << QStringList{QStringLiteral("[v3.3]"), QString(), QString(),
                                                QString(), QStringLiteral("x")};
    // The lone CR ends the header line and the following CR LF ends an empty line, so z is the
    // third line.
    QTest::newRow("CR CR LF") << QByteArray("[v3.3]\r\r\nz\n")
                              << QStringList{QStringLiteral("[v3.3]"), QString(),
                                             QStringLiteral("z")};
    // Bytes outside ASCII are read in the ANSI code page, so these two bytes come back as the euro
    // sign and ä.
    QTest::newRow("ANSI") << QByteArray("[v3.3]\r\n\x80\xE4\r\n")
                          << QStringList{QStringLiteral("[v3.3]"), QStringLiteral("€ä")};
}

void TestRecordFile::lineEnds() {
    QFETCH(QByteArray, content);
    QFETCH(QStringList, lines);
    RecordReader r(content, ReaderKind::Requiring);
    QCOMPARE(r.version(), lines.first());
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QVERIFY(!r.atEnd());
        QCOMPARE(r.lineNumber(), int(i) + 1);
        QCOMPARE(r.rawLine(), lines[i]);
    }
    QVERIFY(r.atEnd());
    QVERIFY_THROWS_EXCEPTION(LoadError, r.rawLine());
}

QTEST_GUILESS_MAIN(TestRecordFile)
#include "tst_RecordFile.moc"
