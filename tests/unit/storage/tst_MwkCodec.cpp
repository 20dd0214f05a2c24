/*
 * Runs the mwk command-line tool as a child process and checks its encode, decode and dump
 * commands against the storage library. Mwk starts the program at MWK_PATH, writes the given bytes
 * to its standard input and closes that input, then returns the exit status and both output
 * streams. Encoded output is fed back into decode and compared with Encode64, and valid encodings
 * are altered to provoke the statuses and error texts the decoder reports. Dump reads a file
 * written with RecordWriter.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "storage/FieldCodec.h"
#include "storage/RecordFile.h"

using namespace mw;

namespace {

// Result of one tool run: the exit code and everything the tool wrote to standard output and to
// standard error.
struct Run {
    int status;
    QByteArray out;
    QByteArray err;
};

// Closing the write channel before waiting tells the tool its input is complete; a tool that reads
// to the end of input would otherwise wait until the 30-second limit runs out.
Run Mwk(const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    p.start(QStringLiteral(MWK_PATH), args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

}  // namespace

class TestMwkCodec : public QObject {
    Q_OBJECT
  private slots:
    void encodeDecodeRoundTrip_data();
    void encodeDecodeRoundTrip();
    void encodeMatchesLibrary();
    void decodeStatuses_data();
    void decodeStatuses();
    void decodeLegacyVersion();
    void dumpEscapes();
};

void TestMwkCodec::encodeDecodeRoundTrip_data() {
    QTest::addColumn<QStringList>("key");
    QTest::addColumn<QByteArray>("text");
    // No --key argument is given, so the field key is used. The text holds non-ASCII letters, CR
    // LF, a tab and a final LF, and decode must return every byte unchanged.
    QTest::newRow("field key") << QStringList() << QByteArray("Grüße\r\nzweite\tZeile\n");
    QTest::newRow("own key") << QStringList({"--key", "€ä"}) << QByteArray("geheim");
    // An empty key given explicitly still round-trips. The decodeStatuses row fails only because
    // its text was encoded with the default key.
    QTest::newRow("empty key") << QStringList({"--key", ""}) << QByteArray("offen");
}

void TestMwkCodec::encodeDecodeRoundTrip() {
    QFETCH(QStringList, key);
    QFETCH(QByteArray, text);
    const Run enc = Mwk(QStringList{"encode"} + key, text);
    QCOMPARE(enc.status, 0);
    // Encode ends its output with one newline, and the CR LF case below depends on that byte being
    // there to chop.
    QVERIFY(enc.out.endsWith('\n'));
    const Run dec = Mwk(QStringList{"decode"} + key, enc.out);
    QCOMPARE(dec.status, 0);
    QCOMPARE(dec.out, text);
    // Replaces the final LF with CR LF; decode must accept either line end and give the same text.
    const Run crlf = Mwk(QStringList{"decode"} + key, enc.out.chopped(1) + "\r\n");
    QCOMPARE(crlf.out, text);
}

void TestMwkCodec::encodeMatchesLibrary() {
    const Run enc = Mwk({"encode"}, "Merkwerk");
    // Encoding with no key must equal Encode64 applied directly, plus the newline the tool
    // appends.
    QCOMPARE(enc.out, Encode64(QStringLiteral("Merkwerk")).toLatin1() + "\n");
}

void TestMwkCodec::decodeStatuses_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("err");
    // Changes the second character of a valid encoding, which decode reports as status 1 with
    // nothing on either stream.
    QByteArray magic = Encode64(QStringLiteral("x")).toLatin1();
    magic[1] = 'B';
    // Status 1 means the input decoded as not ok without a message; status 2 means an error was
    // raised and its message went to standard error.
    QTest::newRow("wrong magic: not ok") << QStringList{"decode"} << magic << 1 << QByteArray();
    QTest::newRow("encrypted, empty key: not ok")
        << QStringList{"decode", "--key", ""} << Encode64(QStringLiteral("x")).toLatin1() << 1
        << QByteArray();
    QTest::newRow("foreign character: raised")
        << QStringList{"decode"} << QByteArray("41XY") << 2
        << QByteArray("Input is not an valid Hexadecimal Format.\n");
    // Overwrites the tenth character of a valid encoding; the tool reports this as an invalid
    // length of compressed data.
    QByteArray sizes = Encode64(QStringLiteral("x")).toLatin1();
    sizes[9] = '3';
    QTest::newRow("sizes: raised")
        << QStringList{"decode"} << sizes << 2
        << QByteArray("ECLDecompressAndDecryptBuffer error: Invalid length of compressed data\n");
}

void TestMwkCodec::decodeStatuses() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, line);
    QFETCH(int, status);
    QFETCH(QByteArray, err);
    // Every case expects empty standard output, so a failing decode must not print a partial
    // result.
    const Run r = Mwk(args, line + "\n");
    QCOMPARE(r.status, status);
    QCOMPARE(r.out, QByteArray());
    QCOMPARE(r.err, err);
}

void TestMwkCodec::decodeLegacyVersion() {
    // Passes a legacy version label with --version, under which this input line must decode to the
    // text shown.
    const Run r = Mwk({"decode", "--version", "[v2.4]"}, "TWVya3dlcms\n");
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, QByteArray("Merkwerk"));
}

// Writes a record file with a header and two fields. Dump must print the version, then number the
// fields from 1, writing backslash, CR, LF and tab as two-character escapes.
void TestMwkCodec::dumpEscapes() {
    QTemporaryDir dir;
    const QString path = dir.filePath("remdata.mwk");
    RecordWriter w(path);
    w.header();
    w.field(QStringLiteral("1"));
    w.field(QStringLiteral("a\\b\r\nc\td"));
    // With false, no backup copy is made, so dump reads the only file present.
    w.commit(false);
    const Run r = Mwk({"dump", path});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, QByteArray("Version: [v3.3]\n1: 1\n2: a\\\\b\\r\\nc\\td\n"));
}

QTEST_GUILESS_MAIN(TestMwkCodec)
#include "tst_MwkCodec.moc"
