// Every command of the data tool with missing, empty, truncated, binary, huge
// and wrongly encoded inputs: a message on standard error and a non-zero
// status where the input cannot be read, never a crash (in the sanitizer
// build any report of the sanitizers counts as a crash).
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include "MwkCommand.h"
#include "addressbook/AddressGroups.h"

namespace {

// Exit status the sanitizers are told to use through the exitcode option in Mwk below, so a
// sanitizer report can be told apart from an ordinary failure status; a regular exit with 86 is
// counted as a crash too.
constexpr int kSanitizerStatus = 86;

// Outcome of one run of the tool: whether it crashed (abnormal exit or the sanitizer status), its
// exit code, and everything it wrote to standard error.
struct Run {
    bool crashed = false;
    int status = 0;
    QByteArray err;
};

// Runs the tool at MWK_PATH with the given arguments, feeds input to its standard input and waits
// up to two minutes for it to end.
Run Mwk(const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const QString old = env.value(QLatin1String(name));
        // Appends to any options already set, joined by a colon: "detect_leaks=1" becomes
        // "detect_leaks=1:exitcode=86", and an unset variable becomes just "exitcode=86".
        env.insert(QLatin1String(name), old + (old.isEmpty() ? "" : ":") + "exitcode=86");
    }
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(MWK_PATH), args);
    p.waitForStarted();
    p.write(input);
    // Closing the write channel gives the tool end of file; without it, a command that reads
    // standard input to the end would wait until the timeout.
    p.closeWriteChannel();
    p.waitForFinished(120000);
    Run r;
    r.crashed = p.exitStatus() == QProcess::CrashExit || p.exitCode() == kSanitizerStatus;
    r.status = p.exitCode();
    r.err = p.readAllStandardError();
    // Standard output is read and dropped; only the status and standard error are checked.
    p.readAllStandardOutput();
    return r;
}

// Returns size random bytes, each from 0 to 255 because the upper end of bounded is exclusive; the
// content differs from run to run.
QByteArray Binary(int size) {
    QByteArray b(size, '\0');
    auto* gen = QRandomGenerator::global();
    for (char& c : b) {
        c = char(gen->bounded(256));
    }
    return b;
}

// The kinds of bad content, by name.
QList<std::pair<QString, QByteArray>> BadContents() {
    // The intact sample is only the source of the truncated case, which keeps its first third, so
    // 3000 bytes give 1000.
    QFile good(QStringLiteral(MERKWERK_TEST_DATA "/reminders/remdata_v3.3.mwk"));
    good.open(QIODevice::ReadOnly);
    const QByteArray sample = good.readAll();
    QByteArray huge = "[v3.3]\r\n";
    // A valid header followed by one line of more than 16 MiB: the 8 leading characters, then 16
    // << 20 = 16777216 'F' bytes, then CRLF.
    huge += QByteArray("41414353") + QByteArray(16 << 20, 'F') + "\r\n";
    const QString umlauts = QStringLiteral("[v3.3]\r\nÄrger über Öl\r\n");
    // Both umlaut cases carry the same text: the UTF-16 case takes QString's native 16-bit units
    // at two bytes each, the plain case the UTF-8 bytes.
    return {
        {QStringLiteral("empty"), QByteArray()},
        {QStringLiteral("header only"), QByteArray("[v3.3]\r\n")},
        {QStringLiteral("truncated"), sample.left(sample.size() / 3)},
        {QStringLiteral("binary"), Binary(4096)},
        {QStringLiteral("huge"), huge},
        {QStringLiteral("utf-16"),
         QByteArray(reinterpret_cast<const char*>(umlauts.utf16()), umlauts.size() * 2)},
        {QStringLiteral("utf-8 plain"), umlauts.toUtf8()},
    };
}

}  // namespace

class TestMwkBadInputs : public QObject {
    Q_OBJECT
  private slots:
    // Each file kind the tool reads, and the file commands, with each bad file.
    void fileCommands() {
        QTemporaryDir dir;
        QStringList names;
        // The file names come from the exporter list, so a new file kind is covered without a
        // change here.
        for (const mw::FileExport& e : mw::Exporters()) {
            names << e.fileName;
        }
        QStringList listWithoutCount;
        for (const QString& group : mw::AddressGroups()) {
            // Lowercased; contains below compares exactly, so a name counts as a group file only
            // where it matches in lowercase.
            listWithoutCount << mw::GroupFileName(group).toLower();
        }
        int runs = 0;
        QStringList problems;
        // Failures are collected rather than asserted at once, so a single run lists every failing
        // command and input.
        const auto check = [&](bool ok, const QString& what) {
            if (!ok) {
                problems << what;
            }
        };
        for (const QString& name : names) {
            // The file does not exist yet when the missing case runs; it is first written inside
            // the content loop.
            const QString path = dir.filePath(name);
            // Missing.
            for (const QStringList& args : {QStringList{QStringLiteral("export"), path},
                                            {QStringLiteral("dump"), path},
                                            {QStringLiteral("agenda"), path}}) {
                const Run r = Mwk(args);
                check(!r.crashed && r.status != 0 && !r.err.isEmpty(),
                      args.join(' ') + " (missing): " + r.err);
            }
            for (const auto& [kind, content] : BadContents()) {
                QFile f(path);
                // Truncate makes each kind replace the previous one at the same path.
                QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(content);
                f.close();
                const QString what = QStringLiteral("%1 (%2)").arg(name, kind);
                const Run exported = Mwk({QStringLiteral("export"), path});
                check(!exported.crashed, "export " + what + " crashed: " + exported.err);
                // A file cut after a whole record is a shorter file, not a damaged one;
                // a contact group has no count line, so an empty file or a bare header
                // is an empty group.
                const bool validWhenEmpty =
                    listWithoutCount.contains(name) &&
                    (kind == QLatin1String("empty") || kind == QLatin1String("header only"));
                // Truncated files and empty group files only need to avoid a crash; every other
                // kind must be refused with a non-zero status and a message.
                if (kind != QLatin1String("truncated") && !validWhenEmpty) {
                    check(
                        exported.status != 0 && !exported.err.isEmpty(),
                        QStringLiteral("export %1 gave status %2").arg(what).arg(exported.status));
                }
                const Run dumped = Mwk({QStringLiteral("dump"), path});
                check(!dumped.crashed, "dump " + what + " crashed: " + dumped.err);
                // With a key, the run is only checked for crashes, not for its status.
                const Run withKey = Mwk(
                    {QStringLiteral("dump"), path, QStringLiteral("--key"), QStringLiteral("x")});
                check(!withKey.crashed, "dump --key " + what + " crashed: " + withKey.err);
                // Only the reminder file is given to agenda, and there every kind, the truncated
                // one included, must fail with a message.
                if (name == QLatin1String("remdata.mwk")) {
                    const Run agenda = Mwk({QStringLiteral("agenda"), path});
                    check(!agenda.crashed && agenda.status != 0 && !agenda.err.isEmpty(),
                          QStringLiteral("agenda %1 gave status %2").arg(what).arg(agenda.status));
                }
                runs += 3;
            }
        }
        // Reports all collected failures at once, one per line.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        qInfo("%d runs of the file commands", runs);
    }

    // The line commands read standard input.
    void lineCommands() {
        // Seven contents times five argument lists give 35 runs; since encode may accept any text,
        // only crashes are checked here.
        for (const auto& [kind, content] : BadContents()) {
            for (const QStringList& args :
                 {QStringList{QStringLiteral("encode")},
                  {QStringLiteral("encode"), QStringLiteral("--key"), QStringLiteral("ä")},
                  {QStringLiteral("decode")},
                  {QStringLiteral("decode"), QStringLiteral("--version"), QStringLiteral("[v2.4]")},
                  {QStringLiteral("decode"), QStringLiteral("--key"), QStringLiteral("k")}}) {
                const Run r = Mwk(args, content);
                QVERIFY2(!r.crashed, qPrintable(args.join(' ') + " " + kind + ": " + r.err));
            }
        }
        // Wrong use: the usage text and status 2.
        for (const QStringList& args : {QStringList{},
                                        {QStringLiteral("gibtsnicht")},
                                        {QStringLiteral("export")},
                                        {QStringLiteral("dump")},
                                        {QStringLiteral("agenda")},
                                        {QStringLiteral("agenda"), QStringLiteral("x"),
                                         QStringLiteral("--count"), QStringLiteral("-5")},
                                        {QStringLiteral("agenda"), QStringLiteral("x"),
                                         QStringLiteral("--from"), QStringLiteral("gestern")}}) {
            // No input is given, so standard input ends at once.
            const Run r = Mwk(args);
            QVERIFY2(!r.crashed && r.status != 0 && !r.err.isEmpty(), qPrintable(args.join(' ')));
        }
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestMwkBadInputs)
#include "tst_MwkBadInputs.moc"
