// mwk backup and mwk restore: scripted copies with the program's rules.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "support/TestFiles.h"

using namespace mw::test;

namespace {

// The outcome of one run of the mwk program: its exit code and everything it wrote to standard
// output and standard error, decoded as UTF-8.
struct Run {
    int status;
    QString out;
    QString err;
};

// Runs the program at MWK_PATH with the given arguments and waits up to 30 seconds for it to end
// before the exit code and both outputs are read.
Run Mwk(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(MWK_PATH), args);
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

using Files = QMap<QString, QByteArray>;

// Maps the name of each plain file directly in the folder, hidden ones included, to its bytes,
// without entering subfolders. One comparison of two snapshots then checks changed, added and
// removed files at once.
Files Snapshot(const QString& folder) {
    Files files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        files.insert(name, ReadBytes(folder + QLatin1Char('/') + name));
    }
    return files;
}

// Creates the folder with any missing parents and writes each map entry as a file; files already
// there that the map does not name stay.
void Make(const QString& folder, const Files& files) {
    QDir().mkpath(folder);
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        WriteBytes(folder + QLatin1Char('/') + it.key(), it.value());
    }
}

}  // namespace

class MwkBackupTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Builds a path below the test's temporary directory.
    QString p(const QString& rel) const { return m_dir.path() + QLatin1Char('/') + rel; }

  private slots:
    // Runs before each test: the temporary directory is emptied and recreated, and a data folder
    // with the same four files is written, so no test sees what an earlier one left.
    void init() {
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        Make(p("data"), {{"appdata.mwk", "settings"},
                         {"remdata.mwk", "reminders"},
                         {"remdata.bak", "reminders before"},
                         {"notdata.err", "damaged"}});
    }

    // The expected backup shows old.mwk removed, readme.txt kept and notdata.err not copied; the
    // expected data after the restore shows remdata.mwk back to its backed-up bytes, idedata.mwk
    // gone and notdata.err untouched.
    void backupAndRestore() {
        Make(p("backup"), {{"old.mwk", "old"}, {"readme.txt", "keep"}});
        Run r = Mwk({"backup", p("data"), p("backup")});
        QCOMPARE(r.status, 0);
        QCOMPARE(Snapshot(p("backup")), Files({{"appdata.mwk", "settings"},
                                               {"remdata.mwk", "reminders"},
                                               {"remdata.bak", "reminders before"},
                                               {"readme.txt", "keep"}}));
        // The data changes; the restore brings the backup's files back.
        WriteBytes(p("data/remdata.mwk"), "changed");
        WriteBytes(p("data/idedata.mwk"), "new ideas");
        r = Mwk({"restore", p("backup"), p("data")});
        QCOMPARE(r.status, 0);
        QCOMPARE(Snapshot(p("data")), Files({{"appdata.mwk", "settings"},
                                             {"remdata.mwk", "reminders"},
                                             {"remdata.bak", "reminders before"},
                                             {"notdata.err", "damaged"}}));
    }

    // The empty active.mwk marks a signed-in user; the backup still succeeds but leaves it out.
    void backupNeverCopiesMarker() {
        WriteBytes(p("data/active.mwk"), "");
        QCOMPARE(Mwk({"backup", p("data"), p("backup")}).status, 0);
        QVERIFY(!QFileInfo::exists(p("backup/active.mwk")));
    }

    void refusals_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("backup into the data folder")
            << QStringList{"backup", "data", "data"} << "Datenordner";
        QTest::newRow("backup inside the data folder")
            << QStringList{"backup", "data", "data/b"} << "Datenordner";
        QTest::newRow("restore without settings file")
            << QStringList{"restore", "empty", "data"} << "keine Benutzerdateien";
        QTest::newRow("restore while signed in")
            << QStringList{"restore", "signed", "data"} << "angemeldet";
    }

    void refusals() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        // The empty folder holds no appdata.mwk, the file its refusal names; the signed folder
        // holds one, so only the marker written below can cause its refusal.
        Make(p("empty"), {{"remdata.mwk", "x"}});
        Make(p("signed"), {{"appdata.mwk", "other"}});
        if (args.first() == QLatin1String("restore") && args.at(1) == QLatin1String("signed")) {
            WriteBytes(p("data/active.mwk"), "");
        }
        // Every refusal must end with status 1, the German text in standard error, the data folder
        // byte for byte as before and no data/b created.
        const Files before = Snapshot(p("data"));
        const Run r = Mwk({args.at(0), p(args.at(1)), p(args.at(2))});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(Snapshot(p("data")), before);
        QVERIFY(!QFileInfo::exists(p("data/b")));
    }

    void restoreUnreadableFileChangesNothing() {
        Make(p("backup"), {{"appdata.mwk", "other settings"}, {"remdata.mwk", "other"}});
        // Leaves the owner only write permission; a process that can still open the file, such as
        // one running as root, cannot test this case.
        QFile::setPermissions(p("backup/remdata.mwk"), QFileDevice::WriteOwner);
        if (QFile(p("backup/remdata.mwk")).open(QIODevice::ReadOnly)) {
            QSKIP("files are readable without permission here (root)");
        }
        const Files before = Snapshot(p("data"));
        const Run r = Mwk({"restore", p("backup"), p("data")});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(QStringLiteral("remdata.mwk")), qPrintable(r.err));
        QCOMPARE(Snapshot(p("data")), before);
        // The failed restore must leave no subfolder behind in data.
        QCOMPARE(QDir(p("data")).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }
};

QTEST_GUILESS_MAIN(MwkBackupTest)
#include "tst_MwkBackup.moc"
