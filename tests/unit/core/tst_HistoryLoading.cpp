// The history read on a worker thread after the first window: nothing is
// read before that, every use completes the load first, a sign-out or another
// user's load while it runs drops it, and a damaged file still meets the
// recovery dialog.
#include <QSignalSpy>
#include <QtTest>
#include <functional>

#include "CoreFixture.h"
#include "core/History.h"

using namespace mw;
using namespace mw::test;

namespace {

// A prompter that runs `onAsk` while its box is open, as the box's event loop
// would run the reminder timer.
class ReentrantPrompter : public ScriptedPrompter {
  public:
    std::function<void()> onAsk;
    Button ask(Icon icon, const QString& caption, const QString& text, int buttons) override {
        if (onAsk) {
            std::exchange(onAsk, nullptr)();
        }
        return ScriptedPrompter::ask(icon, caption, text, buttons);
    }
};

// A history file of `count` entries, written with the program's own writer.
QByteArray WriteHistory(const QString& path, int count, const QString& tag = QStringLiteral("x")) {
    History h;
    for (int i = 0; i < count; ++i) {
        h.add(QStringLiteral("05.01.2027 08:%1:00").arg(i % 60, 2, 10, QLatin1Char('0')),
              i % 2 ? QStringLiteral("Notiz") : QStringLiteral("Erinnerung"),
              QStringLiteral("%1 Eintrag %2 mit Umlauten äöü").arg(tag).arg(i),
              QStringLiteral("erstellt"));
    }
    h.Save_Verlauf(path, false);
    return CoreFixture::read(path);
}

// The history a synchronous load of `path` gives.
History LoadedAtOnce(const QString& path) {
    ScriptedPrompter prompter;
    History h;
    h.Load_Verlauf(path, prompter);
    return h;
}

bool SameEntries(const History& a, const History& b) {
    if (a.entries().size() != b.entries().size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.entries().size(); ++i) {
        const HistoryEntry& x = a.entries()[i];
        const HistoryEntry& y = b.entries()[i];
        if (x.time != y.time || x.type != y.type || x.title != y.title || x.action != y.action) {
            return false;
        }
    }
    return true;
}

// A damaged history file: the third entry's title is no field.
void WriteDamaged(const QString& path) {
    WriteHistory(path, 5);
    QByteArray bytes = CoreFixture::read(path);
    QList<QByteArray> lines = bytes.split('\n');
    lines[2 + 4 * 2 + 2] = "ZZZZ-not-a-field\r";
    CoreFixture::touch(path, lines.join('\n'));
}

}  // namespace

class HistoryLoadingTest : public QObject {
    Q_OBJECT
  private slots:
    void waitsForTheFirstWindow();
    void missingFileLoadsAtOnce();
    void changeWhileLoading_data();
    void changeWhileLoading();
    void signOutWhileLoading_data();
    void signOutWhileLoading();
    void sessionEndsWhileLoading();
    void otherUserLoadedWhileLoading();
    void damagedFileMeetsRecoveryAfterTheWindow_data();
    void damagedFileMeetsRecoveryAfterTheWindow();
    void entriesLoggedDuringRecoveryFollow();
    void clearingWhileLoading();
    void deferredWorkRunsInOrderAfterTheWindow();
};

namespace {

struct Background : CoreFixture {
    QString file;
    QByteArray bytes;
    explicit Background(int count = 3000) {
        signIn(QStringLiteral("Anna"), folder(QStringLiteral("anna")));
        file = session.dataFile(QStringLiteral("hisdata.mwk"));
        bytes = WriteHistory(file, count);
        session.setHistoryInBackground(true);
        session.waitForFirstWindow();
    }
    // Lets the event loop turn a few times without waiting for the worker.
    static void turn() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
        }
    }
};

}  // namespace

void HistoryLoadingTest::waitsForTheFirstWindow() {
    Background f;
    QSignalSpy changed(&f.session, &Session::historyChanged);
    f.session.Load_Data();
    QVERIFY(f.session.historyLoadPending());
    QVERIFY(f.session.historyInMemory().entries().isEmpty());
    f.turn();
    QTest::qWait(20);
    f.turn();
    QVERIFY(f.session.historyLoadPending());  // nothing read before the first window

    changed.clear();
    f.session.firstWindowShown();
    QTRY_VERIFY(!f.session.historyLoadPending());
    QCOMPARE(changed.size(), 1);  // the page refreshes once, with every row
    QVERIFY(SameEntries(f.session.historyInMemory(), LoadedAtOnce(f.file)));
    QVERIFY(f.prompter.shown().isEmpty());
    QCOMPARE(f.read(f.file), f.bytes);
}

void HistoryLoadingTest::missingFileLoadsAtOnce() {
    CoreFixture f;
    f.signIn(QStringLiteral("Anna"), f.folder(QStringLiteral("anna")));
    f.session.setHistoryInBackground(true);
    f.session.waitForFirstWindow();
    f.session.Load_Data();
    QVERIFY(!f.session.historyLoadPending());
    QVERIFY(f.session.historyInMemory().entries().isEmpty());
}

void HistoryLoadingTest::changeWhileLoading_data() {
    QTest::addColumn<int>("stage");  // 0 before the window, 1 worker started, 2 loaded
    QTest::newRow("before the first window") << 0;
    QTest::newRow("worker reading") << 1;
    QTest::newRow("loaded") << 2;
}

void HistoryLoadingTest::changeWhileLoading() {
    QFETCH(int, stage);
    Background f;
    f.session.Load_Data();
    if (stage >= 1) {
        f.session.firstWindowShown();
        f.turn();
    }
    if (stage == 2) {
        QTRY_VERIFY(!f.session.historyLoadPending());
    }
    QVERIFY(f.session.Add_Verlauf(f.session.nowText(), QStringLiteral("Idee"),
                                  QStringLiteral("Neu"), QStringLiteral("erstellt")));
    QVERIFY(!f.session.historyLoadPending());

    // The file holds every loaded entry and the new one on top, byte for byte
    // what a load at once and the same change write.
    const QString copy = f.path(QStringLiteral("copy.mwk"));
    f.touch(copy, f.bytes);
    History expected = LoadedAtOnce(copy);
    expected.add(f.session.nowText(), QStringLiteral("Idee"), QStringLiteral("Neu"),
                 QStringLiteral("erstellt"));
    QCOMPARE(f.read(f.file), expected.content(false));
    QCOMPARE(f.session.history().entries().size(), 3001);

    // A load finishing later changes nothing.
    f.turn();
    QTest::qWait(20);
    f.turn();
    QCOMPARE(f.session.history().entries().size(), 3001);
    QCOMPARE(f.read(f.file), expected.content(false));
}

void HistoryLoadingTest::signOutWhileLoading_data() {
    QTest::addColumn<bool>("clearing");
    QTest::addColumn<bool>("started");
    QTest::newRow("with clearing, worker reading") << true << true;
    QTest::newRow("with clearing, before the window") << true << false;
    QTest::newRow("without clearing, worker reading") << false << true;
}

void HistoryLoadingTest::signOutWhileLoading() {
    QFETCH(bool, clearing);
    QFETCH(bool, started);
    Background f(20000);
    f.session.Load_Data();
    if (started) {
        f.session.firstWindowShown();
        QCoreApplication::processEvents();  // the worker starts
    }
    f.session.Exit_User(clearing);
    // The sign-out writes no history; the worker has ended and its result is
    // dropped: nothing comes in afterwards.
    QCOMPARE(f.read(f.file), f.bytes);
    QVERIFY(f.session.historyInMemory().entries().isEmpty());
    f.turn();
    QTest::qWait(20);
    f.turn();
    QVERIFY(f.session.historyInMemory().entries().isEmpty());
    QVERIFY(f.prompter.shown().isEmpty());
    // What needs the history later reads it then, completely.
    QVERIFY(f.session.historyLoadPending());
    QCOMPARE(f.session.history().entries().size(), 20000);
    QVERIFY(SameEntries(f.session.historyInMemory(), LoadedAtOnce(f.file)));
}

void HistoryLoadingTest::sessionEndsWhileLoading() {
    auto f = std::make_unique<Background>(20000);
    f->session.Load_Data();
    f->session.firstWindowShown();
    QCoreApplication::processEvents();  // the worker starts
    // The session goes while its worker reads: it waits for the worker, and
    // the worker's completion never reaches the gone session.
    f.reset();
    QCoreApplication::processEvents();
    QTest::qWait(20);
    QCoreApplication::processEvents();
}

void HistoryLoadingTest::otherUserLoadedWhileLoading() {
    Background f(20000);
    f.session.Load_Data();
    f.session.firstWindowShown();
    QCoreApplication::processEvents();  // Anna's worker starts
    f.session.Exit_User(false);
    const QString bert = f.folder(QStringLiteral("bert"));
    QDir().mkpath(bert);
    WriteHistory(bert + QStringLiteral("hisdata.mwk"), 7, QStringLiteral("Bert"));
    f.signIn(QStringLiteral("Bert"), bert);
    f.session.waitForFirstWindow();
    f.session.Load_Data();
    f.session.firstWindowShown();
    QTRY_VERIFY(!f.session.historyLoadPending());
    f.turn();
    QTest::qWait(20);
    f.turn();
    QCOMPARE(f.session.history().entries().size(), 7);
    QVERIFY(f.session.history().entries().first().title.startsWith(QStringLiteral("Bert")));
}

void HistoryLoadingTest::damagedFileMeetsRecoveryAfterTheWindow_data() {
    QTest::addColumn<bool>("withBackup");
    QTest::newRow("with a backup: restore it") << true;
    QTest::newRow("without a backup: warning, empty") << false;
}

void HistoryLoadingTest::damagedFileMeetsRecoveryAfterTheWindow() {
    QFETCH(bool, withBackup);
    Background f;
    WriteDamaged(f.file);
    const QByteArray damaged = f.read(f.file);
    if (withBackup) {
        WriteHistory(BackupPath(f.file), 4, QStringLiteral("Sicherung"));
        f.prompter.script(Prompter::Yes);
    }
    f.session.Load_Data();
    QVERIFY(f.prompter.shown().isEmpty());  // nothing shown before the window
    f.session.firstWindowShown();
    QTRY_VERIFY(!f.session.historyLoadPending());

    // The same box as a load at once shows, once.
    QCOMPARE(f.prompter.shown().size(), 1);
    QCOMPARE(f.prompter.shown()[0].caption, QStringLiteral("Ladefehler"));
    QVERIFY(f.prompter.shown()[0].text.contains(QStringLiteral("hisdata.mwk")));
    if (withBackup) {
        QCOMPARE(f.session.history().entries().size(), 4);
        QCOMPARE(f.read(ErrorPath(f.file)), damaged);
    } else {
        QVERIFY(f.session.history().entries().isEmpty());
        // The unread file is set aside by the next save, never overwritten.
        f.session.Add_Verlauf(f.session.nowText(), QStringLiteral("Idee"), QStringLiteral("a"),
                              QStringLiteral("erstellt"));
        QCOMPARE(f.read(ErrorPath(f.file)), damaged);
        QCOMPARE(f.session.history().entries().size(), 1);
    }
}

void HistoryLoadingTest::entriesLoggedDuringRecoveryFollow() {
    CoreFixture base;
    ReentrantPrompter prompter;
    Session session(base.clock, prompter);
    const QString folder = base.folder(QStringLiteral("anna"));
    QDir().mkpath(folder);
    session.Current_User = QStringLiteral("Anna");
    session.Current_Output = folder;
    const QString file = folder + QStringLiteral("hisdata.mwk");
    WriteDamaged(file);
    WriteHistory(BackupPath(file), 4, QStringLiteral("Sicherung"));
    session.setHistoryInBackground(true);
    session.waitForFirstWindow();
    session.Load_Data();

    // While the recovery question is open a reminder fires and logs.
    bool logged = true;
    prompter.onAsk = [&] {
        logged =
            session.Add_Verlauf(session.nowText(), QStringLiteral("Erinnerung"),
                                QStringLiteral("Während der Frage"), QStringLiteral("angezeigt"));
        // Nothing is written over the file that is being recovered.
        QVERIFY(!QFileInfo::exists(ErrorPath(file)));
    };
    prompter.script(Prompter::Yes);
    session.firstWindowShown();
    QTRY_VERIFY(!session.historyLoadPending());
    QVERIFY(!logged);  // not written while the question is open
    // The restored backup's entries with the logged one on top, on disk too.
    QCOMPARE(session.history().entries().size(), 5);
    QCOMPARE(session.history().entries().first().title, QStringLiteral("Während der Frage"));
    QVERIFY(SameEntries(session.history(), LoadedAtOnce(file)));
}

void HistoryLoadingTest::clearingWhileLoading() {
    Background f;
    f.session.Load_Data();
    f.session.firstWindowShown();
    QCoreApplication::processEvents();  // the worker starts
    f.prompter.script(Prompter::Yes);
    QVERIFY(f.session.Verlauf_leeren());
    f.turn();
    QTest::qWait(20);
    f.turn();
    // A load ending later brings nothing back.
    QVERIFY(f.session.history().entries().isEmpty());
    QVERIFY(LoadedAtOnce(f.file).entries().isEmpty());
}

void HistoryLoadingTest::deferredWorkRunsInOrderAfterTheWindow() {
    CoreFixture f;
    QStringList ran;
    f.session.waitForFirstWindow();
    f.session.afterFirstWindow(&f.session, [&] { ran << QStringLiteral("a"); });
    {
        QObject gone;
        f.session.afterFirstWindow(&gone, [&] { ran << QStringLiteral("gone"); });
    }
    f.session.afterFirstWindow(&f.session, [&] { ran << QStringLiteral("b"); });
    QCoreApplication::processEvents();
    QVERIFY(ran.isEmpty());
    f.session.firstWindowShown();
    QVERIFY(ran.isEmpty());  // on the next turn of the event loop
    QCoreApplication::processEvents();
    QCOMPARE(ran, QStringList({"a", "b"}));
    // Once the window is up, work runs on the next turn.
    f.session.afterFirstWindow(&f.session, [&] { ran << QStringLiteral("c"); });
    QCoreApplication::processEvents();
    QCOMPARE(ran, QStringList({"a", "b", "c"}));
}

QTEST_GUILESS_MAIN(HistoryLoadingTest)
#include "tst_HistoryLoading.moc"
