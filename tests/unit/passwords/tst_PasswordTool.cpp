// "mwk export pwdata.mwk" and "mwk generate", run as a user runs them.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include "support/TestFiles.h"

namespace {

// Runs the mwk program as a child process, the way a user runs it, and checks two commands:
// "export", which reads the master password from standard input and prints the password file as
// JSON, and "generate", which prints generated passwords. Mwk writes the given bytes to the tool's
// standard input, closes it, and collects the exit code and both output streams in a Run. exitCode
// stays -1 unless the process finishes within 60 seconds, so a hung tool fails every exit-code
// comparison (the tests expect only 0, 1 or 2). Each export row copies its file into a fresh
// temporary directory first.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run Mwk(const QStringList& args, const QByteArray& input = {}) {
    QProcess mwk;
    mwk.start(QStringLiteral(MWK_PATH), args);
    mwk.write(input);
    // Closing the write channel gives the tool end of input; the "nothing" row depends on this to
    // get an empty master instead of a wait.
    mwk.closeWriteChannel();
    Run r;
    if (mwk.waitForFinished(60000)) {
        r.exitCode = mwk.exitCode();
    }
    // Output is collected even after a timeout, so whatever the tool printed is still available to
    // the caller.
    r.out = mwk.readAllStandardOutput();
    r.err = mwk.readAllStandardError();
    return r;
}

}  // namespace

class tst_PasswordTool : public QObject {
    Q_OBJECT
  private slots:
    // Columns: the stored file, the bytes sent as the master password, and the expected exit code.
    // The right master is accepted with LF, with CR LF or with no line end. A lowercase first
    // letter, empty input or a file with a damaged check each give exit code 1.
    void exportWithTheMasterFromStdin_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("current") << "pwdata_v3_3.mwk" << QByteArray("Kr0k0dil!\n") << 0;
        QTest::newRow("CR LF") << "pwdata_v3_2.mwk" << QByteArray("Kr0k0dil!\r\n") << 0;
        QTest::newRow("no line end") << "pwdata_v2_3.mwk" << QByteArray("Kr0k0dil!") << 0;
        QTest::newRow("wrong") << "pwdata_v3_3.mwk" << QByteArray("kr0k0dil!\n") << 1;
        QTest::newRow("nothing") << "pwdata_v3_3.mwk" << QByteArray() << 1;
        QTest::newRow("damaged check")
            << "pwdata_damaged_check.mwk" << QByteArray("Kr0k0dil!\n") << 1;
    }
    void exportWithTheMasterFromStdin() {
        QFETCH(QString, fixture);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        // The tool works on a copy named pwdata.mwk inside the temporary directory, so the stored
        // file is never changed.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("pwdata.mwk"));
        QVERIFY(QFile::copy(mw::test::TestDataPath(QStringLiteral("passwords"), fixture), file));
        const Run r = Mwk({QStringLiteral("export"), file}, input);
        QCOMPARE(r.exitCode, exitCode);
        // On failure standard output must stay empty. The wording of the message is checked only
        // for files that are not damaged.
        if (exitCode != 0) {
            QVERIFY(r.out.isEmpty());
            if (!fixture.contains(QLatin1String("damaged"))) {
                QCOMPARE(QString::fromUtf8(r.err).trimmed(),
                         QStringLiteral("Das eingegebene Masterpasswort ist nicht korrekt!"));
            }
            // Neither the right nor the wrong master may appear in the error output.
            QVERIFY(!r.err.contains("Kr0k0dil") && !r.err.contains("kr0k0dil"));
            return;
        }
        // On success the output must be a JSON object whose "version" starts with "[v"; its first
        // entry is checked field by field.
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        QVERIFY(o.value("version").toString().startsWith(QLatin1String("[v")));
        const QJsonObject first = o.value("entries").toArray().at(0).toObject();
        QCOMPARE(first.value("title").toString(), QStringLiteral("Webmail"));
        QCOMPARE(first.value("description").toString(), QStringLiteral("Privat"));
        QCOMPARE(first.value("user").toString(), QStringLiteral("anna"));
        QCOMPARE(first.value("password").toString(), QStringLiteral("w3bm@il"));
        // "url" and "group" only have to be present; their values are not checked.
        QVERIFY(first.contains("url"));
        QVERIFY(first.contains("group"));
    }

    // Columns: arguments after "generate", exit code, expected number of output lines, length of
    // each line, and the characters allowed in it. Error rows expect exit code 2 and no lines, so
    // their length and chars columns are never compared.
    void generate_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("chars");
        const QString def =
            QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
        QTest::newRow("defaults") << QStringList{} << 0 << 1 << 16 << def;
        QTest::newRow("options") << QStringList{"--length", "5", "--chars", "abcde", "--count", "7"}
                                 << 0 << 7 << 5 << "abcde";
        // Four characters, length 4, length 257 and count 0 each fall outside what the tool
        // accepts.
        QTest::newRow("four chars") << QStringList{"--chars", "abcd"} << 2 << 0 << 0 << "";
        QTest::newRow("length 4") << QStringList{"--length", "4"} << 2 << 0 << 0 << "";
        QTest::newRow("length 257") << QStringList{"--length", "257"} << 2 << 0 << 0 << "";
        QTest::newRow("count 0") << QStringList{"--count", "0"} << 2 << 0 << 0 << "";
    }
    void generate() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(int, lines);
        QFETCH(int, length);
        QFETCH(QString, chars);
        const Run r = Mwk(QStringList{QStringLiteral("generate")} + args);
        QCOMPARE(r.exitCode, exitCode);
        // Empty pieces are skipped, so the final newline does not count as an extra line.
        const QStringList out = QString::fromUtf8(r.out).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(out.size(), lines);
        for (const QString& p : out) {
            QCOMPARE(p.size(), length);
            for (QChar c : p) {
                QVERIFY(chars.contains(c));
            }
        }
        // Any nonzero exit must come with some text on standard error.
        if (exitCode != 0) {
            QVERIFY(!r.err.isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(tst_PasswordTool)
#include "tst_PasswordTool.moc"
