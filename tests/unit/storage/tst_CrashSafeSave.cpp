#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include "storage/RecordFile.h"
#include "support/TestFiles.h"

using namespace mw;

namespace {

// A large record file whose every line carries the generation number.
void Save(const QString& path, int generation) {
    RecordWriter w(path);
    w.header();
    for (int i = 0; i < 20000; ++i) {
        w.field(QStringLiteral("Generation %1 Zeile %2").arg(generation).arg(i));
    }
    w.commit(true);
}

QByteArray Content(int generation) {
    RecordWriter w(QStringLiteral("unused"));
    w.header();
    for (int i = 0; i < 20000; ++i) {
        w.field(QStringLiteral("Generation %1 Zeile %2").arg(generation).arg(i));
    }
    return w.content();
}

}  // namespace

// A process killed at any instant of a save leaves the file whole: either the
// content before the save or the content after it, never a missing or torn file.
class TestCrashSafeSave : public QObject {
    Q_OBJECT
  private slots:
    void killedAtAnyInstant();
};

void TestCrashSafeSave::killedAtAnyInstant() {
    QTemporaryDir dir;
    const QString path = dir.filePath("remdata.mwk");
    const QByteArray contents[2] = {Content(0), Content(1)};
    Save(path, 0);
    Save(path, 1);
    QRandomGenerator random(4711);
    for (int round = 0; round < 25; ++round) {
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            for (int generation = 0;; generation ^= 1) {
                Save(path, generation);
            }
        }
        ::usleep(random.bounded(2000, 60000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        const QByteArray file = test::ReadBytes(path);
        QVERIFY2(file == contents[0] || file == contents[1], "the file is missing or torn");
        const QByteArray backup = test::ReadBytes(BackupPath(path));
        QVERIFY2(backup == contents[0] || backup == contents[1], "the backup is missing or torn");
    }
}

QTEST_GUILESS_MAIN(TestCrashSafeSave)
#include "tst_CrashSafeSave.moc"
