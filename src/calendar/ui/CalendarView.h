#pragma once

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QRect>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "calendar/CalendarEvent.h"

class QScrollBar;

namespace mw {

class EventStore;

// The calendar view: shows the event storage in a day layout (time slots for
// one or more days, all-day area on top, the small month navigator at the
// left) or a year layout (12, 6 or 3 months as rows, the days as columns, the
// weekdays aligned as in a year planner). Weeks start on Monday.
//
// The view selects a time range (mouse drag, shift-click, arrows with and
// without shift; a right click selects too) and the event under the pointer.
// It never changes events by itself except when the user drags or resizes an
// appointment that the drag veto allows; it never deletes: Del, double click
// and the context menu are signals for the page.
class CalendarView : public QWidget {
    Q_OBJECT
  public:
    enum class Layout { Day, Year };

    // Geometry.
    static constexpr int kBarHeight = 19;
    // A year row with more all-day events on a day than full bars fit: the
    // other lanes' thin bars (colour only; a bar lower than kTextBarHeight
    // has no text); the events beyond are counted in a "+N" above them.
    static constexpr int kThinBarHeight = 5;
    static constexpr int kTextBarHeight = 11;
    static constexpr int kSlotHeight = 20;
    static constexpr int kSlotsPerDay = 48;
    static constexpr int kNavigatorWidth = 168;
    static constexpr int kTimeColumnWidth = 52;
    static constexpr int kHeaderHeight = 22;
    static constexpr int kMonthColumnWidth = 108;
    static constexpr int kYearColumns = 37;  // 31 days and up to 6 leading weekdays
    static constexpr int kWorkStartHour = 8;
    static constexpr int kWorkEndHour = 18;
    static constexpr int kMaxYearSelection = 366;
    static constexpr int kMaxDays = 42;
    // Narrower day columns (a month in a small window) scroll sideways.
    static constexpr int kMinDayWidth = 26;
    // The year layout in a small window: the month names get a narrower
    // column, and day columns narrower than kMinYearColumnWidth or month rows
    // lower than kMinYearRowHeight (a day number above a bar) scroll.
    static constexpr int kNarrowMonthColumnWidth = 80;
    static constexpr int kNarrowYearBelow = 900;
    static constexpr int kMinYearColumnWidth = 18;
    static constexpr int kMinYearRowHeight = 34;

    explicit CalendarView(EventStore& store, QWidget* parent = nullptr);
    ~CalendarView() override;

    EventStore& store() const { return m_store; }

    // The current date (today's colour, the start view).
    void setToday(std::function<QDate()> today);
    QDate today() const;

    // --- layout ---
    Layout layout() const { return m_layout; }
    bool isYearLayout() const { return m_layout == Layout::Year; }
    // Day layout: the days shown.
    QDate firstDay() const { return m_firstDay; }
    int dayCount() const { return m_dayCount; }
    QList<QDate> shownDays() const;
    // Year layout: 12, 6 or 3 months from firstMonth().
    int yearMonths() const { return m_yearMonths; }
    QDate firstMonth() const { return m_firstMonth; }
    bool navigatorVisible() const { return m_layout == Layout::Day; }

    void showDays(const QDate& first, int count);
    // The year layout with `months` rows; the rows start at the half year
    // (6), the quarter (3) or the year (12) that contains `date`.
    void showYear(int months, const QDate& date);

    // The view commands of the context menu.
    void Tagesansicht();
    void Wochenansicht();
    void Monatsansicht();
    void Quartalsansicht();
    void Halbjahresansicht();
    void Jahresansicht();
    // The code the settings file keeps for the layout (0 to 5) and its
    // restore, around `today`.
    int viewModeCode() const;
    void restoreViewMode(int code, const QDate& today);
    // The navigator's click: the layout moves to the date (same kind of
    // layout: day, week, month or N days) and the date is selected.
    void goToDate(const QDate& date);

    // --- selection ---
    QDateTime selectionStart() const { return m_selStart; }
    QDateTime selectionFinish() const { return m_selFinish; }
    // Sets the selection (ordered; in the year layout whole days, at most
    // 366) and scrolls the layout so that its start is shown.
    void setSelection(const QDateTime& start, const QDateTime& finish);
    // Selects whole days.
    void selectDays(const QDate& first, const QDate& last);
    // The selected events (the one under the last click), first first.
    QList<CalendarOccurrence> selectedEvents() const;
    void selectEvent(const std::optional<CalendarOccurrence>& occurrence);

    // --- drawing ---
    // The due moments of the reminders (their marks); repaints.
    void setReminderDues(const QList<QDateTime>& dues);
    // The same, asked from `source` when the view next needs them after
    // reminderDuesChanged(): a change of the reminder list costs nothing while
    // the calendar is not on screen.
    void setReminderDueSource(std::function<QList<QDateTime>()> source);
    void reminderDuesChanged();
    const QList<QDateTime>& reminderDues() const;
    // Dragging and resizing an event: the veto returns false to refuse (the
    // pointer then shows the refusal until the button is let go). While an
    // allowed drag goes on, the event is shown where it would land.
    void setDragVeto(std::function<bool(const CalendarEvent&)> veto) {
        m_dragVeto = std::move(veto);
    }
    // Paints the whole view, laid out for `size`, into `painter`.
    void paintView(QPainter& painter, const QSize& size) const;
    // The view laid out for `size` as a picture.
    QImage renderImage(const QSize& size) const;
    // A picture of `pictureSize` with the view at its own size in the middle
    // (offsets (picture − view) / 2, truncated toward zero); printing and the
    // wallpaper use it.
    QImage renderCentred(const QSize& pictureSize) const;

    // --- geometry for the pointer (also used by tests) ---
    // The moment of the cell at `pos`: a time slot's start, or a day's
    // midnight (all-day area, year layout). `wholeDay` tells which.
    std::optional<QDateTime> cellAt(const QPoint& pos, bool* wholeDay = nullptr) const;
    // The rectangle of the time slot / the day cell in widget coordinates.
    QRect slotRect(const QDateTime& slotStart) const;
    QRect dayCellRect(const QDate& date) const;
    // The item rectangles of the last layout: where each shown event is.
    struct Item {
        QRect rect;
        CalendarOccurrence occurrence;
        bool allDayArea = false;
    };
    std::vector<Item> items() const;
    // Year layout: how many all-day events of `date` its row has no room for
    // (the "+N" mark of the day cell).
    int hiddenAllDayEvents(const QDate& date) const;
    std::optional<CalendarOccurrence> eventAt(const QPoint& pos) const;
    int firstVisibleSlot() const { return m_firstSlot; }
    void scrollToSlot(int slot);
    // How far the day columns are scrolled sideways and (year layout) the
    // month rows downwards, in pixels; scrolling so that a day is in sight.
    int horizontalOffset() const;
    int verticalOffset() const;
    void scrollToDay(const QDate& date);

  signals:
    void selectionChanged();
    void layoutChanged();
    // Del on the view (the page decides).
    void deleteRequested();
    void doubleClicked();
    // Right click (after selecting) at a global position.
    void contextMenuRequested(const QPoint& globalPos);
    // Painting of the day headers starts: the year of the selection start.
    void dayHeaderPainting(int selectionYear);
    // After a drag / resize that changed the event (uid of the event).
    void eventDragged(const QString& uid, const QDateTime& start, const QDateTime& finish);
    void eventResized(const QString& uid, const QDateTime& start, const QDateTime& finish);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

  private:
    struct Geometry;
    Geometry geometry(const QSize& size) const;
    // The items laid out in `g`; in the year layout `hidden` (if given) gets
    // the days with events there was no room for and how many.
    std::vector<Item> buildItems(const Geometry& g, std::map<QDate, int>* hidden = nullptr) const;
    const QList<CalendarOccurrence>& occurrencesIn(const QDate& first, const QDate& last) const;
    // As occurrencesIn, with the event being dragged at the place it would
    // land.
    const QList<CalendarOccurrence>& shownOccurrences(const QDate& first, const QDate& last) const;
    void paintDayLayout(QPainter& p, const Geometry& g) const;
    void paintYearLayout(QPainter& p, const Geometry& g) const;
    void paintYearMarks(QPainter& p, const Geometry& g, const std::map<QDate, int>& hidden) const;
    QRect yearCellRect(const Geometry& g, const QDate& date) const;
    void paintNavigator(QPainter& p, const Geometry& g) const;
    void paintItems(QPainter& p, const Geometry& g, const std::vector<Item>& items) const;
    std::optional<QDateTime> cellAt(const Geometry& g, const QPoint& pos, bool* wholeDay) const;
    void selectCells(const QDateTime& anchor, const QDateTime& other, bool wholeDay);
    void moveCursor(int key, bool extend);
    void updateScrollBar();
    void storageChanged();
    int selectionYear() const;

    EventStore& m_store;
    std::function<QDate()> m_today;
    Layout m_layout = Layout::Year;
    QDate m_firstDay;
    int m_dayCount = 1;
    int m_yearMonths = 12;
    QDate m_firstMonth;
    QDateTime m_selStart;
    QDateTime m_selFinish;
    QDateTime m_anchor;  // the fixed end of a selection being extended
    QDateTime m_cursor;  // the moving end
    bool m_anchorWholeDay = true;
    std::optional<CalendarOccurrence> m_selectedEvent;
    mutable QList<QDateTime> m_dues;
    std::function<QList<QDateTime>()> m_dueSource;
    mutable bool m_duesStale = false;
    std::function<bool(const CalendarEvent&)> m_dragVeto;
    QScrollBar* m_scroll = nullptr;
    QScrollBar* m_hscroll = nullptr;
    int m_firstSlot = 16;  // 08:00
    int m_hOffset = 0;
    int m_vOffset = 0;  // year layout

    // Pointer state.
    enum class Drag { None, Select, MoveEvent, ResizeEvent, Refused };
    // Where the dragged event lands when the pointer is let go at `pos`
    // (start, finish); nothing when it would not change.
    std::optional<std::pair<QDateTime, QDateTime>> dropTimes(Drag drag, const QPoint& pos) const;
    Drag m_drag = Drag::None;
    QPoint m_pressPos;
    std::optional<CalendarOccurrence> m_dragItem;
    QDateTime m_dragCell;
    bool m_dragWholeDay = false;
    bool m_dragStarted = false;
    std::optional<CalendarOccurrence> m_preview;  // the dragged event where it would land
    mutable QList<CalendarOccurrence> m_previewList;

    // The occurrences of the last range asked for (until the storage changes).
    mutable QDate m_cacheFirst;
    mutable QDate m_cacheLast;
    mutable bool m_cacheValid = false;
    mutable QList<CalendarOccurrence> m_cache;
};

}  // namespace mw
