// The calendar view widget: the six view commands with their layouts,
// selections and stored codes, selecting with mouse and keys, where events
// are laid out, dragging and its veto, and the painting of day cells.
#include <QSignalSpy>
#include <QTest>

#include "ViewInput.h"
#include "calendar/EventStore.h"
#include "calendar/ui/CalendarArtwork.h"
#include "calendar/ui/CalendarView.h"
#include "calendar/ui/EventTexts.h"

using namespace mw;
using namespace mw::test;

namespace {

// Exercises CalendarView against an EventStore, with both recreated for each test in init. Each
// test starts with today fixed at Wednesday 11 March 2026, a 1000 by 700 size and the year layout
// (code 0). Tests post events to the store and switch layouts with restoreViewMode or the view
// commands. They then drive the view with synthetic mouse and key events from ViewInput and read
// back selections, laid-out items, cell rectangles, scroll offsets, cursor shapes and emitted
// signals. Painting is checked on rendered images at computed pixels. The free text helpers
// EventDisplayText, EventHintText and EventPictureIndex are checked without a view.
const QDate kToday(2026, 3, 11);  // a Wednesday

// Midnight by default, which is how whole-day selections and all-day events are written throughout
// these tests.
QDateTime At(const QDate& d, int h = 0, int m = 0) {
    return QDateTime(d, QTime(h, m));
}

// Caption doubles as the message, so hint texts are never empty. The label colour is fixed, so
// painted colours are the same in every test.
CalendarEvent Appointment(const QDateTime& s, const QDateTime& f, const QString& caption,
                          bool allDay = false) {
    CalendarEvent e;
    e.Caption = caption;
    e.Message = caption;
    e.Start = s;
    e.Finish = f;
    e.AllDayEvent = allDay;
    e.LabelColor = MakeRgb(217, 255, 217);
    return e;
}

// The kinds of events the drag tests try: appointments (plain, or with a
// symbol from 100 on) may be dragged, the others not.
void DragKinds() {
    // The values match the veto set in postUnderVeto: 0 and 105 (100 or more) pass; 1, 2, 3 and 99
    // are refused.
    QTest::addColumn<int>("taskIndex");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("appointment") << 0 << true;
    QTest::newRow("appointment with symbol") << 105 << true;
    QTest::newRow("legal holiday") << 1 << false;
    QTest::newRow("special day") << 2 << false;
    QTest::newRow("birthday") << 3 << false;
    QTest::newRow("kind 99") << 99 << false;
}

// Tuesday 10 March, the day before kToday, so it lies both in the year of the year layout and in
// the week of 9 March.
const QDate kDragDay(2026, 3, 10);

}  // namespace

class tst_CalendarView : public QObject {
    Q_OBJECT

    std::unique_ptr<EventStore> store;
    // Built on *store, so cleanup resets it before the store; the store must outlive the view.
    std::unique_ptr<CalendarView> view;

    // A whole-day event of the kind on the drag day, with the veto the
    // calendar page sets: only appointments may be dragged.
    QString postUnderVeto(int taskIndex) {
        // The predicate returns true for kinds that may be dragged: 0, or 100 and above. For
        // example, 105 passes and 99 does not.
        view->setDragVeto(
            [](const CalendarEvent& e) { return e.TaskIndex == 0 || e.TaskIndex >= 100; });
        CalendarEvent e = Appointment(At(kDragDay), At(kDragDay), "x", true);
        e.TaskIndex = taskIndex;
        // The uid the store returns is used afterwards to look the event up again and check its
        // stored start.
        return store->post(e);
    }

  private slots:
    // A fresh store and view for each test keep events and selections from leaking between tests.
    void init() {
        store = std::make_unique<EventStore>();
        view = std::make_unique<CalendarView>(*store);
        // Today is injected, so the stored-code rows and every kToday-based layout do not depend
        // on the real date.
        view->setToday([] { return kToday; });
        view->resize(1000, 700);
        view->restoreViewMode(0, kToday);
    }
    void cleanup() {
        view.reset();
        store.reset();
    }

    // first and count are days for day layouts and months for year layouts. An invalid selFirst
    // means the timed selection must stay exactly as set. selLast is the last selected day, so the
    // expected finish is midnight after it. code is what viewModeCode must report after the
    // command.
    void viewCommands_data() {
        QTest::addColumn<QDateTime>("selStart");
        QTest::addColumn<QDateTime>("selFinish");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("year");
        QTest::addColumn<QDate>("first");  // first day or first month
        QTest::addColumn<int>("count");    // days or months
        QTest::addColumn<QDate>("selFirst");
        QTest::addColumn<QDate>("selLast");
        QTest::addColumn<int>("code");

        const QDate d(2026, 5, 20);  // Wednesday
        QTest::newRow("day of a timed selection")
            << At(d, 9) << At(d, 10, 30) << "Tag" << false << d << 1 << QDate() << QDate() << 1;
        QTest::newRow("day layout of three selected days")
            << At(d) << At(d.addDays(3)) << "Tag" << false << d << 3 << d << d.addDays(2) << 3;
        // Wednesday 20 May widens to Monday 18 May through Sunday 24 May, so the finish is 25 May
        // at 00:00.
        QTest::newRow("week from Monday")
            << At(d, 9) << At(d, 10) << "Woche" << false << QDate(2026, 5, 18) << 7
            << QDate(2026, 5, 18) << QDate(2026, 5, 24) << 2;
        // 1 January 2027 is a Friday, so its week starts on Monday 28 December 2026 and ends on
        // Sunday 3 January.
        QTest::newRow("week across the year end")
            << At(QDate(2027, 1, 1)) << At(QDate(2027, 1, 2)) << "Woche" << false
            << QDate(2026, 12, 28) << 7 << QDate(2026, 12, 28) << QDate(2027, 1, 3) << 2;
        // 2028 is a leap year, so the month of 10 February has 29 days and the selection ends on 1
        // March at 00:00.
        QTest::newRow("month of the selection start")
            << At(QDate(2028, 2, 10)) << At(QDate(2028, 2, 11)) << "Monat" << false
            << QDate(2028, 2, 1) << 29 << QDate(2028, 2, 1) << QDate(2028, 2, 29) << 3;
        // May lies in the quarter starting in April; the year layouts shrink the selection to the
        // whole day d.
        QTest::newRow("quarter") << At(d) << At(d.addDays(1)) << "Quartal" << true
                                 << QDate(2026, 4, 1) << 3 << d << d << 5;
        QTest::newRow("half year") << At(d) << At(d.addDays(1)) << "Halbjahr" << true
                                   << QDate(2026, 1, 1) << 6 << d << d << 4;
        // September lies in the second half, which starts on 1 July.
        QTest::newRow("second half year")
            << At(QDate(2026, 9, 3)) << At(QDate(2026, 9, 4)) << "Halbjahr" << true
            << QDate(2026, 7, 1) << 6 << QDate(2026, 9, 3) << QDate(2026, 9, 3) << 4;
        QTest::newRow("year") << At(d) << At(d.addDays(1)) << "Jahr" << true << QDate(2026, 1, 1)
                              << 12 << d << d << 0;
    }
    void viewCommands() {
        QFETCH(QDateTime, selStart);
        QFETCH(QDateTime, selFinish);
        QFETCH(QString, command);
        QFETCH(bool, year);
        QFETCH(QDate, first);
        QFETCH(int, count);
        QFETCH(QDate, selFirst);
        QFETCH(QDate, selLast);
        QFETCH(int, code);

        // Only a day layout keeps times in a selection; from the year layout the selection would
        // already be widened to whole days (see yearSelectionIsWholeDaysUpTo366).
        view->showDays(selStart.date(), 1);  // a day layout first: times may be selected
        view->setSelection(selStart, selFinish);
        // The spy is made after the selection is set, so it counts only the command's own layout
        // changes.
        QSignalSpy layoutSpy(view.get(), &CalendarView::layoutChanged);
        if (command == "Tag") {
            view->Tagesansicht();
        } else if (command == "Woche") {
            view->Wochenansicht();
        } else if (command == "Monat") {
            view->Monatsansicht();
        } else if (command == "Quartal") {
            view->Quartalsansicht();
        } else if (command == "Halbjahr") {
            view->Halbjahresansicht();
        } else {
            view->Jahresansicht();
        }
        QVERIFY(layoutSpy.count() >= 1);
        QCOMPARE(view->isYearLayout(), year);
        // The navigator is shown in every day layout and hidden in every year layout.
        QCOMPARE(view->navigatorVisible(), !year);
        if (year) {
            QCOMPARE(view->firstMonth(), first);
            QCOMPARE(view->yearMonths(), count);
        } else {
            QCOMPARE(view->firstDay(), first);
            QCOMPARE(view->dayCount(), count);
        }
        if (selFirst.isValid()) {
            QCOMPARE(view->selectionStart(), At(selFirst));
            QCOMPARE(view->selectionFinish(), At(selLast.addDays(1)));
        } else {
            QCOMPARE(view->selectionStart(), selStart);
            QCOMPARE(view->selectionFinish(), selFinish);
        }
        QCOMPARE(view->viewModeCode(), code);
    }

    // Each stored code is restored around kToday. For example, code 2 gives the week from Monday 9
    // March, code 3 gives March with 31 days, and code 5 gives the first quarter of three months
    // from 1 January.
    void storedCodeRestores_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("year");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<int>("count");
        QTest::newRow("0 year") << 0 << true << QDate(2026, 1, 1) << 12;
        QTest::newRow("1 today") << 1 << false << kToday << 1;
        QTest::newRow("2 this week") << 2 << false << QDate(2026, 3, 9) << 7;
        QTest::newRow("3 this month") << 3 << false << QDate(2026, 3, 1) << 31;
        QTest::newRow("4 half year") << 4 << true << QDate(2026, 1, 1) << 6;
        QTest::newRow("5 quarter") << 5 << true << QDate(2026, 1, 1) << 3;
    }
    void storedCodeRestores() {
        QFETCH(int, code);
        QFETCH(bool, year);
        QFETCH(QDate, first);
        QFETCH(int, count);
        view->restoreViewMode(code, kToday);
        QCOMPARE(view->isYearLayout(), year);
        QCOMPARE(year ? view->firstMonth() : view->firstDay(), first);
        QCOMPARE(year ? view->yearMonths() : view->dayCount(), count);
        QCOMPARE(view->viewModeCode(), code);
        // Whatever the layout, the restored selection must contain today: it starts on or before
        // it and ends after it.
        QVERIFY(view->selectionStart().date() <= kToday);
        QVERIFY(view->selectionFinish().date() > kToday);
    }

    void mouseSelectsSlotsAndDays() {
        view->restoreViewMode(2, kToday);  // week of 9 March
        const QDate tue(2026, 3, 10);
        // With half-hour slots, as the 48 slots of a day show, slot 16 is 08:00; this brings the
        // morning rows into sight.
        view->scrollToSlot(16);
        const QPoint from = view->slotRect(At(tue, 9)).center();
        const QPoint to = view->slotRect(At(tue, 10)).center();
        // Dragging from the 09:00 row to the 10:00 row selects up to the foot of the 10:00 slot,
        // 10:30.
        Drag(view.get(), from, to);
        QCOMPARE(view->selectionStart(), At(tue, 9));
        QCOMPARE(view->selectionFinish(), At(tue, 10, 30));

        // Shift-click extends from the anchor to another day's slot.
        SendMouse(view.get(), QEvent::MouseButtonPress,
                  view->slotRect(At(tue.addDays(1), 8)).center(), Qt::LeftButton, Qt::LeftButton,
                  Qt::ShiftModifier);
        SendMouse(view.get(), QEvent::MouseButtonRelease,
                  view->slotRect(At(tue.addDays(1), 8)).center(), Qt::LeftButton, Qt::NoButton,
                  Qt::ShiftModifier);
        // The anchor 09:00 stays; the finish becomes the foot of Wednesday's 08:00 slot, so the
        // selection spans two days.
        QCOMPARE(view->selectionStart(), At(tue, 9));
        QCOMPARE(view->selectionFinish(), At(tue.addDays(1), 8, 30));

        // The all-day area selects whole days.
        Drag(view.get(), view->dayCellRect(tue).center(),
             view->dayCellRect(tue.addDays(2)).center());
        QCOMPARE(view->selectionStart(), At(tue));
        QCOMPARE(view->selectionFinish(), At(tue.addDays(3)));
    }

    void keysMoveAndExtend() {
        view->restoreViewMode(0, kToday);
        view->selectDays(kToday, kToday);
        // In the year layout Right moves the one-day selection one day, to 12 March.
        QTest::keyClick(view.get(), Qt::Key_Right);
        QCOMPARE(view->selectionStart(), At(kToday.addDays(1)));
        QTest::keyClick(view.get(), Qt::Key_Right, Qt::ShiftModifier);
        // Shift+Right extends the last day to 13 March. Shift+Down then moves it one month on to
        // 13 April, so the finish is 14 April at 00:00.
        QTest::keyClick(view.get(), Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(view->selectionStart(), At(kToday.addDays(1)));
        QCOMPARE(view->selectionFinish(), At(kToday.addDays(2).addMonths(1).addDays(1)));

        view->restoreViewMode(1, kToday);
        view->setSelection(At(kToday, 9), At(kToday, 9, 30));
        // In the day layout each Shift+Down adds one half-hour slot: 09:00 to 09:30 grows to 09:00
        // to 10:30 after two presses.
        QTest::keyClick(view.get(), Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(view.get(), Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(view->selectionStart(), At(kToday, 9));
        QCOMPARE(view->selectionFinish(), At(kToday, 10, 30));
        // Moving past the last shown day moves the day layout along.
        QTest::keyClick(view.get(), Qt::Key_Right);
        QCOMPARE(view->firstDay(), kToday.addDays(1));
        QCOMPARE(view->selectionStart().date(), kToday.addDays(1));
    }

    void yearSelectionIsWholeDaysUpTo366() {
        view->restoreViewMode(0, kToday);
        // In the year layout the start is cut to midnight and the length is capped at 366 days.
        // The finish becomes 2 January 2027 instead of 1 June 2027.
        view->setSelection(At(QDate(2026, 1, 1), 9), At(QDate(2027, 6, 1)));
        QCOMPARE(view->selectionStart(), At(QDate(2026, 1, 1)));
        QCOMPARE(view->selectionStart().daysTo(view->selectionFinish()), 366);
        Drag(view.get(), view->dayCellRect(QDate(2026, 2, 3)).center(),
             view->dayCellRect(QDate(2026, 2, 5)).center());
        QCOMPARE(view->selectionStart(), At(QDate(2026, 2, 3)));
        QCOMPARE(view->selectionFinish(), At(QDate(2026, 2, 6)));
    }

    // A right click outside the selection selects the clicked day and emits contextMenuRequested
    // once.
    void rightClickSelectsAndAsksForTheMenu() {
        view->restoreViewMode(0, kToday);
        QSignalSpy menu(view.get(), &CalendarView::contextMenuRequested);
        const QPoint p = view->dayCellRect(QDate(2026, 7, 14)).center();
        SendMouse(view.get(), QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton);
        QCOMPARE(menu.count(), 1);
        QCOMPARE(view->selectionStart(), At(QDate(2026, 7, 14)));
        // Inside a selection a right click keeps it.
        view->selectDays(QDate(2026, 7, 13), QDate(2026, 7, 17));
        SendMouse(view.get(), QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton);
        QCOMPARE(view->selectionStart(), At(QDate(2026, 7, 13)));
        QCOMPARE(view->selectionFinish(), At(QDate(2026, 7, 18)));
    }

    // A (09:00 to 11:00) and B (10:00 to 12:00) overlap, so they share the day column side by
    // side, with B to the right. C overlaps nothing and gets the full width. "Reise" is all-day
    // and appears as one bar in the all-day area.
    void overlappingAppointmentsSideBySide() {
        const QDate d(2026, 3, 10);
        store->post(Appointment(At(d, 9), At(d, 11), "A"));
        store->post(Appointment(At(d, 10), At(d, 12), "B"));
        store->post(Appointment(At(d, 14), At(d, 15), "C"));
        store->post(Appointment(At(d), At(d.addDays(2)), "Reise", true));
        view->restoreViewMode(2, kToday);
        view->scrollToSlot(16);
        QRect a, b, c;
        int allDay = 0;
        for (const auto& item : view->items()) {
            const CalendarEvent* e = store->find(item.occurrence.uid);
            if (e->Caption == "A")
                a = item.rect;
            if (e->Caption == "B")
                b = item.rect;
            if (e->Caption == "C")
                c = item.rect;
            if (e->Caption == "Reise") {
                QVERIFY(item.allDayArea);
                ++allDay;
                QCOMPARE(item.rect.height(), CalendarView::kBarHeight);
                // Two days wide.
                QVERIFY(item.rect.width() > view->dayCellRect(d).width());
            }
        }
        QCOMPARE(allDay, 1);
        QVERIFY(!a.intersects(b));
        // An item's top sits one pixel below the top of its start slot.
        QCOMPARE(a.top(), view->slotRect(At(d, 9)).top() + 1);
        QVERIFY(b.left() > a.left());
        QVERIFY(c.width() > a.width());  // alone: the whole column
        // store->at(0) is A, the first event posted.
        QCOMPARE(view->eventAt(a.center())->uid, store->at(0).uid);
    }

    // The year layout lays out only all-day events, so the timed event on the same day gets no
    // item.
    void yearLayoutShowsAllDayEventsOnly() {
        const QDate d(2026, 3, 10);
        store->post(Appointment(At(d, 9), At(d, 11), "timed"));
        store->post(Appointment(At(d), At(d.addDays(1)), "ganztags", true));
        view->restoreViewMode(0, kToday);
        const auto items = view->items();
        QCOMPARE(items.size(), std::size_t(1));
        QCOMPARE(store->find(items[0].occurrence.uid)->Caption, QStringLiteral("ganztags"));
        QVERIFY(view->dayCellRect(d).contains(items[0].rect.center()));
    }

    void dragMovesAppointmentsAndTheVetoRefuses_data() { DragKinds(); }
    // Only the veto decides: allowed kinds move two days on and emit eventDragged once, while
    // refused kinds stay on kDragDay without the signal.
    void dragMovesAppointmentsAndTheVetoRefuses() {
        QFETCH(int, taskIndex);
        QFETCH(bool, allowed);
        const QDate d = kDragDay;
        const QString uid = postUnderVeto(taskIndex);
        view->restoreViewMode(0, kToday);
        QSignalSpy dragged(view.get(), &CalendarView::eventDragged);
        const auto items = view->items();
        QCOMPARE(items.size(), std::size_t(1));
        // The press is a quarter of the bar's width left of its centre.
        const QPoint from = items[0].rect.center() - QPoint(items[0].rect.width() / 4, 0);
        // The drop is the press point shifted by the distance of two day columns, so an allowed
        // drag lands on 12 March.
        const QPoint to =
            from + QPoint(view->dayCellRect(d.addDays(2)).left() - view->dayCellRect(d).left(), 0);
        Drag(view.get(), from, to);
        QCOMPARE(dragged.count(), allowed ? 1 : 0);
        QCOMPARE(store->find(uid)->Start.date(), allowed ? d.addDays(2) : d);
    }

    // While the button is held the event shows where it lands and the
    // pointer tells move/resize; a refused kind shows the refusal instead and
    // stays put. Letting go restores the pointer.
    void dragShowsWhereTheEventLands_data() { DragKinds(); }
    // In the week layout the event's item follows the pointer while the button is held. The store
    // changes only on release.
    void dragShowsWhereTheEventLands() {
        QFETCH(int, taskIndex);
        QFETCH(bool, allowed);
        const QDate d = kDragDay;
        const QString uid = postUnderVeto(taskIndex);
        view->restoreViewMode(2, kToday);
        const QRect before = view->items().at(0).rect;
        const QPoint from = before.center();
        const int step = view->dayCellRect(d.addDays(2)).left() - view->dayCellRect(d).left();
        SendMouse(view.get(), QEvent::MouseButtonPress, from);
        // A half step first, then the full step, so the move is seen as a drag before the pointer
        // reaches the target column.
        SendMouse(view.get(), QEvent::MouseMove, from + QPoint(step / 2, 0), Qt::NoButton);
        SendMouse(view.get(), QEvent::MouseMove, from + QPoint(step, 0), Qt::NoButton);
        QCOMPARE(view->cursor().shape(), allowed ? Qt::SizeAllCursor : Qt::ForbiddenCursor);
        // Nothing is stored before the button is let go.
        QCOMPARE(store->find(uid)->Start, At(d));
        const QRect during = view->items().at(0).rect;
        // An allowed item moves by exactly the two-column step; a refused one keeps its rectangle.
        QCOMPARE(during, allowed ? before.translated(step, 0) : before);
        // Back at its own day the event is back at its place.
        SendMouse(view.get(), QEvent::MouseMove, from, Qt::NoButton);
        QCOMPARE(view->items().at(0).rect, before);
        SendMouse(view.get(), QEvent::MouseMove, from + QPoint(step, 0), Qt::NoButton);
        SendMouse(view.get(), QEvent::MouseButtonRelease, from + QPoint(step, 0), Qt::LeftButton,
                  Qt::NoButton);
        QCOMPARE(view->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(store->find(uid)->Start, allowed ? At(d.addDays(2)) : At(d));
        // After release the laid-out item matches the preview, whether moved or not.
        QCOMPARE(view->items().at(0).rect, during);
    }

    // Escape puts the item back and restores the arrow cursor. The release that follows emits no
    // eventDragged and leaves the stored start unchanged.
    void escapeDropsTheDrag() {
        const QDate d(2026, 3, 10);
        const QString uid = store->post(Appointment(At(d), At(d), "x", true));
        view->restoreViewMode(2, kToday);
        const QRect before = view->items().at(0).rect;
        const int step = view->dayCellRect(d.addDays(1)).left() - view->dayCellRect(d).left();
        QSignalSpy dragged(view.get(), &CalendarView::eventDragged);
        SendMouse(view.get(), QEvent::MouseButtonPress, before.center());
        SendMouse(view.get(), QEvent::MouseMove, before.center() + QPoint(step, 0), Qt::NoButton);
        QCOMPARE(view->items().at(0).rect, before.translated(step, 0));
        // Escape comes mid-drag, with the item already shown one column to the right.
        QTest::keyClick(view.get(), Qt::Key_Escape);
        QCOMPARE(view->items().at(0).rect, before);
        QCOMPARE(view->cursor().shape(), Qt::ArrowCursor);
        SendMouse(view.get(), QEvent::MouseButtonRelease, before.center() + QPoint(step, 0),
                  Qt::LeftButton, Qt::NoButton);
        QCOMPARE(dragged.count(), 0);
        QCOMPARE(store->find(uid)->Start, At(d));
    }

    // The year planner's rows and the day layout's time slots share one
    // scroll bar: going from a scrolled year to the week keeps the week's
    // first slot.
    void layoutsKeepTheirOwnScrolling() {
        // The small size makes both the year rows and the week's time slots need vertical
        // scrolling.
        view->resize(530, 350);
        view->restoreViewMode(2, kToday);
        view->scrollToSlot(16);
        view->restoreViewMode(0, kToday);
        view->selectDays(QDate(2026, 11, 30), QDate(2026, 11, 30));
        // From 30 November, Down moves to 30 December and scrolls the year rows down.
        QTest::keyClick(view.get(), Qt::Key_Down);
        QVERIFY(view->verticalOffset() > 0);
        view->Wochenansicht();
        // The week comes back at its own slot 16 with the shared offset at 0, so the year's scroll
        // position does not carry over.
        QCOMPARE(view->firstVisibleSlot(), 16);
        QCOMPARE(view->verticalOffset(), 0);
        view->Jahresansicht();
        QCOMPARE(view->firstMonth(), QDate(2026, 1, 1));
    }

    // 29 March 2026 has no 02:00 to 03:00 (the tests run in Europe/Berlin):
    // the slots still go by the clock for picking and for laying out.
    void slotsFollowTheClockOnTheDaylightSavingDay() {
        // The test is pinned to a day-layout row, 10:00, well after the skipped hour.
        const QDate d(2026, 3, 29);
        view->restoreViewMode(1, d);
        view->scrollToSlot(16);
        const QRect ten = view->slotRect(At(d, 10));
        // cellAt maps the 10:00 row back to 10:00 exactly, the time on the clock.
        QCOMPARE(view->cellAt(ten.center()), std::optional<QDateTime>(At(d, 10)));
        store->post(Appointment(At(d, 10), At(d, 11), "Brunch"));
        const auto items = view->items();
        QCOMPARE(items.size(), std::size_t(1));
        // The one-hour appointment covers the 10:00 and 10:30 rows, measured by clock rows and not
        // by elapsed seconds from midnight.
        QCOMPARE(items[0].rect.top(), ten.top() + 1);
        QCOMPARE(items[0].rect.bottom(), view->slotRect(At(d, 10, 30)).bottom());
    }

    // The keys count the slots by the clock as the rows show them: on 25
    // October 02:00 to 03:00 comes once, on 29 March it is passed over; the
    // selection ends at the foot of its row.
    void keysFollowTheClockOnTheDaysTheClocksChange_data() {
        // The last entry of starts is the final finish and is taken off before the presses.
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("starts");  // after each press, then the last end
        const QDate back(2026, 10, 25);
        const QDate forward(2026, 3, 29);
        // From 01:30, Down goes through 02:00, 02:30, 03:00 and 03:30 once each; the one-slot
        // selection then ends at 04:00.
        QTest::newRow("put back, down") << At(back, 1, 30) << int(Qt::Key_Down)
                                        << QStringList{"02:00", "02:30", "03:00", "03:30", "04:00"};
        QTest::newRow("put back, up") << At(back, 3, 30) << int(Qt::Key_Up)
                                      << QStringList{"03:00", "02:30", "02:00", "01:30", "02:00"};
        // From 01:00, the second Down jumps from 01:30 to 03:00, because the 02:00 and 02:30 rows
        // do not exist on that clock.
        QTest::newRow("put forward, down") << At(forward, 1, 0) << int(Qt::Key_Down)
                                           << QStringList{"01:30", "03:00", "03:30", "04:00"};
        // Going up, 03:00 is followed by 01:30. The final finish is 03:00, not 02:00, since 02:00
        // does not exist that night.
        QTest::newRow("put forward, up") << At(forward, 4, 0) << int(Qt::Key_Up)
                                         << QStringList{"03:30", "03:00", "01:30", "03:00"};
    }
    void keysFollowTheClockOnTheDaysTheClocksChange() {
        QFETCH(QDateTime, from);
        QFETCH(int, key);
        QFETCH(QStringList, starts);
        view->restoreViewMode(1, from.date());
        // The selection is one half-hour slot from the given time.
        view->setSelection(from, from.addSecs(1800));
        const QString end = starts.takeLast();
        for (const QString& start : std::as_const(starts)) {
            QTest::keyClick(view.get(), Qt::Key(key));
            QCOMPARE(view->selectionStart().date(), from.date());
            QCOMPARE(view->selectionStart().time().toString("HH:mm"), start);
        }
        QCOMPARE(view->selectionFinish().time().toString("HH:mm"), end);
        // The whole way back by the other key.
        const int other = key == Qt::Key_Down ? Qt::Key_Up : Qt::Key_Down;
        for (qsizetype i = 0; i < starts.size(); ++i) {
            QTest::keyClick(view.get(), Qt::Key(other));
        }
        QCOMPARE(view->selectionStart(), from);
    }

    // An event dragged over the time slots goes as far on the clock as the
    // pointer went over the rows, though the clock skips or repeats an hour
    // on the way; its length stays.
    void dragFollowsTheClockOnTheDaysTheClocksChange_data() {
        // An event is pressed at one row and dropped at another. Its start moves by that many rows
        // on the clock, and its length in seconds is kept.
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("finish");
        QTest::addColumn<QDateTime>("press");
        QTest::addColumn<QDateTime>("drop");
        QTest::addColumn<QDateTime>("landed");
        const QDate forward(2026, 3, 29);
        const QDate back(2026, 10, 25);
        // From 01:30 to 03:00 is three rows (01:30, 02:00, 02:30 to 03:00), so an event starting
        // at 00:00 lands at 01:30.
        QTest::newRow("put forward, same day")
            << At(forward, 0) << At(forward, 6) << At(forward, 1, 30) << At(forward, 3)
            << At(forward, 1, 30);
        // From 23:00 on 28 March to 04:00 on 29 March is 2 + 8 = 10 rows, or five clock hours, so
        // the 20:00 start lands at 01:00.
        QTest::newRow("put forward, from the day before")
            << At(forward.addDays(-1), 20) << At(forward.addDays(-1), 23, 30)
            << At(forward.addDays(-1), 23) << At(forward, 4) << At(forward, 1);
        // On the day the clock goes back the rows are the same, so the same drag lands at 01:30 as
        // well.
        QTest::newRow("put back, same day")
            << At(back, 0) << At(back, 5) << At(back, 1, 30) << At(back, 3) << At(back, 1, 30);
        QTest::newRow("put back, from the day before")
            << At(back.addDays(-1), 20) << At(back.addDays(-1), 23, 30) << At(back.addDays(-1), 23)
            << At(back, 4) << At(back, 1);
    }
    void dragFollowsTheClockOnTheDaysTheClocksChange() {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, finish);
        QFETCH(QDateTime, press);
        QFETCH(QDateTime, drop);
        QFETCH(QDateTime, landed);
        // All 48 slots fit, so press and drop rows are both in sight without scrolling.
        view->resize(1000, 1200);  // all 48 slots in sight
        const QString uid = store->post(Appointment(start, finish, "Nachtschicht"));
        view->restoreViewMode(2, drop.date());
        view->scrollToSlot(0);
        // The shown week must also contain the press day, which lies one day before the drop in
        // the rows for the day before.
        QVERIFY(view->firstDay() <= press.date());
        const QPoint from = view->slotRect(press).center();
        const QPoint to = view->slotRect(drop).center();
        // Confirms the drop point maps to the exact drop time before the drag is made.
        QCOMPARE(view->cellAt(to), std::optional<QDateTime>(drop));
        QCOMPARE(view->eventAt(from)->uid, uid);
        Drag(view.get(), from, to);
        const CalendarEvent* moved = store->find(uid);
        QCOMPARE(moved->Start, landed);
        // The length is compared in seconds: the event keeps its duration even when it moves
        // across the changed hour.
        QCOMPARE(moved->Start.secsTo(moved->Finish), start.secsTo(finish));
    }

    // A click on a row the clock skips (29 March, 02:00 and 02:30) selects
    // from the time the clock goes on with.
    void aSkippedSlotSelectsFromTheTimeTheClockGoesOnWith() {
        const QDate d(2026, 3, 29);
        view->restoreViewMode(1, d);
        view->scrollToSlot(0);
        // One slot height above the 03:00 row is the 02:30 row, which the clock skips that night.
        const QPoint p =
            view->slotRect(At(d, 3)).center() - QPoint(0, CalendarView::kSlotHeight);  // 02:30
        SendMouse(view.get(), QEvent::MouseButtonPress, p);
        SendMouse(view.get(), QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
        // The click gives 03:00 to 03:30, the first slot that exists after the skipped rows.
        QCOMPARE(view->selectionStart(), At(d, 3));
        QCOMPARE(view->selectionFinish(), At(d, 3, 30));
    }

    void resizeShowsTheNewEnd() {
        const QDate d(2026, 3, 10);
        const QString uid = store->post(Appointment(At(d, 9), At(d, 10), "A"));
        view->restoreViewMode(2, kToday);
        view->scrollToSlot(16);
        const QRect r = view->items().at(0).rect;
        // The press is just above the item's bottom edge, which grabs its end for resizing instead
        // of moving it.
        const QPoint from(r.center().x(), r.bottom() - 1);
        SendMouse(view.get(), QEvent::MouseButtonPress, from);
        SendMouse(view.get(), QEvent::MouseMove, view->slotRect(At(d, 11)).center(), Qt::NoButton);
        QCOMPARE(view->cursor().shape(), Qt::SizeVerCursor);
        // The new end, 11:30, is the foot of the 11:00 slot.
        QCOMPARE(view->items().at(0).rect.bottom(), view->slotRect(At(d, 11)).bottom());
        QCOMPARE(store->find(uid)->Finish, At(d, 10));
        SendMouse(view.get(), QEvent::MouseButtonRelease, view->slotRect(At(d, 11)).center(),
                  Qt::LeftButton, Qt::NoButton);
        QCOMPARE(store->find(uid)->Finish, At(d, 11, 30));
    }

    // A month in the first window size: the day columns keep a readable
    // width and scroll sideways; the time column and the navigator stay.
    void monthColumnsScrollSideways() {
        // At 734 px, 31 day columns of at least kMinDayWidth cannot fit, so the month scrolls
        // sideways.
        view->resize(734, 512);
        const QDate d(2026, 3, 31);
        store->post(Appointment(At(d, 9), At(d, 10), "Spät"));
        view->restoreViewMode(3, QDate(2026, 3, 2));
        QCOMPARE(view->dayCount(), 31);
        QCOMPARE(view->horizontalOffset(), 0);
        const QRect first = view->dayCellRect(QDate(2026, 3, 1));
        QVERIFY(first.width() >= CalendarView::kMinDayWidth);
        // The first day column starts just right of the navigator, a 1 px line and the time
        // column.
        QCOMPARE(first.left(), CalendarView::kNavigatorWidth + 1 + CalendarView::kTimeColumnWidth);
        // The 31st lies beyond the right edge, out of reach of the pointer.
        QVERIFY(view->dayCellRect(d).left() > view->width());
        // A key press that moves the selection there scrolls it into sight.
        view->selectDays(QDate(2026, 3, 30), QDate(2026, 3, 30));
        // Right from 30 March to 31 March scrolls the 31st fully into sight.
        QTest::keyClick(view.get(), Qt::Key_Right);
        QCOMPARE(view->selectionStart(), At(d));
        QVERIFY(view->horizontalOffset() > 0);
        const QRect last = view->dayCellRect(d);
        // The 16 px margin keeps the scrolled-in column clear of the right edge.
        QVERIFY(last.right() < view->width() - 16);
        bool whole = false;
        // whole is set by cellAt for this point, and here it must be true.
        QCOMPARE(view->cellAt(last.center(), &whole), std::optional<QDateTime>(At(d)));
        QVERIFY(whole);
        // Columns scrolled away to the left never reach the time column.
        const int timeX = CalendarView::kNavigatorWidth + 10;
        // A point in the time column maps to no cell, even with day columns scrolled away to the
        // left.
        QVERIFY(!view->cellAt(QPoint(timeX, view->slotRect(At(d, 9)).center().y())));
        const QImage img = view->renderImage(view->size());
        // The time column's colour near the bottom equals its colour at the top, so scrolled
        // columns are not painted over it.
        QCOMPARE(QColor(img.pixel(timeX, last.bottom() - 3)), QColor(img.pixel(timeX, 3)));
        // The appointment of the 31st is laid out in its column.
        view->scrollToSlot(16);
        const auto items = view->items();
        QCOMPARE(items.size(), std::size_t(1));
        QVERIFY(last.contains(QPoint(items[0].rect.center().x(), last.center().y())));
        // A wide window shows the whole month without scrolling.
        view->resize(1280, 1024);
        QCOMPARE(view->horizontalOffset(), 0);
        QVERIFY(view->dayCellRect(d).right() < 1280);
    }

    // The year planner in the view size of the first window: columns wide
    // enough for two digits, rows high enough for a number over a bar, the
    // rest reached by scrolling (keys scroll the cursor into sight).
    void yearLayoutScrollsInASmallView() {
        // The view is 530 by 350, the size of the first window.
        view->resize(530, 350);
        const QDate newYear(2026, 1, 1);
        store->post(
            Appointment(At(QDate(2026, 12, 31)), At(QDate(2026, 12, 31)), "Silvester", true));
        view->restoreViewMode(0, newYear);
        QCOMPARE(view->horizontalOffset(), 0);
        QCOMPARE(view->verticalOffset(), 0);
        const QRect jan1 = view->dayCellRect(newYear);
        QVERIFY(jan1.width() >= CalendarView::kMinYearColumnWidth);
        QVERIFY(jan1.height() >= CalendarView::kMinYearRowHeight);
        // 1 January 2026 is a Thursday, so in Monday-first rows three columns come before it after
        // the month column.
        QCOMPARE(jan1.left(), CalendarView::kNarrowMonthColumnWidth + 3 * jan1.width());
        // December lies below the bottom edge.
        const QDate silvester(2026, 12, 31);
        QVERIFY(view->dayCellRect(silvester).top() > view->height());
        view->selectDays(QDate(2026, 11, 30), QDate(2026, 11, 30));
        // From 30 November, Down goes to 30 December and Right to 31 December, scrolling both ways
        // while the first month stays January.
        QTest::keyClick(view.get(), Qt::Key_Down);
        QTest::keyClick(view.get(), Qt::Key_Right);
        QCOMPARE(view->selectionStart(), At(silvester));
        QCOMPARE(view->firstMonth(), newYear);
        QVERIFY(view->verticalOffset() > 0);
        QVERIFY(view->horizontalOffset() > 0);
        const QRect cell = view->dayCellRect(silvester);
        QVERIFY(cell.bottom() < view->height() - 16);
        QVERIFY(cell.right() < view->width() - 16);
        QCOMPARE(view->cellAt(cell.center()), std::optional<QDateTime>(At(silvester)));
        // The bar of the 31st sits in its cell, under the day number.
        const auto items = view->items();
        QCOMPARE(items.size(), std::size_t(1));
        QVERIFY(cell.contains(items[0].rect.topLeft()));
        // The bar starts at least 14 px below the cell top, under the day number.
        QVERIFY(items[0].rect.top() >= cell.top() + 14);
        // Scrolled-away columns and rows never reach the month names.
        QVERIFY(!view->cellAt(QPoint(10, cell.center().y())));
    }

    // A year row only one bar high: a second all-day event of the day gets
    // a thin bar under a lower first one (the first keeps its text), more
    // get thin bars, and those that do not fit even so are counted in the
    // day's "+N". An event of another day in the row keeps its full bar.
    void shortYearRowsShowEveryAllDayEvent_data() {
        // One to three events all get bars. With four or more, two bars are shown and the rest
        // count as hidden; six events give two bars and four hidden.
        QTest::addColumn<int>("events");
        QTest::addColumn<int>("bars");
        QTest::addColumn<int>("hidden");
        QTest::newRow("one") << 1 << 1 << 0;
        QTest::newRow("two") << 2 << 2 << 0;
        QTest::newRow("three") << 3 << 3 << 0;
        QTest::newRow("four") << 4 << 2 << 2;
        QTest::newRow("six") << 6 << 2 << 4;
    }
    void shortYearRowsShowEveryAllDayEvent() {
        QFETCH(int, events);
        QFETCH(int, bars);
        QFETCH(int, hidden);
        // 800 by 450 gives year rows with room for only one full bar, as the next check confirms.
        view->resize(800, 450);
        const QDate d(2026, 3, 12);
        const QDate alone = d.addDays(5);
        // "allein" is five days later, on 17 March, and must keep its full bar height whatever
        // happens on the 12th.
        store->post(Appointment(At(alone), At(alone), "allein", true));
        for (int i = 0; i < events; ++i) {
            store->post(Appointment(At(d), At(d), QString::number(i), true));
        }
        view->restoreViewMode(0, kToday);
        const QRect cell = view->dayCellRect(d);
        // A short row: room for one full bar under the day number.
        QVERIFY(cell.height() - 15 < 2 * (CalendarView::kBarHeight + 1));
        std::vector<QRect> rects;
        for (const auto& item : view->items()) {
            if (item.occurrence.Start.date() == alone) {
                QCOMPARE(item.rect.height(), CalendarView::kBarHeight);
            } else {
                rects.push_back(item.rect);
            }
        }
        QCOMPARE(int(rects.size()), bars);
        for (std::size_t i = 0; i < rects.size(); ++i) {
            QVERIFY(rects[i].height() >= CalendarView::kThinBarHeight);
            // Every bar of the crowded day stays inside its cell, below the number, and no two
            // bars overlap.
            QVERIFY(cell.contains(rects[i]));
            QVERIFY(rects[i].top() >= cell.top() + 14);  // under the day number
            for (std::size_t j = 0; j < i; ++j) {
                QVERIFY(!rects[i].intersects(rects[j]));
            }
        }
        if (events == 2) {
            // With two events the first bar keeps at least text height, while the second gets a
            // thin bar.
            QVERIFY(rects[0].height() >= CalendarView::kTextBarHeight);
        }
        QCOMPARE(view->hiddenAllDayEvents(d), hidden);
        QCOMPARE(view->hiddenAllDayEvents(alone), 0);
    }

    // The reminder mark of a day is painted over the bars of the day.
    void reminderMarkStaysAboveTheBars() {
        // A multi-day trip and a second all-day event fill the cell, so the mark is drawn where
        // bars lie underneath.
        view->resize(800, 450);
        const QDate d(2026, 3, 12);
        CalendarEvent trip = Appointment(At(d.addDays(-2)), At(d.addDays(1)), "Messe", true);
        trip.LabelColor = MakeRgb(255, 180, 90);
        store->post(trip);
        store->post(Appointment(At(d), At(d), "Geburtstag", true));
        view->restoreViewMode(0, kToday);
        view->setReminderDues({At(d, 14)});
        const QImage shown = view->renderImage(view->size());
        const QImage mark = CalendarArtwork::reminderMark().toImage();
        const QRect cell = view->dayCellRect(d);
        // The mark is drawn 11 px from the cell's right edge and 17 px from its bottom, using the
        // cell's outer corner.
        const QPoint at(cell.right() + 1 - 11, cell.bottom() + 1 - 17);
        int opaque = 0;
        for (int y = 0; y < mark.height(); ++y) {
            for (int x = 0; x < mark.width(); ++x) {
                const QRgb m = mark.pixel(x, y);
                // Only fully opaque mark pixels are compared, since the others blend with what
                // lies beneath.
                if (qAlpha(m) == 255) {
                    ++opaque;
                    QCOMPARE(QColor(shown.pixel(at + QPoint(x, y))), QColor(m));
                }
            }
        }
        // More than ten opaque pixels are required, so the comparison cannot pass with an almost
        // empty mark.
        QVERIFY(opaque > 10);
    }

    void resizeChangesTheFinish() {
        const QDate d(2026, 3, 10);
        const QString uid = store->post(Appointment(At(d, 9), At(d, 10), "A"));
        view->restoreViewMode(2, kToday);
        view->scrollToSlot(16);
        QSignalSpy resized(view.get(), &CalendarView::eventResized);
        const QRect r = view->items().at(0).rect;
        // The drag from the bottom edge to the 11:00 row emits eventResized once, sets the finish
        // to 11:30 and keeps the start.
        Drag(view.get(), QPoint(r.center().x(), r.bottom() - 1),
             view->slotRect(At(d, 11)).center());
        QCOMPARE(resized.count(), 1);
        QCOMPARE(store->find(uid)->Finish, At(d, 11, 30));
        QCOMPARE(store->find(uid)->Start, At(d, 9));
    }

    void navigatorMovesTheView() {
        view->restoreViewMode(2, kToday);
        // The second row of March 2026 (starts on Sunday 1st): 2 to 8 March.
        const QPoint p(CalendarView::kNavigatorWidth / 7 * 2 + 5, 20 + 16 + 1 + 16 + 8);
        SendMouse(view.get(), QEvent::MouseButtonPress, p);
        QCOMPARE(view->firstDay(), QDate(2026, 3, 2));
        QCOMPARE(view->dayCount(), 7);
        QCOMPARE(view->selectionStart(), At(QDate(2026, 3, 4)));
    }

    void paintsDayBackgroundsAndWholeImages() {
        view->restoreViewMode(0, kToday);
        const QImage img = view->renderImage(view->size());
        QCOMPARE(img.size(), view->size());
        auto colourAt = [&](const QDate& d) {
            const QRect r = view->dayCellRect(d);
            // Colours are sampled 3 px above the cell's bottom, below the day number.
            return QColor(img.pixel(r.center().x(), r.bottom() - 3));
        };
        QCOMPARE(colourAt(QDate(2026, 3, 15)), QColor(254, 225, 129));  // Sunday
        QCOMPARE(colourAt(QDate(2026, 3, 14)), QColor(255, 244, 188));  // Saturday
        QCOMPARE(colourAt(QDate(2026, 3, 12)), QColor(255, 255, 213));  // Thursday
        // renderImage draws at any requested size, not only the widget's size.
        const QImage big = view->renderImage(QSize(1920, 1080));
        QCOMPARE(big.size(), QSize(1920, 1080));
        const QImage centred = view->renderCentred(QSize(1200, 900));
        QCOMPARE(centred.size(), QSize(1200, 900));
        // The view sits in the middle: (1200 - 1000) / 2 = 100, (900 - 700) / 2 = 100.
        const QRect r = view->dayCellRect(QDate(2026, 3, 15)).translated(100, 100);
        QCOMPARE(QColor(centred.pixel(r.center().x(), r.bottom() - 3)), QColor(254, 225, 129));
    }

    void reminderDuesRepaint() {
        view->restoreViewMode(0, kToday);
        const QDate d(2026, 3, 17);
        const QRect r = view->dayCellRect(d);
        // The pixel 5 px from the right and 8 px up from the bottom lies inside the mark, so it
        // changes when a due moment is set.
        const QColor before(view->renderImage(view->size()).pixel(r.right() - 5, r.bottom() - 8));
        view->setReminderDues({At(d, 12)});
        const QColor after(view->renderImage(view->size()).pixel(r.right() - 5, r.bottom() - 8));
        QVERIFY(before != after);
        // The new marks also reach the screen: the view asks for a repaint.
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        struct PaintCounter : QObject {
            int paints = 0;
            bool eventFilter(QObject*, QEvent* e) override {
                paints += e->type() == QEvent::Paint;
                return false;
            }
        } counter;
        view->installEventFilter(&counter);
        QCoreApplication::processEvents();
        // The count is reset after the show paints are handled, so only the repaint asked for by
        // setReminderDues is counted.
        counter.paints = 0;
        // Clearing the dues must also schedule a repaint, not only setting them.
        view->setReminderDues({});
        QTRY_VERIFY(counter.paints > 0);
        view->hide();
    }

    // The due moments from a source are worked out when the view needs them,
    // once per change, and the marks show them.
    void reminderDueSourceAskedWhenNeeded() {
        // The view is never shown here.
        view->restoreViewMode(0, kToday);
        const QDate d(2026, 3, 17);
        const QRect r = view->dayCellRect(d);
        const QColor before(view->renderImage(view->size()).pixel(r.right() - 5, r.bottom() - 8));
        int asked = 0;
        QList<QDateTime> dues{At(d, 12)};
        // The source counts how often the view asks for the due moments.
        view->setReminderDueSource([&] {
            ++asked;
            return dues;
        });
        view->reminderDuesChanged();
        view->reminderDuesChanged();
        // The view is hidden, so neither change made it ask the source.
        QCOMPARE(asked, 0);  // hidden: nothing worked out
        const QColor marked(view->renderImage(view->size()).pixel(r.right() - 5, r.bottom() - 8));
        QVERIFY(marked != before);
        // Rendering needs the marks, so the source is asked once.
        QCOMPARE(asked, 1);
        QCOMPARE(view->reminderDues(), dues);
        // reminderDues reuses the answer worked out for the rendering, so the count stays at 1.
        QCOMPARE(asked, 1);
        dues.clear();
        view->reminderDuesChanged();
        // After a change, reminderDues asks again and gets the now empty list.
        QVERIFY(view->reminderDues().isEmpty());
        QCOMPARE(asked, 2);
        QCOMPARE(QColor(view->renderImage(view->size()).pixel(r.right() - 5, r.bottom() - 8)),
                 before);
        // The lambda captures locals by reference, so the source is removed before they go out of
        // scope.
        view->setReminderDueSource(nullptr);
    }

    void birthdayTexts() {
        CalendarEvent b;
        b.Caption = "Anna";
        b.TaskIndex = TaskKind::Birthday;
        b.TaskComplete = 1970;
        // TaskComplete 1970 with year 2010 adds the age, (40). The second argument set to true
        // gives an empty text for this birthday and for the holiday.
        QCOMPARE(EventDisplayText(b, false, 2010), QStringLiteral("Anna (40)"));
        QCOMPARE(EventDisplayText(b, true, 2010), QString());
        QCOMPARE(EventHintText(b, "Anna", 2010), QStringLiteral("Anna (40)"));
        b.TaskComplete = 0;
        // With TaskComplete 0 no age is added.
        QCOMPARE(EventDisplayText(b, false, 2010), QStringLiteral("Anna"));
        CalendarEvent h;
        h.Caption = "Neujahr";
        h.TaskIndex = TaskKind::LegalHoliday;
        QCOMPARE(EventDisplayText(h, true, 2010), QString());
        QCOMPARE(EventDisplayText(h, false, 2010), QStringLiteral("Neujahr"));
        CalendarEvent a;
        a.Caption = "Zahnarzt";
        a.Message = "Zahnarzt\r\nKontrolle";
        // The hint is the event's Message when it has one, otherwise the default passed in.
        QCOMPARE(EventHintText(a, "def", 2010), a.Message);
        a.Message.clear();
        QCOMPARE(EventHintText(a, "def", 2010), QStringLiteral("def"));
        // Picture indexes for the kinds also used in the drag rows: 117 lies above 100, 3 is the
        // birthday kind and 0 the plain appointment.
        QCOMPARE(EventPictureIndex(117), 17);
        QCOMPARE(EventPictureIndex(3), 20);
        QCOMPARE(EventPictureIndex(0), -1);
    }
};

QTEST_MAIN(tst_CalendarView)
#include "tst_CalendarView.moc"
