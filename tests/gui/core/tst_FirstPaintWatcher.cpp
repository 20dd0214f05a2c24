// The start-up's deferred work waits for the first painted window: not before
// the paint, once, and at once when the start shows no window at all.
#include <QWidget>
#include <QtTest>

#include "core/ui/FirstPaintWatcher.h"

using namespace mw;

class TestFirstPaintWatcher : public QObject {
    Q_OBJECT
  private slots:
    void runsOnceAfterTheFirstPaint() {
        int ran = 0;
        bool paintedBefore = false;
        QWidget window;
        struct PaintSeen : QObject {
            bool painted = false;
            bool eventFilter(QObject*, QEvent* e) override {
                painted = painted || e->type() == QEvent::Paint;
                return false;
            }
        } seen;
        window.installEventFilter(&seen);
        FirstPaintWatcher watcher([&] {
            ++ran;
            paintedBefore = seen.painted;
        });
        window.resize(200, 100);
        window.show();
        watcher.startupShown();
        QCOMPARE(ran, 0);  // shown, not yet painted
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(ran, 1);
        QVERIFY(paintedBefore);
        window.update();
        window.repaint();
        QCoreApplication::processEvents();
        QCOMPARE(ran, 1);
    }

    void runsAtOnceWithoutAWindow() {
        int ran = 0;
        QWidget hidden;
        FirstPaintWatcher watcher([&] { ++ran; });
        watcher.startupShown();
        QCOMPARE(ran, 0);  // on the next turn of the event loop
        QCoreApplication::processEvents();
        QCOMPARE(ran, 1);
        hidden.show();
        QVERIFY(QTest::qWaitForWindowExposed(&hidden));
        QCoreApplication::processEvents();
        QCOMPARE(ran, 1);
    }
};

QTEST_MAIN(TestFirstPaintWatcher)
#include "tst_FirstPaintWatcher.moc"
