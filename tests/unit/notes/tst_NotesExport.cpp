/*
 * Runs the mwk tool's "export" command as a separate process on copies of fixture files and checks
 * its exit status, standard error and the JSON it prints. Export copies a fixture into a temporary
 * folder under the given name, starts the tool on that path, waits for it and hands back the
 * status and both output streams. The tests cover one file of each kind, the clipboard values in
 * detail and a damaged file.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "support/TestFiles.h"

namespace {

// Fixture names resolve inside the "notes" test data folder.
QString Fixture(const QString& name) {
    return mw::test::TestDataPath(QStringLiteral("notes"), name);
}

struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// "mwk export" on a copy of the fixture under the file name the tool chooses by.
Run Export(const QString& fixture, const QString& asName) {
    // The temporary folder and its copy exist only for this call; the process has finished or
    // timed out before the folder is removed.
    QTemporaryDir dir;
    const QString path = dir.filePath(asName);
    QFile::copy(Fixture(fixture), path);
    QProcess p;
    p.start(QStringLiteral(MWK_PATH), {QStringLiteral("export"), path});
    // 60000 ms is one minute.
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

}  // namespace

class NotesExportTest : public QObject {
    Q_OBJECT

  private slots:
    // Columns: the stored fixture, the name it is copied under (the version suffix dropped, e.g.
    // "notdata_v1_1.mwk" becomes "notdata.mwk"), the JSON key of the entry list and how many
    // entries it must hold.
    void loadsEveryFile_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("listKey");
        QTest::addColumn<int>("entries");
        QTest::newRow("notes") << "notdata_v1_1.mwk"
                               << "notdata.mwk"
                               << "nodes" << 5;
        QTest::newRow("ideas") << "idedata_v2_4.mwk"
                               << "idedata.mwk"
                               << "ideas" << 2;
        QTest::newRow("notepad") << "clipdata_v3_3.mwk"
                                 << "clipdata.mwk"
                                 << "texts" << 4;
    }

    void loadsEveryFile() {
        QFETCH(QString, fixture);
        QFETCH(QString, name);
        QFETCH(QString, listKey);
        QFETCH(int, entries);
        const Run run = Export(fixture, name);
        QCOMPARE(run.status, 0);
        QVERIFY(run.err.isEmpty());
        // Empty or invalid output gives a null document with an empty object, so the size check
        // fails instead of crashing.
        const QJsonObject out = QJsonDocument::fromJson(run.out).object();
        QCOMPARE(out[listKey].toArray().size(), entries);
    }

    void clipboardValues() {
        const Run run = Export("clipdata_v3_3.mwk", "clipdata.mwk");
        const QJsonObject out = QJsonDocument::fromJson(run.out).object();
        QCOMPARE(out["shown"], QJsonValue(false));
        QCOMPARE(out["left"], QJsonValue(-5));
        QCOMPARE(out["top"], QJsonValue(300));
        // Non-ASCII text has to survive the trip through standard output.
        QCOMPARE(out["texts"][3].toString(), QStringLiteral("Größe"));
    }

    // A file that does not load: status 1, the load error on standard error,
    // nothing on standard output.
    void damagedFileFails() {
        // The damaged fixture is copied under the notes file name.
        const Run run = Export("notdata_badflag.mwk", "notdata.mwk");
        QCOMPARE(run.status, 1);
        QVERIFY(!run.err.trimmed().isEmpty());
        QVERIFY(run.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(NotesExportTest)
#include "tst_NotesExport.moc"
