// The real program under a virtual X server, started in bad ways: many starts
// at once (exactly one keeps running, the rest hand over and end by
// themselves), a restart right after the running instance was killed, and
// data folders on paths with umlauts and blanks, behind a symbolic link, read
// only or full.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/mount.h>

#include "support/ProgramLauncher.h"
#include "support/VirtualDisplay.h"

using namespace mw::test;

class TestStartUnderLoad : public QObject {
    Q_OBJECT

    VirtualDisplay m_display;
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<ProgramLauncher> m_program;

    QString dataFolder() const { return m_program->dataFolder(); }
    QProcess* start() { return m_program->start(); }

    // A fresh home for one test: `name` is the folder the data lives under.
    void freshHome(const QString& name) { QVERIFY(m_program->setHome(m_root->filePath(name))); }

    [[nodiscard]] static bool stop(QProcess* p, int& exitCode) {
        return ProgramLauncher::Stop(p, exitCode, 60000);
    }

    // Starts once, waits until the user's data is loaded, ends normally.
    void startAndStop() {
        QProcess* p = start();
        QTRY_VERIFY_WITH_TIMEOUT(m_program->signedIn(), 60000);
        QCOMPARE(p->state(), QProcess::Running);
        int code = -1;
        QVERIFY(stop(p, code));
        QCOMPARE(code, 0);
        QVERIFY(QFileInfo::exists(dataFolder() + QStringLiteral("appdata.mwk")));
        QVERIFY(!m_program->signedIn());
    }

  private slots:
    void initTestCase() {
        if (!VirtualDisplay::Available()) {
            QSKIP("Xvfb is not installed");
        }
        QString why;
        QVERIFY2(m_display.start(&why), qPrintable(why));
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid());
        m_program =
            std::make_unique<ProgramLauncher>(QStringLiteral(MERKWERK_EXE), m_display.name());
    }

    void cleanup() { m_program->killAll(); }

    void cleanupTestCase() { m_program.reset(); }

    // Many starts at the same moment: exactly one keeps running, every other
    // ends by itself with status 0.
    void manyStartsAtOnce() {
        freshHome(QStringLiteral("many"));
        const int launches = qEnvironmentVariableIntValue("MERKWERK_LAUNCHES") > 0
                                 ? qEnvironmentVariableIntValue("MERKWERK_LAUNCHES")
                                 : 50;
        QList<QProcess*> all;
        for (int i = 0; i < launches; ++i) {
            all << start();
        }
        // Every start but one ends by itself.
        QTRY_VERIFY_WITH_TIMEOUT(std::count_if(all.begin(), all.end(),
                                               [](QProcess* p) {
                                                   return p->state() == QProcess::NotRunning;
                                               }) >= launches - 1,
                                 240000);
        QList<QProcess*> running;
        for (QProcess* p : all) {
            if (p->state() != QProcess::NotRunning) {
                running << p;
            } else {
                QVERIFY2(
                    p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0,
                    qPrintable(QStringLiteral("a start ended with status %1").arg(p->exitCode())));
            }
        }
        QCOMPARE(running.size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(m_program->signedIn(), 60000);
        // Still the one after a while: nobody waits to take over.
        QTest::qWait(2000);
        QCOMPARE(running.first()->state(), QProcess::Running);
        int code = -1;
        QVERIFY(stop(running.first(), code));
        QCOMPARE(code, 0);
    }

    // kill -9 of the running instance: the next start is not refused by a
    // stale lock and asks no in-use question about the marker the killed one
    // left: it loads the data at once (the marker then names it).
    void restartAfterKill() {
        freshHome(QStringLiteral("killed"));
        const QString marker = dataFolder() + QStringLiteral("active.mwk");
        const auto namedIn = [&](QProcess* p) {
            QFile f(marker);
            return f.open(QIODevice::ReadOnly) &&
                   f.readAll().split(' ').value(3) == QByteArray::number(p->processId());
        };
        QProcess* first = start();
        QTRY_VERIFY_WITH_TIMEOUT(namedIn(first), 60000);
        for (int round = 0; round < 3; ++round) {
            first->kill();
            QVERIFY(first->waitForFinished(10000));
            QVERIFY(QFileInfo::exists(marker));  // left behind by the killed process
            QProcess* second = start();
            QTRY_VERIFY_WITH_TIMEOUT(namedIn(second), 60000);
            QCOMPARE(second->state(), QProcess::Running);
            first = second;
        }
        int code = -1;
        QVERIFY(stop(first, code));
        QCOMPARE(code, 0);
        QVERIFY(!QFileInfo::exists(marker));
    }

    // Paths with umlauts and blanks, and a data home behind a symbolic link.
    void unusualPaths() {
        freshHome(QStringLiteral("Jörg Müller/Eigene Dateien (alt)"));
        startAndStop();
        startAndStop();  // and read back

        freshHome(QStringLiteral("verlinkt"));
        const QString elsewhere = m_root->filePath(QStringLiteral("anderswo/Daten ä"));
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(QDir().mkpath(m_program->home() + QStringLiteral("/.local")));
        QVERIFY(QFile::link(elsewhere, m_program->dataHome()));
        startAndStop();
        QVERIFY(QFileInfo::exists(elsewhere +
                                  QStringLiteral("/Valdrix Software/Merkwerk/data/appdata.mwk")));
        startAndStop();
    }

    // A data folder that cannot be written (read-only mount) or is full (a
    // tiny file system): the program keeps running, and what was on disk stays
    // readable and unchanged. Needs the right to mount (skipped otherwise).
    void readOnlyAndFullFolder_data() {
        QTest::addColumn<QString>("options");
        QTest::newRow("read only") << "ro";
        QTest::newRow("full") << "full";
    }
    void readOnlyAndFullFolder() {
        QFETCH(QString, options);
        freshHome(QStringLiteral("mount-") + options);
        startAndStop();
        QFile settings(dataFolder() + QStringLiteral("appdata.mwk"));
        QVERIFY(settings.open(QIODevice::ReadOnly));
        const QByteArray before = settings.readAll();
        settings.close();
        const QByteArray folder = QFile::encodeName(dataFolder());
        if (options == QLatin1String("ro")) {
            if (::mount(folder.constData(), folder.constData(), nullptr, MS_BIND, nullptr) != 0) {
                QSKIP("no right to mount");
            }
            ::mount(nullptr, folder.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                    nullptr);
        } else {
            // A file system just big enough for what is there, then filled up.
            const QString copy = m_root->filePath(QStringLiteral("copy-") + options);
            QVERIFY(QDir().mkpath(copy));
            for (const QString& name : QDir(dataFolder()).entryList(QDir::Files)) {
                QVERIFY(QFile::copy(dataFolder() + name, copy + QLatin1Char('/') + name));
            }
            if (::mount("tmpfs", folder.constData(), "tmpfs", 0, "size=64k") != 0) {
                QSKIP("no right to mount");
            }
            for (const QString& name : QDir(copy).entryList(QDir::Files)) {
                QVERIFY(QFile::copy(copy + QLatin1Char('/') + name, dataFolder() + name));
            }
            QFile filler(dataFolder() + QStringLiteral("filler"));
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size() && filler.flush()) {
            }
            filler.close();
        }
        QProcess* p = start();
        QTest::qWait(8000);
        const bool running = p->state() == QProcess::Running;
        p->terminate();
        p->waitForFinished(30000);
        QFile again(dataFolder() + QStringLiteral("appdata.mwk"));
        QVERIFY(again.open(QIODevice::ReadOnly));
        const QByteArray after = again.readAll();
        again.close();
        ::umount2(folder.constData(), MNT_DETACH);
        QVERIFY2(running || p->exitStatus() == QProcess::NormalExit, "the program crashed");
        QCOMPARE(after, before);
    }
};

QTEST_GUILESS_MAIN(TestStartUnderLoad)
#include "tst_StartUnderLoad.moc"
