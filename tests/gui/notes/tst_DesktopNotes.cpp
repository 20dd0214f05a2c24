/*
 * Tests the desktop note windows at two levels. The NoteGeometry functions for resizing, edge
 * snapping and pulling a window back onto the screens are checked as pure functions through data
 * tables. TFormDesktopNote is built against FakeHost, which records every callback, so the tests
 * can see which moves, sizes, edits and deletes reach the host and when. Mouse input goes through
 * sendMouse, so that presses, drags with a held button and releases arrive synchronously at chosen
 * global positions.
 */
#include <qtestspontaneevent.h>
#include <QApplication>
#include <QMouseEvent>
#include <QtTest>

#include "notes/ui/DesktopNoteHost.h"
#include "notes/ui/NoteArtwork.h"
#include "notes/ui/NoteGeometry.h"
#include "notes/ui/NoteLink.h"
#include "notes/ui/TFormDesktopNote.h"
#include "platform/StubDesktopWindow.h"

using namespace mw;

// Lets ResizeEdge be a column type in the QTest data tables.
Q_DECLARE_METATYPE(mw::ResizeEdge)

namespace {

// Hands out content for any id and only records the other calls; resetting content imitates a note
// that no longer exists.
class FakeHost : public DesktopNoteHost {
  public:
    std::optional<DesktopNoteContent> content =
        DesktopNoteContent{QStringLiteral("Einkauf"),
                           {QStringLiteral("Äpfel"), QStringLiteral("Brot")},
                           QDate(2026, 3, 14)};
    QList<QPoint> moves;
    QList<QSize> sizes;
    QStringList edits, deletes;
    int shown = 0;

    std::optional<DesktopNoteContent> desktopNote(const QString&) override { return content; }
    void desktopNoteShown(const QString&, qint32) override { ++shown; }
    void desktopNoteMoved(const QString&, const QPoint& p) override { moves.append(p); }
    void desktopNoteResized(const QString&, const QSize& s) override { sizes.append(s); }
    void editDesktopNote(const QString& id) override { edits.append(id); }
    void deleteDesktopNote(const QString& id) override { deletes.append(id); }
};

// Builds the event with both local and global positions and delivers it at once. button is the one
// that changed and buttons is the set held afterwards, so a move passes NoButton plus the held
// button, and a release passes NoButton as the held set.
void sendMouse(QWidget* w, QEvent::Type type, const QPoint& global, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    const QPoint local = w->mapFromGlobal(global);
    QMouseEvent e(type, QPointF(local), QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

}  // namespace

class TestDesktopNotes : public QObject {
    Q_OBJECT
  private slots:
    void resizeRules_data();
    void resizeRules();
    void resizeThroughHandle();
    void snapToEdges_data();
    void snapToEdges();
    void pullOntoScreens_data();
    void pullOntoScreens();
    void designsShowTheirDate_data();
    void designsShowTheirDate();
    void designSizesAndOpacity();
    void missingNoteShowsPlaceholders();
    void rightClickOnDragAreaSavesWithoutMoving();
    void leftDragMovesAndSaves();
    void linksReachTheHost();
    void artworkKeepsKeyColourOutside();
    void closeRequestKeepsTheNote_data();
    void closeRequestKeepsTheNote();
};

void TestDesktopNotes::resizeRules_data() {
    // Only the cursor coordinate along the moved edge counts; the other coordinate is ignored, as
    // the 999 and 0 values show.
    QTest::addColumn<ResizeEdge>("edge");
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<QRect>("expected");
    // the window starts at (100, 100), 252 x 146: right edge 352, bottom edge 246
    QTest::newRow("right") << ResizeEdge::Right << QPoint(400, 999) << QRect(100, 100, 300, 146);
    // Cursor x 150 would leave a width of 50, below the minimum of 200, so the width stops at 200
    // and x stays 100.
    QTest::newRow("right stops at 200")
        << ResizeEdge::Right << QPoint(150, 0) << QRect(100, 100, 200, 146);
    // Cursor y 300 gives a height of 300 - 100 = 200.
    QTest::newRow("bottom") << ResizeEdge::Bottom << QPoint(0, 300) << QRect(100, 100, 252, 200);
    QTest::newRow("bottom stops at 100")
        << ResizeEdge::Bottom << QPoint(0, 120) << QRect(100, 100, 252, 100);
    QTest::newRow("left keeps right edge")
        << ResizeEdge::Left << QPoint(60, 0) << QRect(60, 100, 292, 146);
    QTest::newRow("left shrinks") << ResizeEdge::Left << QPoint(140, 0)
                                  << QRect(140, 100, 212, 146);
    // Cursor x 250 would give a width of 352 - 250 = 102, so the width becomes 200 and x becomes
    // 352 - 200 = 152, keeping the right edge.
    QTest::newRow("left stops at 200")
        << ResizeEdge::Left << QPoint(250, 0) << QRect(152, 100, 200, 146);
    QTest::newRow("top keeps bottom edge")
        << ResizeEdge::Top << QPoint(0, 50) << QRect(100, 50, 252, 196);
    // y 200 would leave 246 - 200 = 46, so the height stops at 100 and the top moves to 246 - 100
    // = 146.
    QTest::newRow("top stops at 100")
        << ResizeEdge::Top << QPoint(0, 200) << QRect(100, 146, 252, 100);
    QTest::newRow("top left") << ResizeEdge::TopLeft << QPoint(90, 80) << QRect(90, 80, 262, 166);
    // Corners apply both rules at once: with the cursor past both minimums, the window shrinks to
    // 200 x 100 anchored at the opposite corner (352, 246).
    QTest::newRow("top left at minimum")
        << ResizeEdge::TopLeft << QPoint(400, 400) << QRect(152, 146, 200, 100);
    QTest::newRow("top right") << ResizeEdge::TopRight << QPoint(380, 90)
                               << QRect(100, 90, 280, 156);
    QTest::newRow("top right at minimum")
        << ResizeEdge::TopRight << QPoint(110, 400) << QRect(100, 146, 200, 100);
    QTest::newRow("bottom left") << ResizeEdge::BottomLeft << QPoint(80, 260)
                                 << QRect(80, 100, 272, 160);
    QTest::newRow("bottom left at minimum")
        << ResizeEdge::BottomLeft << QPoint(500, 0) << QRect(152, 100, 200, 100);
    QTest::newRow("bottom right") << ResizeEdge::BottomRight << QPoint(420, 280)
                                  << QRect(100, 100, 320, 180);
    QTest::newRow("bottom right at minimum")
        << ResizeEdge::BottomRight << QPoint(0, 0) << QRect(100, 100, 200, 100);
}

void TestDesktopNotes::resizeRules() {
    QFETCH(ResizeEdge, edge);
    QFETCH(QPoint, cursor);
    QFETCH(QRect, expected);
    QCOMPARE(NoteGeometry::Resize(edge, QRect(100, 100, 252, 146), cursor), expected);
}

void TestDesktopNotes::resizeThroughHandle() {
    FakeHost host;
    TFormDesktopNote note(host, QStringLiteral("{A}"), 1, false);
    note.move(100, 100);
    note.show();
    // The handles carry matching cursor shapes: horizontal for the left edge and diagonal for the
    // top-left corner.
    QWidget* left = note.resizeHandle(ResizeEdge::Left);
    QVERIFY(left);
    QCOMPARE(left->cursor().shape(), Qt::SizeHorCursor);
    QCOMPARE(note.resizeHandle(ResizeEdge::TopLeft)->cursor().shape(), Qt::SizeFDiagCursor);

    const QPoint start = left->mapToGlobal(QPoint(1, 10));
    sendMouse(left, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(note.isResizing());
    const int right = note.geometry().right();
    // Moving to 150 right of the left side would leave a width of 102, so the minimum of 200 holds
    // and the right edge stays put.
    sendMouse(left, QEvent::MouseMove, QPoint(note.x() + 150, start.y()), Qt::NoButton,
              Qt::LeftButton);
    QCOMPARE(note.width(), 200);
    QCOMPARE(note.geometry().right(), right);
    // Sizes reach the host only on release, once per drag.
    QVERIFY(host.sizes.isEmpty());
    sendMouse(left, QEvent::MouseButtonRelease, QPoint(note.x() + 150, start.y()), Qt::LeftButton,
              Qt::NoButton);
    QVERIFY(!note.isResizing());
    QCOMPARE(host.sizes, QList<QSize>{QSize(200, 146)});

    // the picture designs have no handles and a fixed size
    TFormDesktopNote fixed(host, QStringLiteral("{B}"), 4, false);
    QVERIFY(!fixed.resizeHandle(ResizeEdge::Right));
    QCOMPARE(fixed.size(), QSize(255, 155));
}

void TestDesktopNotes::snapToEdges_data() {
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QPoint>("expected");
    const QSize s(252, 146);
    // A side within 10 pixels of the area's edge snaps onto it: 10 snaps and 11 does not, and gaps
    // of 7 on the right, 9 at the bottom and 6 past the left all snap.
    QTest::newRow("near left and top") << QRect(QPoint(8, 10), s) << QPoint(0, 0);
    QTest::newRow("too far") << QRect(QPoint(11, 11), s) << QPoint(11, 11);
    QTest::newRow("near right") << QRect(QPoint(1024 - 252 - 7, 300), s) << QPoint(1024 - 252, 300);
    QTest::newRow("near bottom") << QRect(QPoint(300, 768 - 146 + 9), s) << QPoint(300, 768 - 146);
    QTest::newRow("past the left edge") << QRect(QPoint(-6, 300), s) << QPoint(0, 300);
}

void TestDesktopNotes::snapToEdges() {
    QFETCH(QRect, window);
    QFETCH(QPoint, expected);
    QCOMPARE(NoteGeometry::SnapToEdges(window, QRect(0, 0, 1024, 768)), expected);
}

void TestDesktopNotes::pullOntoScreens_data() {
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QPoint>("expected");
    const QSize s(252, 146);
    // a full-HD screen and a smaller one to its right
    const QList<QRect> two = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    const QList<QRect> one = {two.first()};
    QTest::newRow("on the first screen") << QRect(QPoint(100, 100), s) << two << QPoint(100, 100);
    // Left alone while part of it is still on a screen.
    QTest::newRow("half off stays") << QRect(QPoint(-100, 100), s) << two << QPoint(-100, 100);
    QTest::newRow("on the second screen")
        << QRect(QPoint(2500, 300), s) << two << QPoint(2500, 300);
    // With the second screen gone, x 2500 is pulled back to 1920 - 252 = 1668, the right edge of
    // the only screen.
    QTest::newRow("second screen removed")
        << QRect(QPoint(2500, 300), s) << one << QPoint(1920 - 252, 300);
    QTest::newRow("far left") << QRect(QPoint(-3000, 500), s) << two << QPoint(0, 500);
    // Pulled up to the second screen's bottom, 1024 - 146 = 878, keeping its x.
    QTest::newRow("below the second")
        << QRect(QPoint(2900, 5000), s) << two << QPoint(2900, 1024 - 146);
}

void TestDesktopNotes::pullOntoScreens() {
    QFETCH(QRect, window);
    QFETCH(QList<QRect>, screens);
    QFETCH(QPoint, expected);
    QCOMPARE(NoteGeometry::PullOntoScreens(window, screens), expected);
}

void TestDesktopNotes::designsShowTheirDate_data() {
    QTest::addColumn<int>("design");
    QTest::addColumn<QString>("date");
    // The same stored date shows with a weekday for design 1, without one for design 3, and not at
    // all for the others.
    QTest::newRow("1") << 1 << QStringLiteral("Samstag, 14. März 2026");
    QTest::newRow("2 computes none") << 2 << QString();
    QTest::newRow("3") << 3 << QStringLiteral("14. März 2026");
    for (int d = 4; d <= 7; ++d)
        QTest::addRow("%d", d) << d << QString();
}

void TestDesktopNotes::designsShowTheirDate() {
    QFETCH(int, design);
    QFETCH(QString, date);
    FakeHost host;
    TFormDesktopNote note(host, QStringLiteral("{A}"), design, false);
    note.show();
    QCOMPARE(note.shownDate(), date);
    QCOMPARE(note.titleText(), QStringLiteral("Einkauf"));
    QCOMPARE(note.descriptionText(), QStringLiteral("Äpfel\nBrot"));
    // Showing the note reports it to the host once, and the platform stub records whether the
    // window was kept off the taskbar.
    QCOMPARE(host.shown, 1);
    auto* desktop = dynamic_cast<StubDesktopWindow*>(&DesktopWindow::instance());
    QVERIFY(desktop && desktop->isHiddenFromTaskbar(&note));
}

void TestDesktopNotes::designSizesAndOpacity() {
    FakeHost host;
    // Opacity is given as 8-bit levels over 255: designs 1 to 4 are opaque, and 5 to 7 are
    // slightly see-through.
    const QList<qreal> opacity = {1, 1, 1, 1, 220 / 255.0, 200 / 255.0, 240 / 255.0};
    for (int d = 1; d <= 7; ++d) {
        TFormDesktopNote note(host, QString(), d, true);
        QCOMPARE(note.size(), d <= 2 ? QSize(252, 146) : QSize(255, 155));
        QCOMPARE(note.windowOpacity(), opacity[d - 1]);
        QVERIFY(note.windowFlags() & Qt::Tool);
        QVERIFY(note.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(note.windowFlags() & Qt::WindowStaysOnTopHint);
    }
    // With false as the last argument the note does not stay on top; every design above, built
    // with true, does.
    TFormDesktopNote plain(host, QString(), 2, false);
    QVERIFY(!(plain.windowFlags() & Qt::WindowStaysOnTopHint));
}

void TestDesktopNotes::missingNoteShowsPlaceholders() {
    FakeHost host;
    // With no content for the id, the host is not told the note was shown, and the title reads
    // Titel.
    host.content.reset();
    TFormDesktopNote note(host, QStringLiteral("{GONE}"), 1, false);
    note.show();
    QCOMPARE(host.shown, 0);
    QCOMPARE(note.titleText(), QStringLiteral("Titel"));
}

void TestDesktopNotes::rightClickOnDragAreaSavesWithoutMoving() {
    FakeHost host;
    TFormDesktopNote note(host, QStringLiteral("{A}"), 1, false);
    note.move(300, 200);
    note.show();
    QWidget* area = note.dragArea();
    const QPoint at = area->mapToGlobal(QPoint(20, 5));
    // A right-button drag on the drag area leaves the window in place, yet the host still gets one
    // move report with the unchanged position.
    sendMouse(area, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    sendMouse(area, QEvent::MouseMove, at + QPoint(40, 40), Qt::NoButton, Qt::RightButton);
    sendMouse(area, QEvent::MouseButtonRelease, at + QPoint(40, 40), Qt::RightButton, Qt::NoButton);
    QCOMPARE(note.pos(), QPoint(300, 200));
    QCOMPARE(host.moves, QList<QPoint>{QPoint(300, 200)});
}

void TestDesktopNotes::leftDragMovesAndSaves() {
    FakeHost host;
    TFormDesktopNote note(host, QStringLiteral("{A}"), 5, false);
    note.move(300, 200);
    note.show();
    const QPoint at = note.mapToGlobal(QPoint(120, 60));
    sendMouse(&note, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    sendMouse(&note, QEvent::MouseMove, at + QPoint(50, 30), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(note.pos(), QPoint(350, 230));
    // near the left edge of the screen it snaps
    sendMouse(&note, QEvent::MouseMove, at + QPoint(-294, 30), Qt::NoButton, Qt::LeftButton);
    // The raw x would be 300 - 294 = 6, within the snap distance, so the window lands on the
    // screen's available left edge.
    QCOMPARE(note.pos(), QPoint(note.screen()->availableGeometry().x(), 230));
    sendMouse(&note, QEvent::MouseButtonRelease, at + QPoint(-294, 30), Qt::LeftButton,
              Qt::NoButton);
    // Only the release reports a move, once, with the final snapped position.
    QCOMPARE(host.moves.size(), 1);
    QCOMPARE(host.moves.first(), note.pos());
}

void TestDesktopNotes::linksReachTheHost() {
    FakeHost host;
    // Designs 1, 2 and 6 each carry edit and delete links; each click passes the note's id to the
    // host, and no move is reported.
    for (int d : {1, 2, 6}) {
        TFormDesktopNote note(host, QStringLiteral("{L}"), d, false);
        note.show();
        QCOMPARE(note.editLink()->text(), QStringLiteral("Notiz ändern"));
        QCOMPARE(note.deleteLink()->text(), QStringLiteral("Notiz löschen"));
        QTest::mouseClick(note.editLink(), Qt::LeftButton);
        QTest::mouseClick(note.deleteLink(), Qt::LeftButton);
    }
    QCOMPARE(host.edits.size(), 3);
    QCOMPARE(host.deletes.size(), 3);
    QVERIFY(host.moves.isEmpty());
}

void TestDesktopNotes::artworkKeepsKeyColourOutside() {
    for (int d = 1; d <= 7; ++d) {
        // Designs 3 to 7 draw their background picture from NoteArtwork, while 1 and 2 are checked
        // through their preview.
        const QImage picture = d >= 3 ? NoteArtwork::background(d) : TFormDesktopNote::preview(d);
        QCOMPARE(picture.size(), QSize(255, 155));
        // The alpha byte is forced to full before comparing, so the corner matches the key colour
        // whatever alpha the image stores.
        QCOMPARE(picture.pixel(0, 0) | 0xff000000, NoteArtwork::kKeyColour);
        QVERIFY(picture.pixel(127, 90) != NoteArtwork::kKeyColour);
        if (d >= 3) {
            // The mask made from the picture keeps the middle point and drops the key-coloured
            // corner.
            const QRegion visible(NoteArtwork::mask(picture));
            QVERIFY(visible.contains(QPoint(127, 90)));
            QVERIFY(!visible.contains(QPoint(0, 0)));
        }
        const QImage preview = TFormDesktopNote::preview(d);
        // Previews are 255 x 155 for every design, even designs 1 and 2, whose windows are 252 x
        // 146.
        QCOMPARE(preview.size(), QSize(255, 155));
    }
}

QTEST_MAIN(TestDesktopNotes)
// Some window managers send a close request to a frameless window on a plain
// click; the note has no close command and must stay on the desktop. The
// program's own close at its end must go through, or the program cannot end.
void TestDesktopNotes::closeRequestKeepsTheNote_data() {
    QTest::addColumn<int>("design");
    for (int design = 1; design <= 7; ++design)
        QTest::addRow("design %d", design) << design;
}

void TestDesktopNotes::closeRequestKeepsTheNote() {
    QFETCH(int, design);
    FakeHost host;
    TFormDesktopNote note(host, QStringLiteral("{A}"), design, true);
    note.show();
    QCloseEvent request;
    QSpontaneKeyEvent::setSpontaneous(&request);
    // A spontaneous close event stands for a request from the window system;
    // QCoreApplication::sendEvent clears that mark, so notify is called directly.
    QCoreApplication::instance()->notify(&note, &request);  // keeps it spontaneous
    // The request is ignored: the note stays visible and nothing is deleted.
    QVERIFY(!request.isAccepted());
    QVERIFY(note.isVisible());
    QVERIFY(host.deletes.isEmpty());
    // close() returns true, so a close that is not spontaneous still goes through.
    QVERIFY(note.close());  // the program's own close
}

#include "tst_DesktopNotes.moc"
