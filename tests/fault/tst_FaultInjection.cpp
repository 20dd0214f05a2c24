// Every file-system call of an operation, one at a time: failed with EIO, failed
// with ENOSPC, or the process killed there. Afterwards every record file and its
// backup must read, each file must equal its state before or after the
// operation, a failure that left the change unsaved must have been shown, and
// what the program holds must match the disk.
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Result {
    int exitCode = 0;
    bool crashed = false;
    QMap<QString, QString> values;  // "CALLS" -> "12", ...
    QStringList texts;              // the messages shown
    QString output;
};

Result Drive(const QString& op, const QString& step, const QString& folder,
             const QStringList& fault = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!fault.isEmpty()) {
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(FAULT_SHIM));
        // The sanitizer runtime need not come first when the library is preloaded.
        const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   asan + (asan.isEmpty() ? "" : ":") + "verify_asan_link_order=0");
        for (const QString& setting : fault) {
            env.insert(setting.section(QLatin1Char('='), 0, 0),
                       setting.section(QLatin1Char('='), 1));
        }
    }
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(FAULT_DRIVER), {op, step, folder});
    p.waitForFinished(120000);
    Result r;
    r.exitCode = p.exitCode();
    r.crashed = p.exitStatus() == QProcess::CrashExit;
    r.output =
        QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
    for (const QString& line : r.output.split(QLatin1Char('\n'))) {
        const QString key = line.section(QLatin1Char(' '), 0, 0);
        const QString value = line.section(QLatin1Char(' '), 1);
        if (key == QLatin1String("TEXT")) {
            r.texts << value;
        } else if (!key.isEmpty()) {
            r.values.insert(key, value);
        }
    }
    return r;
}

bool CopyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files | QDir::Hidden)) {
        if (!QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name)) {
            return false;
        }
    }
    for (const QString& name : QDir(from).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!CopyFolder(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name)) {
            return false;
        }
    }
    return true;
}

// True when the history `now` holds every entry of `before` and only entries
// of `after`, in their order.
bool Between(const QJsonValue& before, const QJsonValue& now, const QJsonValue& after) {
    const QJsonArray b = before.toObject().value(QStringLiteral("entries")).toArray();
    const QJsonArray n = now.toObject().value(QStringLiteral("entries")).toArray();
    const QJsonArray a = after.toObject().value(QStringLiteral("entries")).toArray();
    qsizetype at = 0;
    for (const QJsonValue& entry : n) {
        while (at < a.size() && a.at(at) != entry) {
            ++at;
        }
        if (at == a.size()) {
            return false;
        }
        ++at;
    }
    for (const QJsonValue& entry : b) {
        if (!n.contains(entry)) {
            return false;
        }
    }
    return !now.isUndefined() || before.isUndefined();
}

QJsonObject Files(const Result& disk) {
    return QJsonDocument::fromJson(disk.values.value(QStringLiteral("DISK")).toUtf8()).object();
}

}  // namespace

class TestFaultInjection : public QObject {
    Q_OBJECT
  private slots:
    void everyCall_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("error");
        for (const char* op :
             {"save", "change", "signout", "csvimport", "masterpw", "backup", "restore"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 EIO").arg(QLatin1String(op))))
                << op << "fail"
                << "EIO";
            QTest::newRow(qPrintable(QStringLiteral("%1 ENOSPC").arg(QLatin1String(op))))
                << op << "fail"
                << "ENOSPC";
            QTest::newRow(qPrintable(QStringLiteral("%1 kill").arg(QLatin1String(op))))
                << op << "kill"
                << "EIO";
        }
    }

    void everyCall() {
        QFETCH(QString, op);
        QFETCH(QString, mode);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString start = dir.filePath(QStringLiteral("start"));
        QDir().mkpath(start);
        QCOMPARE(Drive(op, QStringLiteral("prepare"), start).exitCode, 0);
        const Result before = Drive(op, QStringLiteral("disk"), start);
        QCOMPARE(before.exitCode, 0);

        // The operation without a fault: its calls and the state after.
        const QString clean = dir.filePath(QStringLiteral("clean"));
        QVERIFY(CopyFolder(start, clean));
        const Result counted =
            Drive(op, QStringLiteral("run"), clean, {QStringLiteral("MERKWERK_FAULT_MODE=count")});
        QCOMPARE(counted.exitCode, 0);
        QCOMPARE(counted.values.value(QStringLiteral("TOLD")), QStringLiteral("0"));
        const int calls = counted.values.value(QStringLiteral("CALLS")).toInt();
        QVERIFY2(calls > 3, qPrintable(counted.output));
        const Result after = Drive(op, QStringLiteral("disk"), clean);
        QCOMPARE(after.exitCode, 0);
        QVERIFY(Files(after) != Files(before));

        int told = 0, unchanged = 0;
        for (int n = 1; n <= calls; ++n) {
            const QString folder = dir.filePath(QStringLiteral("n%1").arg(n));
            QVERIFY(CopyFolder(start, folder));
            const Result run = Drive(op, QStringLiteral("run"), folder,
                                     {QStringLiteral("MERKWERK_FAULT_MODE=") + mode,
                                      QStringLiteral("MERKWERK_FAULT_AT=%1").arg(n),
                                      QStringLiteral("MERKWERK_FAULT_ERRNO=") + error});
            const QString where = QStringLiteral("%1 %2 at call %3 of %4:\n%5")
                                      .arg(op, mode)
                                      .arg(n)
                                      .arg(calls)
                                      .arg(run.output);
            if (mode == QLatin1String("kill")) {
                // The next start clears away what the killed process left.
                const Result restart = Drive(op, QStringLiteral("restart"), folder);
                QVERIFY2(restart.exitCode == 0, qPrintable(where + restart.output));
            }
            const Result disk = Drive(op, QStringLiteral("disk"), folder);
            QVERIFY2(disk.exitCode == 0, qPrintable(where + disk.output));
            // Each file equals its state before or after.
            const QJsonObject files = Files(disk);
            bool allAfter = true;
            for (const QString& name : files.keys() + Files(after).keys()) {
                const QJsonValue now = files.value(name);
                if (name == QLatin1String("hisdata.mwk") &&
                    Between(Files(before).value(name), now, Files(after).value(name))) {
                    // The history logs what was saved: of an operation over
                    // several files, the entries of those that were written.
                    allAfter = allAfter && now == Files(after).value(name);
                    continue;
                }
                QVERIFY2(now == Files(before).value(name) || now == Files(after).value(name),
                         qPrintable(where +
                                    QStringLiteral("\n%1 is neither before nor after").arg(name)));
                allAfter = allAfter && now == Files(after).value(name);
            }
            if (mode == QLatin1String("kill")) {
                continue;  // nothing of the process is left to ask
            }
            QVERIFY2(!run.crashed && run.exitCode == 0, qPrintable(where));
            // What the program holds is what the disk holds, unless reading
            // a file back failed (the "Ladefehler" box told so; the file on
            // disk is whole).
            const bool loadTold =
                run.texts.join(QLatin1Char(' ')).contains(QLatin1String("nicht geladen werden"));
            QVERIFY2(loadTold || run.values.value(QStringLiteral("MEMORY")) ==
                                     disk.values.value(QStringLiteral("HELD")),
                     qPrintable(where + disk.output));
            // A change the disk does not hold was reported, in German.
            if (!allAfter) {
                ++unchanged;
                QVERIFY2(!run.texts.isEmpty(), qPrintable(where + disk.output));
                QVERIFY2(run.texts.join(QLatin1Char(' ')).contains(QLatin1String("Datei")),
                         qPrintable(where));
            }
            told += run.texts.isEmpty() ? 0 : 1;
        }
        qInfo("%s %s %s: %d calls, every one covered (%d reported, %d left a file unchanged)",
              qPrintable(op), qPrintable(mode), qPrintable(error), calls, told, unchanged);
    }
};

QTEST_GUILESS_MAIN(TestFaultInjection)
#include "tst_FaultInjection.moc"
