/*
 * Qt Test cases for the notepad window TFormClipboard, together with its Notizblock data and a
 * checkable tray action that the window keeps in step with its visibility. The tests cover the
 * window's fixed layout and first show, the three-second single-shot save timer, closing, hiding
 * and showing through the tray, restoring a stored state, and dragging. Whatever was saved is
 * checked through reread(), which loads a fresh Notizblock from the same session's file. Timer
 * slots and tray handlers are called directly, so no test waits for real time to pass.
 */
#include <qtestspontaneevent.h>
#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "core/Session.h"
#include "notes/Notizblock.h"
#include "notes/ui/TFormClipboard.h"
#include "platform/StubDesktopWindow.h"
#include "storage/Clock.h"
#include "support/ScriptedPrompter.h"
#include "support/SessionFixture.h"

using namespace mw;

namespace {

// A signed-in user with an empty data folder, the notepad and its tray item.
struct Fixture : test::SessionFixture {
    // Declared in this order because the window is built from the data and the session.
    Notizblock data{session};
    TFormClipboard notepad{data, session};
    QAction tray;

    // The tray action starts out checked, so a test can see the window untick it.
    Fixture() : SessionFixture(QDateTime(QDate(2026, 3, 14), QTime(10, 0))) {
        session.Current_User = QStringLiteral("Anna");
        tray.setCheckable(true);
        tray.setChecked(true);
        notepad.setTrayAction(&tray);
    }
    QString file() const { return session.dataFile(QStringLiteral("clipdata.mwk")); }
    // What a fresh load of the file gives.
    Notizblock reread() {
        Notizblock other(session);
        other.Load_Clipboard();
        return other;
    }
};

// Builds a mouse event at a global point, with local coordinates mapped from it, and sends it
// straight to the widget. The button is the one that changed and buttons is what is still held.
void mouse(QWidget* w, QEvent::Type type, const QPoint& global, Qt::MouseButton button,
           Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(w->mapFromGlobal(global)), QPointF(global), button, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

}  // namespace

class TestNotepad : public QObject {
    Q_OBJECT
  private slots:
    void layoutOfTheWindow();
    void withoutFileShowsCentred();
    void typingSavesOnlyWhenTheTimerFires();
    void closingSavesAtOnceAsHidden_data();
    void closingSavesAtOnceAsHidden();
    void trayHideAndShowRestoresTexts();
    void hiddenStateIsRestored();
    void programEndKeepsItShown();
    void movingSavesThePosition();
};

void TestNotepad::layoutOfTheWindow() {
    Fixture f;
    QCOMPARE(f.notepad.size(), QSize(251, 375));
    QVERIFY(f.notepad.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(f.notepad.windowFlags() & Qt::Tool);
    QVERIFY(f.notepad.windowFlags() & Qt::WindowStaysOnBottomHint);
    // Four note fields of equal size, stacked at these top edges.
    const int tops[] = {62, 136, 210, 283};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(f.notepad.field(i)->geometry(), QRect(27, tops[i], 199, 41));
    QCOMPARE(f.notepad.field(0)->font().pixelSize(), 11);
    QCOMPARE(f.notepad.closeButton()->geometry(), QRect(218, 17, 19, 19));
    QCOMPARE(f.notepad.closeButton()->toolTip(), QStringLiteral("Notizblock schließen"));
    // The save timer fires once, 3000 ms after being started, and is idle until something is
    // typed.
    QCOMPARE(f.notepad.Timer_Save()->interval(), 3000);
    QVERIFY(f.notepad.Timer_Save()->isSingleShot());
    QVERIFY(!f.notepad.Timer_Save()->isActive());
}

void TestNotepad::withoutFileShowsCentred() {
    Fixture f;
    // Unticked beforehand, so the check below shows that loading ticks the tray item again.
    f.tray.setChecked(false);
    // With no file yet, the window is shown, ticked in the tray and centred on the given
    // rectangle, and nothing is written.
    f.notepad.Load_Clipboard(QRect(100, 100, 750, 550));
    QVERIFY(f.notepad.isShown());
    QVERIFY(f.notepad.isVisible());
    QVERIFY(f.tray.isChecked());
    QCOMPARE(f.notepad.geometry().center(), QRect(100, 100, 750, 550).center());
    // on the desktop below the normal windows, without a task-bar entry
    auto* desktop = dynamic_cast<StubDesktopWindow*>(&DesktopWindow::instance());
    QVERIFY(desktop);
    QVERIFY(desktop->isBelow(&f.notepad));
    QVERIFY(desktop->isHiddenFromTaskbar(&f.notepad));
    QVERIFY(!QFile::exists(f.file()));
}

void TestNotepad::typingSavesOnlyWhenTheTimerFires() {
    Fixture f;
    f.notepad.Load_Clipboard(QRect(0, 0, 800, 600));
    const QString threeLines = QStringLiteral("Milch\nBrötchen\nÄpfel");
    // Each text change starts or restarts the timer, and the file stays absent while typing goes
    // on.
    f.notepad.field(1)->setPlainText(QStringLiteral("Mil"));
    QVERIFY(f.notepad.Timer_Save()->isActive());
    f.notepad.field(1)->setPlainText(threeLines);
    QVERIFY(f.notepad.Timer_Save()->isActive());
    QVERIFY(!QFile::exists(f.file()));  // nothing saved while typing goes on

    // The timer slot is called directly instead of waiting three seconds. It stops the timer and
    // saves the texts, the shown state and the window position.
    f.notepad.Timer_SaveTimer();  // three seconds after the last change
    QVERIFY(!f.notepad.Timer_Save()->isActive());
    QVERIFY(QFile::exists(f.file()));
    const Notizblock back = f.reread();
    QCOMPARE(back.Notiz[1], threeLines);
    QVERIFY(back.Shown);
    QCOMPARE(QPoint(back.Left, back.Top), f.notepad.pos());
}

void TestNotepad::closingSavesAtOnceAsHidden_data() {
    QTest::addColumn<bool>("byWindowManager");
    QTest::newRow("close button") << false;
    QTest::newRow("window manager") << true;
}

// Both rows check that closing saves at once, with Shown cleared and the tray item unticked.
void TestNotepad::closingSavesAtOnceAsHidden() {
    Fixture f;
    f.notepad.Load_Clipboard(QRect(0, 0, 800, 600));
    f.notepad.field(3)->setPlainText(QStringLiteral("Termin"));
    QFETCH(bool, byWindowManager);
    if (byWindowManager) {
        QCloseEvent request;
        // Marks the close event as coming from the window system, as a window manager's close
        // request would.
        QSpontaneKeyEvent::setSpontaneous(&request);
        QCoreApplication::instance()->notify(&f.notepad, &request);  // keeps it spontaneous
    } else
        QTest::mouseClick(f.notepad.closeButton(), Qt::LeftButton);
    QVERIFY(!f.notepad.isVisible());
    QVERIFY(!f.tray.isChecked());
    const Notizblock back = f.reread();
    QVERIFY(!back.Shown);
    QCOMPARE(back.Notiz[3], QStringLiteral("Termin"));
}

void TestNotepad::trayHideAndShowRestoresTexts() {
    Fixture f;
    f.notepad.Load_Clipboard(QRect(0, 0, 800, 600));
    f.notepad.field(0)->setPlainText(QStringLiteral("erste Zeile\nzweite"));
    f.tray.setChecked(false);
    // Unticking the action and calling the handler hides the window and stores it as hidden.
    // Ticking both again shows it with the same texts.
    f.notepad.trayToggled(false);
    QVERIFY(!f.notepad.isVisible());
    QVERIFY(!f.reread().Shown);
    f.tray.setChecked(true);
    f.notepad.trayToggled(true);
    QVERIFY(f.notepad.isVisible());
    QCOMPARE(f.notepad.field(0)->toPlainText(), QStringLiteral("erste Zeile\nzweite"));
    QVERIFY(f.reread().Shown);
    QVERIFY(!f.notepad.Timer_Save()->isActive());  // putting the texts back is no typing
}

void TestNotepad::hiddenStateIsRestored() {
    Fixture f;
    // The first fixture writes a hidden state with a position and four texts.
    f.data.Shown = false;
    f.data.Left = 40;
    f.data.Top = 60;
    f.data.Notiz = {QStringLiteral("a"), QStringLiteral("b\nc"), QString(), QStringLiteral("d")};
    f.data.Save_Clipboard();

    Fixture g;
    // The second fixture reads from the first one's data folder.
    g.session.Current_Output = f.session.Current_Output;
    g.notepad.Load_Clipboard(QRect(0, 0, 800, 600));
    QVERIFY(!g.notepad.isShown());
    QVERIFY(!g.notepad.isVisible());
    QVERIFY(!g.tray.isChecked());
    QCOMPARE(g.notepad.pos(), QPoint(40, 60));
    QCOMPARE(g.notepad.field(1)->toPlainText(), QStringLiteral("b\nc"));
    // Putting the stored texts into the fields does not count as typing.
    QVERIFY(!g.notepad.Timer_Save()->isActive());
}

void TestNotepad::movingSavesThePosition() {
    Fixture f;
    f.notepad.Load_Clipboard(QRect(0, 0, 800, 600));
    f.notepad.move(300, 200);
    // A point inside the window, away from the text fields.
    const QPoint at = f.notepad.mapToGlobal(QPoint(120, 350));
    mouse(&f.notepad, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    mouse(&f.notepad, QEvent::MouseMove, at + QPoint(25, 15), Qt::NoButton, Qt::LeftButton);
    // The window follows the drag by the same offset: (300, 200) plus (25, 15) gives (325, 215).
    QCOMPARE(f.notepad.pos(), QPoint(325, 215));
    mouse(&f.notepad, QEvent::MouseButtonRelease, at + QPoint(25, 15), Qt::LeftButton,
          Qt::NoButton);
    // Releasing the button saved the new position.
    const Notizblock back = f.reread();
    QCOMPARE(QPoint(back.Left, back.Top), QPoint(325, 215));
}

QTEST_MAIN(TestNotepad)
// The end of the event loop closes every window; the notepad, saved at
// sign-out as shown, must stay stored as shown.
void TestNotepad::programEndKeepsItShown() {
    Fixture f;
    f.notepad.Load_Clipboard(QRect(0, 0, 800, 600));
    // Saved as shown first, then closed with a plain close(). Unlike the window-manager row above,
    // the close event is not spontaneous here, and both Shown and the tray tick must stay as they
    // were.
    f.notepad.Save_Clipboard();
    QVERIFY(f.notepad.close());
    QVERIFY(f.reread().Shown);
    QVERIFY(f.tray.isChecked());
}

#include "tst_NotepadWindow.moc"
