/*
 * Draws a calendar in one of two layouts: day columns with a half-hour slot grid, an all-day strip
 * and a month navigator on the left, or a year grid of month rows against weekday columns. Every
 * paint, hit test and scroll bar setup starts from geometry(), which builds a fresh Geometry from
 * the widget size and the current layout members; buildItems() then turns the store's occurrences
 * into rectangles for it. Occurrences come from the EventStore through a cache that holds one date
 * range and is cleared by storageChanged(). While a drag is under way, shownOccurrences() lays the
 * preview times over them. The mouse and key handlers move the selection, cursor and anchor, start
 * and preview moves or resizes through dropTimes(), and post the changed event to the store on
 * release.
 */
#include "calendar/ui/CalendarView.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimeZone>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "calendar/CalendarMarks.h"
#include "calendar/EventStore.h"
#include "calendar/ui/CalendarArtwork.h"
#include "calendar/ui/EventTexts.h"
#include "calendar/ui/ViewPalette.h"

namespace mw {

namespace {

// Width of either scroll bar and of the room reserved for it, in both layouts.
constexpr int kScrollBarWidth = 16;
// The all-day strip grows by one lane per overlapping item up to this many lanes; items placed in
// lanes beyond it are recorded but not drawn.
constexpr int kMaxAllDayLanes = 5;
// One navigator month: a 20-pixel name header, a 16-pixel weekday row, six week rows of 16 pixels
// and 6 spare pixels; NavigatorDateAt reads clicks against the same figures.
constexpr int kNavMonthHeight = 20 + 16 + 6 * 16 + 6;
// Width of one day in the navigator; seven of them fill a row.
constexpr int kNavCell = 24;
// The line of a year cell's "+N" under the day number.
constexpr int kMoreMarkHeight = 10;

// dayOfWeek runs from 1 (Monday) to 7 (Sunday), so a Sunday goes back six days and a Monday stays
// put.
QDate Monday(const QDate& date) {
    return date.addDays(1 - date.dayOfWeek());
}

// The days an item covers: an all-day event up to the day before its finish
// (a finish at or before the start covers the start day), a timed event up to
// the day of its last moment.
void SpanDays(const CalendarOccurrence& o, QDate& first, QDate& last) {
    // Example: an all-day event from 3 May 00:00 to 5 May 00:00 gives last = 4 May, because one
    // millisecond before the finish is 4 May 23:59:59.999.
    first = o.Start.date();
    last = o.Finish > o.Start ? o.Finish.addMSecs(-1).date() : first;
    // Keeps the range from running backwards, so callers can always loop from first to last.
    if (last < first) {
        last = first;
    }
}

// A timed event of 24 hours or more (9:00 to 9:00 the next day is exactly 86400 seconds) also goes
// to the all-day strip and is left out of the slot grid.
bool InAllDayArea(const CalendarEvent& e, const CalendarOccurrence& o) {
    return e.AllDayEvent || o.Start.secsTo(o.Finish) >= 86400;
}

// The label value is read as a packed QRgb; fromRgb takes its red, green and blue and gives a
// fully opaque colour.
QColor Rgb(LabelRgb rgb) {
    return QColor::fromRgb(QRgb(rgb));
}

// A default font with only the point size changed, so every call starts from the application font.
QFont SmallFont(int pointSize) {
    QFont f;
    f.setPointSize(pointSize);
    return f;
}

// The slots go by the clock on the wall: on the days the clocks are put
// forward or back, 10:00 is still the slot of 10:00. A slot the clock skips
// has no start (an invalid moment); one the clock shows twice starts the
// first time.
QDateTime SlotStart(const QDate& day, int slot) {
    // Example: slot 21 is 21 / 2 = 10 hours and (21 % 2) * 30 = 30 minutes, so 10:30.
    return QDateTime(day, QTime(slot / 2, (slot % 2) * 30));
}

// `t` moved by `secs` on the clock on the wall rather than by elapsed time,
// as the slots count: on 25 October 02:30 and half an hour on is 03:00, not
// 02:00 again. Over a time the clock skips it goes on by whole slots in the
// same direction: on 29 March 03:00 and half an hour back is 01:30.
QDateTime AddOnClock(const QDateTime& t, qint64 secs) {
    // Only local time and named time zones have a wall clock that can differ from elapsed time;
    // UTC, fixed offsets and invalid moments take plain addSecs.
    const bool local = t.timeSpec() == Qt::LocalTime;
    if ((!local && t.timeSpec() != Qt::TimeZone) || !t.isValid()) {
        return t.addSecs(secs);  // a fixed offset: the clock is elapsed time
    }
    // Rebuilds a moment from a wall date and time in t's own time specification.
    const auto onClock = [&t, local](const QDateTime& wall) {
        return local ? QDateTime(wall.date(), wall.time())
                     : QDateTime(wall.date(), wall.time(), t.timeZone());
    };
    // The date and time are read as UTC, where no clock change can happen, so adding seconds there
    // is pure wall-clock arithmetic; the result is then read back in t's zone.
    QDateTime wall = QDateTime(t.date(), t.time(), Qt::UTC).addSecs(secs);
    QDateTime r = onClock(wall);
    const qint64 step = secs < 0 ? -1800 : 1800;  // whole slots
    // At most 96 half-hour steps are tried; if none lands on a valid moment, the invalid result
    // comes back.
    for (int i = 0; !r.isValid() && i < 2 * CalendarView::kSlotsPerDay; ++i) {
        wall = wall.addSecs(step);
        r = onClock(wall);
    }
    return r;
}

// The seconds from `a` to `b` on the clock on the wall.
qint64 ClockSecsTo(const QDateTime& a, const QDateTime& b) {
    // Both ends are read as UTC, so clock changes between them do not count: on a day the clocks
    // are put forward, 01:00 to 04:00 gives 10800 seconds though only two hours pass.
    return QDateTime(a.date(), a.time(), Qt::UTC).secsTo(QDateTime(b.date(), b.time(), Qt::UTC));
}

// Where a moment lies on the slot scale of `day` (0 to 48).
double WallSlot(const QDateTime& t, const QDate& day) {
    // Moments on an earlier day sit at the top of the scale and those on a later day at its end,
    // so a segment cut to one day maps to 0 to 48.
    if (t.date() < day) {
        return 0;
    }
    if (t.date() > day) {
        return 48;
    }
    // Only the time of day is used, so the scale follows the wall clock: 10:45 is 38700000 ms /
    // 1800000 = 21.5.
    return t.time().msecsSinceStartOfDay() / 1800000.0;
}

// The lines of `text` for a box `width` wide and `maxLines` high: broken at
// spaces; a word wider than the box and the last line that fits are cut
// with an ellipsis, so no letter is cut in half.
QStringList WrapElided(const QString& text, const QFontMetrics& fm, int width, int maxLines) {
    // Each paragraph adds at least one line, so the list is never empty; with maxLines zero or
    // below, one line still comes back, ended with an ellipsis.
    QStringList out;
    // Too narrow for a letter and the ellipsis: no text at all.
    if (width < fm.horizontalAdvance(QStringLiteral("W\u2026"))) {
        return out;
    }
    // Windows line ends are folded into '\n' so each line break starts a new paragraph; an empty
    // paragraph gives an empty line.
    const QStringList paragraphs = QString(text)
                                       .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                       .split(QLatin1Char('\n'));
    bool cut = false;
    for (const QString& paragraph : paragraphs) {
        QString line;
        // SkipEmptyParts makes runs of spaces count as one and drops leading and trailing spaces.
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (fm.horizontalAdvance(joined) <= width) {
                line = joined;
                continue;
            }
            // The word does not fit after the current line: the line is finished and the word
            // starts the next one, unless it was the paragraph's first word.
            if (!line.isEmpty()) {
                out.append(line);
            }
            // A single word wider than the box is cut with an ellipsis rather than split over
            // lines.
            line = fm.horizontalAdvance(word) <= width ? word
                                                       : fm.elidedText(word, Qt::ElideRight, width);
        }
        out.append(line);
        // Stops at the first paragraph that takes the count past maxLines; later paragraphs are
        // not wrapped at all.
        if (out.size() > maxLines) {
            cut = true;
            break;
        }
    }
    if (out.size() > maxLines || cut) {
        out = out.mid(0, std::max(1, maxLines));
        // The last kept line always ends in an ellipsis: " …" is appended and elidedText cuts the
        // line back to fit if the two together are too wide.
        out.last() = fm.elidedText(out.last() + QStringLiteral(" \u2026"), Qt::ElideRight, width);
    }
    return out;
}

}  // namespace

// Positions for one paint or hit test, worked out from a size and the view's state each time
// geometry() is called; nothing keeps it between calls.
struct CalendarView::Geometry {
    QSize size;
    Layout layout = Layout::Year;
    // Day layout.
    QRect nav;
    QRect timeColumn;
    QRect header;
    QRect allDay;
    QRect grid;
    int daysLeft = 0;   // x of the first day column (scrolled: left of the area)
    int daysWidth = 0;  // all day columns together
    // Sideways scroll of the columns, clamped here to 0..hRange.
    int hOffset = 0;
    int hRange = 0;  // how far the columns can scroll sideways
    QRect hScroll;   // the sideways scroll bar, when needed
    // Day layout: how many day columns the width is split into.
    int dayCount = 1;
    // The first visible slot, clamped so the grid never shows past slot 48.
    int firstSlot = 0;
    // Filled only in the Day layout, in the order shownOccurrences lists the items; lanes at or
    // above kMaxAllDayLanes are kept here but not drawn.
    std::vector<std::pair<CalendarOccurrence, int>> allDayLanes;  // item, lane
    // Year layout: the visible header and body; the columns and rows as a
    // whole (scrolled by hOffset / vOffset).
    int months = 12;
    // Width of the month name column, narrower when the widget is below kNarrowYearBelow.
    int nameWidth = kMonthColumnWidth;
    QRect yearHeader;
    QRect yearBody;
    int colsLeft = 0;
    int colsWidth = 0;
    int rowsTop = 0;
    int rowsHeight = 0;
    int vOffset = 0;
    int vRange = 0;
    QRect vScroll;

    // Column edges come from a rounded share of the total width, so columns differ by at most one
    // pixel and dayX(dayCount) is the right edge: 3 columns in 100 pixels start at 0, 33 and 67.
    int dayX(int i) const { return daysLeft + int(std::lround(double(i) * daysWidth / dayCount)); }
    int slotY(double slot) const {
        // The slot is counted from firstSlot and may be fractional, so a 10:45 start lies halfway
        // down the 10:30 slot.
        return grid.top() + int(std::lround((slot - firstSlot) * kSlotHeight));
    }
    int colX(int c) const {
        // Same rounded split as dayX, over kYearColumns columns of the scrolled column area.
        return colsLeft + int(std::lround(double(c) * colsWidth / kYearColumns));
    }
    // Row edges split rowsHeight evenly over the shown months.
    int rowY(int r) const { return rowsTop + int(std::lround(double(r) * rowsHeight / months)); }
};

CalendarView::CalendarView(EventStore& store, QWidget* parent)
    : QWidget(parent), m_store(store), m_today([] { return QDate::currentDate(); }) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // paintView fills the whole widget, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->setSingleStep(1);
    // The one vertical bar serves both layouts: in Year it holds a pixel offset of the rows, in
    // Day the first visible slot.
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int v) {
        (m_layout == Layout::Year ? m_vOffset : m_firstSlot) = v;
        update();
    });
    m_hscroll = new QScrollBar(Qt::Horizontal, this);
    m_hscroll->hide();
    connect(m_hscroll, &QScrollBar::valueChanged, this, [this](int v) {
        m_hOffset = v;
        update();
    });
    // Both store signals only drop the cache and repaint; the occurrences are fetched again at the
    // next paint.
    connect(&m_store, &EventStore::eventsChanged, this, &CalendarView::storageChanged);
    connect(&m_store, &EventStore::reset, this, &CalendarView::storageChanged);
    const QDate t = today();
    m_firstDay = t;
    m_firstMonth = QDate(t.year(), 1, 1);
    // The starting selection is today as one whole day, with anchor and cursor on its start.
    m_selStart = QDateTime(t, QTime(0, 0));
    m_selFinish = m_selStart.addDays(1);
    m_anchor = m_cursor = m_selStart;
    // Places and sizes the bars for the starting layout.
    updateScrollBar();
}

CalendarView::~CalendarView() = default;

void CalendarView::setToday(std::function<QDate()> today) {
    m_today = std::move(today);
    update();
}

QDate CalendarView::today() const {
    // An empty function falls back to the system date.
    return m_today ? m_today() : QDate::currentDate();
}

int CalendarView::selectionYear() const {
    return m_selStart.date().year();
}

void CalendarView::storageChanged() {
    m_cacheValid = false;
    // The selected event is dropped only when its uid is gone from the store; changed times of a
    // kept event are left as they are in m_selectedEvent.
    if (m_selectedEvent && !m_store.find(m_selectedEvent->uid)) {
        m_selectedEvent.reset();
    }
    update();
}

const QList<CalendarOccurrence>& CalendarView::occurrencesIn(const QDate& first,
                                                             const QDate& last) const {
    // One range is kept; asking for any other range fetches again and replaces it, so the returned
    // reference stays good only until the next call with a different range.
    if (!m_cacheValid || first != m_cacheFirst || last != m_cacheLast) {
        m_cache = m_store.occurrences(first, last);
        m_cacheFirst = first;
        m_cacheLast = last;
        m_cacheValid = true;
    }
    return m_cache;
}

const QList<CalendarOccurrence>& CalendarView::shownOccurrences(const QDate& first,
                                                                const QDate& last) const {
    const QList<CalendarOccurrence>& all = occurrencesIn(first, last);
    // The preview is laid over only while a drag item is set; otherwise callers get the cache
    // itself.
    if (!m_preview || !m_dragItem) {
        return all;
    }
    // A copy, so the cache keeps the stored times; every entry with the dragged uid takes the
    // preview's times.
    m_previewList = all;
    bool found = false;
    for (CalendarOccurrence& o : m_previewList) {
        if (o.uid == m_preview->uid) {
            o.Start = m_preview->Start;
            o.Finish = m_preview->Finish;
            found = true;
        }
    }
    // Dragged in from outside the range (a long event's start lies before it).
    if (!found) {
        m_previewList.append(*m_preview);
    }
    return m_previewList;
}

// --- layout ---

QList<QDate> CalendarView::shownDays() const {
    QList<QDate> days;
    // The shown days in order from m_firstDay, m_dayCount of them.
    for (int i = 0; i < m_dayCount; ++i) {
        days.append(m_firstDay.addDays(i));
    }
    return days;
}

void CalendarView::showDays(const QDate& first, int count) {
    const bool wasDay = m_layout == Layout::Day;
    m_layout = Layout::Day;
    // The sideways scroll is reset only when the layout, first day or count changes; repeating the
    // same call keeps it.
    if (!wasDay || first != m_firstDay || count != m_dayCount) {
        m_hOffset = 0;
    }
    m_firstDay = first;
    // The count is held to 1..kMaxDays; the first day is taken as given.
    m_dayCount = std::clamp(count, 1, kMaxDays);
    updateScrollBar();
    update();
    emit layoutChanged();
}

void CalendarView::showYear(int months, const QDate& date) {
    const int oldMonths = m_yearMonths;
    const QDate oldFirst = m_firstMonth;
    const bool wasYear = m_layout == Layout::Year;
    m_layout = Layout::Year;
    // Any value other than 12 or 6 becomes 3.
    m_yearMonths = (months == 12 || months == 6) ? months : 3;
    // The first month is aligned to a block of the size: with 3 months a date in August gives (8 -
    // 1) / 3 * 3 + 1 = 7, July; with 6 also July; with 12 always January.
    const int firstMonth = (date.month() - 1) / m_yearMonths * m_yearMonths + 1;
    m_firstMonth = QDate(date.year(), firstMonth, 1);
    // Offsets survive only when the same block is shown again.
    if (!wasYear || oldMonths != m_yearMonths || oldFirst != m_firstMonth) {
        m_hOffset = 0;
        m_vOffset = 0;
    }
    updateScrollBar();
    update();
    emit layoutChanged();
}

void CalendarView::Tagesansicht() {
    // The selection's finish is exclusive, so one day back gives the last selected day: 3 May
    // 00:00 to 6 May 00:00 shows 3 days; a selection inside one day still shows at least that day.
    const QDate first = m_selStart.date();
    const QDate last = m_selFinish.addDays(-1).date();
    showDays(first, std::max<qint64>(1, first.daysTo(last) + 1));
}

void CalendarView::Wochenansicht() {
    // The week of the selection's start, Monday to Sunday, and all seven days become the
    // selection.
    const QDate monday = Monday(m_selStart.date());
    showDays(monday, 7);
    selectDays(monday, monday.addDays(6));
}

void CalendarView::Monatsansicht() {
    // The month of the selection's start, shown day by day and selected whole.
    const QDate d = m_selStart.date();
    const QDate first(d.year(), d.month(), 1);
    showDays(first, d.daysInMonth());
    selectDays(first, first.addDays(d.daysInMonth() - 1));
}

void CalendarView::Quartalsansicht() {
    showYear(3, m_selStart.date());
}

void CalendarView::Halbjahresansicht() {
    showYear(6, m_selStart.date());
}

void CalendarView::Jahresansicht() {
    // Already in the Year layout the current first month is kept, so a quarter or half year widens
    // to its own year.
    showYear(12, m_layout == Layout::Year ? m_firstMonth : m_selStart.date());
}

int CalendarView::viewModeCode() const {
    if (m_layout == Layout::Day) {
        // Codes: 1 one day, 2 seven days, 3 any other count, 0 twelve months, 4 six months, 5
        // three months; seven days from any weekday also give 2.
        return m_dayCount == 1 ? 1 : m_dayCount == 7 ? 2 : 3;
    }
    return m_yearMonths == 12 ? 0 : m_yearMonths == 6 ? 4 : 5;
}

void CalendarView::restoreViewMode(int code, const QDate& today) {
    // The reverse of viewModeCode, built around the given day; codes 0 and any unknown code fall
    // to the twelve-month year.
    switch (code) {
        case 1:
            selectDays(today, today);
            showDays(today, 1);
            break;
        case 2: {
            const QDate monday = Monday(today);
            selectDays(monday, monday.addDays(6));
            showDays(monday, 7);
            break;
        }
        case 3: {
            const QDate first(today.year(), today.month(), 1);
            selectDays(first, first.addDays(today.daysInMonth() - 1));
            showDays(first, today.daysInMonth());
            // Brings today's column into sight when the month's columns scroll sideways.
            scrollToDay(today);
            break;
        }
        default:
            selectDays(today, today);
            showYear(code == 4 ? 6 : code == 5 ? 3 : 12, today);
            break;
    }
}

void CalendarView::goToDate(const QDate& date) {
    // The kind of view is kept: a year block stays the same size, a Monday week stays a week, a
    // whole month becomes the date's month, and anything else keeps its day count starting at the
    // date.
    if (m_layout == Layout::Year) {
        showYear(m_yearMonths, date);
    } else if (m_dayCount == 7 && m_firstDay.dayOfWeek() == 1) {
        showDays(Monday(date), 7);
    } else if (m_firstDay.day() == 1 && m_dayCount == m_firstDay.daysInMonth()) {
        showDays(QDate(date.year(), date.month(), 1), date.daysInMonth());
    } else {
        showDays(date, m_dayCount);
    }
    // The selection is set after the view moves, so it is the one date as a whole day.
    selectDays(date, date);
    scrollToDay(date);
}

void CalendarView::setReminderDues(const QList<QDateTime>& dues) {
    // The list is captured by value and handed out unchanged at every refresh.
    setReminderDueSource([dues] { return dues; });
}

void CalendarView::setReminderDueSource(std::function<QList<QDateTime>()> source) {
    m_dueSource = std::move(source);
    reminderDuesChanged();
}

void CalendarView::reminderDuesChanged() {
    // Marked stale only when a source is set; with none, the old list stays in m_dues.
    m_duesStale = bool(m_dueSource);
    update();
}

const QList<QDateTime>& CalendarView::reminderDues() const {
    // The source is asked lazily, at the first paint after a change, and the answer is reused for
    // every cell of that paint.
    if (m_duesStale) {
        m_duesStale = false;
        m_dues = m_dueSource();
    }
    return m_dues;
}

// --- selection ---

void CalendarView::setSelection(const QDateTime& start, const QDateTime& finish) {
    // The two ends may come in either order.
    QDateTime s = std::min(start, finish);
    QDateTime f = std::max(start, finish);
    if (m_layout == Layout::Year) {
        // In the Year layout selections are whole days: a finish already at midnight of a later
        // day is kept, any other finish moves to the next midnight; 3 May 10:00 to 5 May 15:00
        // becomes 3 May 00:00 to 6 May 00:00.
        s = QDateTime(s.date(), QTime(0, 0));
        if (f.time() != QTime(0, 0) || f.date() == s.date()) {
            f = QDateTime(f.date().addDays(1), QTime(0, 0));
        }
        // A year selection is cut to kMaxYearSelection days from its start.
        if (s.daysTo(f) > kMaxYearSelection) {
            f = s.addDays(kMaxYearSelection);
        }
    }
    // Anchor and cursor move to the start even when the selection itself does not change.
    m_anchor = m_cursor = s;
    // Whole-day only when both ends are at midnight and the range is not empty.
    m_anchorWholeDay = s.time() == QTime(0, 0) && f.time() == QTime(0, 0) && s != f;
    // No repaint and no signal when the selection is unchanged.
    if (s == m_selStart && f == m_selFinish) {
        return;
    }
    m_selStart = s;
    m_selFinish = f;
    update();
    emit selectionChanged();
}

void CalendarView::selectDays(const QDate& first, const QDate& last) {
    // The last day is inclusive: the finish is the midnight after it.
    setSelection(QDateTime(first, QTime(0, 0)), QDateTime(last.addDays(1), QTime(0, 0)));
    m_anchorWholeDay = true;
}

QList<CalendarOccurrence> CalendarView::selectedEvents() const {
    // At most one event is selected, so the list holds zero or one item.
    QList<CalendarOccurrence> out;
    if (m_selectedEvent) {
        out.append(*m_selectedEvent);
    }
    return out;
}

void CalendarView::selectEvent(const std::optional<CalendarOccurrence>& occurrence) {
    m_selectedEvent = occurrence;
    update();
}

// Unlike setSelection, anchor and cursor are left alone, and in time cells the later cell's own
// half hour is included: anchor 10:00 and other 9:00 select 9:00 to 10:30.
void CalendarView::selectCells(const QDateTime& anchor, const QDateTime& other, bool wholeDay) {
    const QDateTime a = std::min(anchor, other);
    const QDateTime b = std::max(anchor, other);
    QDateTime s;
    QDateTime f;
    if (wholeDay || m_layout == Layout::Year) {
        s = QDateTime(a.date(), QTime(0, 0));
        f = QDateTime(b.date().addDays(1), QTime(0, 0));
        // The cap keeps the anchor's side: dragging back from the anchor trims the start, dragging
        // forward trims the finish.
        if (m_layout == Layout::Year && s.daysTo(f) > kMaxYearSelection) {
            if (other < anchor) {
                s = f.addDays(-kMaxYearSelection);
            } else {
                f = s.addDays(kMaxYearSelection);
            }
        }
    } else {
        s = a;
        f = AddOnClock(b, 30 * 60);
    }
    // Signal and repaint only on a real change.
    if (s != m_selStart || f != m_selFinish) {
        m_selStart = s;
        m_selFinish = f;
        update();
        emit selectionChanged();
    }
}

// --- geometry ---

CalendarView::Geometry CalendarView::geometry(const QSize& size) const {
    Geometry g;
    g.size = size;
    g.layout = m_layout;
    if (m_layout == Layout::Year) {
        g.months = m_yearMonths;
        // Narrow widgets get the narrow month name column.
        g.nameWidth = size.width() < kNarrowYearBelow ? kNarrowMonthColumnWidth : kMonthColumnWidth;
        // Each scroll bar takes room from the other direction.
        bool sideways = false;
        bool downwards = false;
        // Two passes: a bar found in the first pass takes room from the other direction, which can
        // make that direction need a bar too. Example: the columns just fit, but the rows need a
        // vertical bar; the second pass takes its 16 pixels off the width and finds a sideways bar
        // is needed as well.
        for (int pass = 0; pass < 2; ++pass) {
            const int w = size.width() - g.nameWidth - (downwards ? kScrollBarWidth : 0);
            const int h = size.height() - kHeaderHeight - (sideways ? kScrollBarWidth : 0);
            sideways = w < kYearColumns * kMinYearColumnWidth;
            downwards = h < g.months * kMinYearRowHeight;
        }
        // The visible area is at least one pixel each way, so the rounding helpers never divide a
        // zero area.
        const int areaWidth =
            std::max(1, size.width() - g.nameWidth - (downwards ? kScrollBarWidth : 0));
        const int areaHeight =
            std::max(1, size.height() - kHeaderHeight - (sideways ? kScrollBarWidth : 0));
        g.yearHeader = QRect(g.nameWidth, 0, areaWidth, kHeaderHeight);
        g.yearBody = QRect(g.nameWidth, kHeaderHeight, areaWidth, areaHeight);
        // The content is never smaller than its minimum cells; what exceeds the visible area
        // becomes the scroll range.
        g.colsWidth = std::max(areaWidth, kYearColumns * kMinYearColumnWidth);
        g.rowsHeight = std::max(areaHeight, g.months * kMinYearRowHeight);
        g.hRange = g.colsWidth - areaWidth;
        g.vRange = g.rowsHeight - areaHeight;
        // Stored offsets are clamped here, so an offset left from a larger content shows the
        // nearest valid position.
        g.hOffset = std::clamp(m_hOffset, 0, g.hRange);
        g.vOffset = std::clamp(m_vOffset, 0, g.vRange);
        // Columns and rows start above and left of the body by the offsets; painting clips them to
        // the body.
        g.colsLeft = g.yearBody.left() - g.hOffset;
        g.rowsTop = g.yearBody.top() - g.vOffset;
        // A bar rectangle is set only where there is something to scroll.
        if (g.hRange > 0) {
            g.hScroll =
                QRect(g.yearBody.left(), g.yearBody.bottom() + 1, areaWidth, kScrollBarWidth);
        }
        if (g.vRange > 0) {
            g.vScroll =
                QRect(g.yearBody.right() + 1, g.yearBody.top(), kScrollBarWidth, areaHeight);
        }
        return g;
    }
    g.dayCount = m_dayCount;
    // The navigator runs the full height at the left edge.
    g.nav = QRect(0, 0, kNavigatorWidth, size.height());
    const int left = kNavigatorWidth + 1;
    // In the Day layout the width of the vertical bar is always kept free at the right.
    const int right = size.width() - kScrollBarWidth;
    // The visible part of the day columns; when the columns would be narrower
    // than kMinDayWidth they keep that width and scroll sideways.
    const int areaLeft = left + kTimeColumnWidth;
    const int areaWidth = std::max(1, right - areaLeft);
    // When m_dayCount * kMinDayWidth is wider than the visible area, the columns keep that width
    // and hRange is the overhang.
    g.daysWidth = std::max(areaWidth, m_dayCount * kMinDayWidth);
    g.hRange = g.daysWidth - areaWidth;
    g.hOffset = std::clamp(m_hOffset, 0, g.hRange);
    g.daysLeft = areaLeft - g.hOffset;
    // The sideways bar, when needed, takes its height off the bottom of the grid and time column.
    const int bottom = g.hRange > 0 ? size.height() - kScrollBarWidth : size.height();
    g.header = QRect(areaLeft, 0, areaWidth, kHeaderHeight);

    // The all-day area: one lane per overlapping all-day item.
    const QDate last = m_firstDay.addDays(m_dayCount - 1);
    // The last day of each lane. Items take the lowest lane whose last day lies before their first
    // day, in the order the store lists them.
    std::vector<QDate> laneEnds;
    for (const CalendarOccurrence& o : shownOccurrences(m_firstDay, last)) {
        const CalendarEvent* e = m_store.find(o.uid);
        if (!e || !InAllDayArea(*e, o)) {
            continue;
        }
        QDate f;
        QDate l;
        SpanDays(o, f, l);
        std::size_t lane = 0;
        // With >= a lane that ends on the item's first day is still busy, so two items touching on
        // one day stack.
        while (lane < laneEnds.size() && laneEnds[lane] >= f) {
            ++lane;
        }
        if (lane == laneEnds.size()) {
            laneEnds.push_back(l);
        } else {
            laneEnds[lane] = l;
        }
        g.allDayLanes.emplace_back(o, int(lane));
    }
    // The strip is always at least one lane high and at most kMaxAllDayLanes.
    const int lanes = std::clamp(int(laneEnds.size()), 1, kMaxAllDayLanes);
    // Two pixels of padding above and below the lanes, one pixel between lanes.
    g.allDay = QRect(areaLeft, kHeaderHeight, areaWidth, 4 + lanes * (kBarHeight + 1));
    // Time column and grid share the same top and height, from under the strip down to the bottom
    // or the sideways bar.
    g.timeColumn = QRect(left, g.allDay.bottom() + 1, kTimeColumnWidth,
                         std::max(1, bottom - g.allDay.bottom() - 1));
    g.grid = QRect(areaLeft, g.allDay.bottom() + 1, areaWidth, g.timeColumn.height());
    if (g.hRange > 0) {
        g.hScroll = QRect(areaLeft, bottom, areaWidth, kScrollBarWidth);
    }
    // The first slot is clamped so a full grid never runs past midnight: with 20 slots in view it
    // is at most 28.
    const int visible = std::max(1, g.grid.height() / kSlotHeight);
    g.firstSlot = std::clamp(m_firstSlot, 0, std::max(0, kSlotsPerDay - visible));
    return g;
}

void CalendarView::updateScrollBar() {
    // Copies the geometry into the bars and writes the clamped offsets back into the members, so
    // both agree after every layout change.
    const Geometry g = geometry(size());
    // Setting up a bar must not feed its old value (of the other layout) back
    // into the offsets: the offsets are set here from the geometry.
    const QSignalBlocker blockV(m_scroll);
    const QSignalBlocker blockH(m_hscroll);
    const bool year = m_layout == Layout::Year;
    if (g.hRange > 0) {
        m_hscroll->setGeometry(g.hScroll);
        m_hscroll->setRange(0, g.hRange);
        // A page is the visible width; a single step is one column.
        m_hscroll->setPageStep(year ? g.yearBody.width() : g.grid.width());
        m_hscroll->setSingleStep(
            std::max(1, year ? g.colsWidth / kYearColumns : g.daysWidth / g.dayCount));
        m_hscroll->setValue(g.hOffset);
        // The stored offset takes the clamped value.
        m_hOffset = g.hOffset;
        m_hscroll->show();
    } else {
        // Nothing to scroll sideways: the offset goes back to zero.
        m_hOffset = 0;
        m_hscroll->hide();
    }
    if (year) {
        if (g.vRange > 0) {
            m_scroll->setGeometry(g.vScroll);
            m_scroll->setRange(0, g.vRange);
            m_scroll->setPageStep(g.yearBody.height());
            m_scroll->setSingleStep(std::max(1, g.rowsHeight / g.months));
            // The year rows' offset is written back after clamping, as with the sideways one.
            m_scroll->setValue(g.vOffset);
            m_vOffset = g.vOffset;
            m_scroll->show();
        } else {
            m_vOffset = 0;
            m_scroll->hide();
        }
        return;
    }
    // In the Day layout the vertical bar counts slots and is shown even when all 48 fit, with a
    // range of zero.
    const int visible = std::max(1, g.grid.height() / kSlotHeight);
    m_scroll->setGeometry(width() - kScrollBarWidth, g.grid.top(), kScrollBarWidth,
                          g.grid.height());
    m_scroll->setRange(0, std::max(0, kSlotsPerDay - visible));
    m_scroll->setPageStep(visible);
    m_scroll->setSingleStep(1);
    m_scroll->setValue(std::clamp(m_firstSlot, 0, m_scroll->maximum()));
    // The bar's value after its own clamp becomes the stored first slot.
    m_firstSlot = m_scroll->value();
    m_scroll->show();
}

int CalendarView::horizontalOffset() const {
    // Read through geometry() so the value is clamped to the current size.
    return geometry(size()).hOffset;
}

int CalendarView::verticalOffset() const {
    // The Day layout scrolls by slots, not pixels, so its vertical pixel offset is zero.
    return m_layout == Layout::Year ? geometry(size()).vOffset : 0;
}

// Scrolls only as far as needed to bring the date's cell into view; a cell already in view changes
// nothing.
void CalendarView::scrollToDay(const QDate& date) {
    const Geometry g = geometry(size());
    if (m_layout == Layout::Year) {
        const QRect cell = dayCellRect(date);
        // Row of the date counted in months from m_firstMonth; dates outside the shown months are
        // ignored.
        const int r =
            (date.year() - m_firstMonth.year()) * 12 + date.month() - m_firstMonth.month();
        if (r < 0 || r >= g.months) {
            return;
        }
        int h = g.hOffset;
        int v = g.vOffset;
        // When the cell is larger than the body, its left and top edges win because they are
        // checked first.
        if (cell.left() < g.yearBody.left()) {
            h -= g.yearBody.left() - cell.left();
        } else if (cell.right() > g.yearBody.right()) {
            h += cell.right() - g.yearBody.right();
        }
        if (cell.top() < g.yearBody.top()) {
            v -= g.yearBody.top() - cell.top();
        } else if (cell.bottom() > g.yearBody.bottom()) {
            v += cell.bottom() - g.yearBody.bottom();
        }
        if (h != g.hOffset || v != g.vOffset) {
            m_hOffset = std::clamp(h, 0, g.hRange);
            m_vOffset = std::clamp(v, 0, g.vRange);
            updateScrollBar();
            update();
        }
        return;
    }
    // The Day layout only scrolls sideways here; the slot scroll is left alone.
    const qint64 i = m_firstDay.daysTo(date);
    if (g.hRange <= 0 || i < 0 || i >= g.dayCount) {
        return;
    }
    // Measured from the first column's left edge, so it compares directly with the scroll offset.
    const int x0 = g.dayX(int(i)) - g.daysLeft;  // from the first column's left edge
    const int x1 = g.dayX(int(i) + 1) - g.daysLeft;
    int offset = g.hOffset;
    if (x0 < offset) {
        offset = x0;
    } else if (x1 > offset + g.grid.width()) {
        offset = x1 - g.grid.width();
    }
    if (offset != g.hOffset) {
        m_hOffset = std::clamp(offset, 0, g.hRange);
        updateScrollBar();
        update();
    }
}

void CalendarView::scrollToSlot(int slot) {
    // No clamp here: updateScrollBar limits the slot to the bar's range and stores that.
    m_firstSlot = slot;
    updateScrollBar();
    update();
}

std::vector<CalendarView::Item> CalendarView::buildItems(const Geometry& g,
                                                         std::map<QDate, int>* hidden) const {
    std::vector<Item> items;
    if (g.layout == Layout::Year) {
        const QDate first = m_firstMonth;
        // The last day of the last shown month.
        const QDate last = m_firstMonth.addMonths(g.months).addDays(-1);
        // The all-day items with their days, worked out once for all rows
        // (date-time arithmetic is the costly part).
        struct Span {
            const CalendarOccurrence* o;
            QDate f;
            QDate l;
        };
        std::vector<Span> spans;
        for (const CalendarOccurrence& o : shownOccurrences(first, last)) {
            const CalendarEvent* e = m_store.find(o.uid);
            // In the year rows only events flagged AllDayEvent get bars; timed events, long ones
            // too, get none.
            if (!e || !e->AllDayEvent) {
                continue;
            }
            Span sp{&o, {}, {}};
            SpanDays(o, sp.f, sp.l);
            spans.push_back(sp);
        }
        // Stable, so items starting on the same day keep the store's order.
        std::stable_sort(spans.begin(), spans.end(),
                         [](const Span& a, const Span& b) { return a.f < b.f; });
        // Lanes are worked out per month row, so an event that spans months gets a bar in each
        // row, cut to that month.
        for (int r = 0; r < g.months; ++r) {
            const QDate month = m_firstMonth.addMonths(r);
            const QDate monthLast = month.addDays(month.daysInMonth() - 1);
            // Columns start on Monday, so day d of the month sits in column offset + d - 1.
            const int offset = month.dayOfWeek() - 1;
            // Under the day numbers, down to the row's line.
            const int barsTop = g.rowY(r) + 14;
            const int room = g.rowY(r + 1) - 1 - barsTop;
            struct Placed {
                const CalendarOccurrence* o;
                QDate f;
                QDate l;
                int lane;
            };
            std::vector<Placed> placed;
            std::vector<QDate> laneEnds;
            for (const Span& sp : spans) {
                if (sp.l < month || sp.f > monthLast) {
                    continue;
                }
                const QDate f = std::max(sp.f, month);
                const QDate l = std::min(sp.l, monthLast);
                std::size_t lane = 0;
                // First fit as in the day layout: the lowest lane whose last day is before this
                // bar's first day.
                while (lane < laneEnds.size() && laneEnds[lane] >= f) {
                    ++lane;
                }
                if (lane == laneEnds.size()) {
                    laneEnds.push_back(l);
                } else {
                    laneEnds[lane] = l;
                }
                placed.push_back({sp.o, f, l, int(lane)});
            }
            // Full bars while they fit. Where overlapping events need more
            // lanes than fit, the first lane gets what the thin bars of the
            // others leave (a second event of a day in a short row still
            // shows); when even thin bars do not fit, the day's "+N" goes on
            // top and the events beyond the thin bars under it are counted
            // there.
            const int fullLanes = std::max(0, (room + 1) / (kBarHeight + 1));
            // A cluster is a run of bars whose days overlap in a chain; since bars arrive sorted
            // by first day, it ends at the first bar starting after every earlier one has ended.
            // Each cluster sizes its own lanes.
            for (std::size_t i = 0; i < placed.size();) {
                std::size_t j = i;
                QDate clusterEnd = placed[i].l;
                int lanes = 0;
                for (; j < placed.size() && placed[j].f <= clusterEnd; ++j) {
                    clusterEnd = std::max(clusterEnd, placed[j].l);
                    lanes = std::max(lanes, placed[j].lane + 1);
                }
                int lead = 0;            // above the first lane: the "+N"
                int top = kBarHeight;    // the first lane's height
                int other = kBarHeight;  // the other lanes'
                int shownLanes = lanes;
                if (lanes > fullLanes) {
                    other = kThinBarHeight;
                    // The first lane takes what the thin lanes leave, but never more than a full
                    // bar: room minus (lanes - 1) * (kThinBarHeight + 1).
                    top = std::min(kBarHeight, room - (lanes - 1) * (other + 1));
                    // When even that is thinner than a thin bar, every lane goes thin,
                    // kMoreMarkHeight is kept on top for the "+N", and only the thin lanes that
                    // fit below it are shown.
                    if (top < kThinBarHeight) {
                        lead = kMoreMarkHeight;
                        top = kThinBarHeight;
                        shownLanes = std::max(0, (room - lead + 1) / (kThinBarHeight + 1));
                    }
                }
                for (; i < j; ++i) {
                    const Placed& pl = placed[i];
                    if (pl.lane >= shownLanes) {
                        // A bar with no lane is counted on each day it covers within this month,
                        // and only when the caller asked for counts.
                        for (QDate d = pl.f; hidden && d <= pl.l; d = d.addDays(1)) {
                            ++(*hidden)[d];
                        }
                        continue;
                    }
                    const int y =
                        barsTop + lead + (pl.lane == 0 ? 0 : top + 1 + (pl.lane - 1) * (other + 1));
                    // One pixel inside the cell borders; the right end is the left edge of the
                    // column after the last day.
                    const int x0 = g.colX(offset + pl.f.day() - 1) + 1;
                    const int x1 = g.colX(offset + pl.l.day()) - 1;
                    items.push_back({QRect(x0, y, std::max(1, x1 - x0), pl.lane == 0 ? top : other),
                                     *pl.o, true});
                }
            }
        }
        return items;
    }

    // Day layout: the all-day area's bars...
    const QDate last = m_firstDay.addDays(g.dayCount - 1);
    for (const auto& [o, lane] : g.allDayLanes) {
        // Lanes past the cap have no room in the strip's height.
        if (lane >= kMaxAllDayLanes) {
            continue;
        }
        QDate f;
        QDate l;
        SpanDays(o, f, l);
        // Cut to the shown days, so a long event starting earlier still begins at the first
        // column.
        f = std::max(f, m_firstDay);
        l = std::min(l, last);
        // Two pixels of margin on either side inside the day columns.
        const int x0 = g.dayX(int(m_firstDay.daysTo(f))) + 2;
        const int x1 = g.dayX(int(m_firstDay.daysTo(l)) + 1) - 2;
        const int y = g.allDay.top() + 2 + lane * (kBarHeight + 1);
        items.push_back({QRect(x0, y, std::max(1, x1 - x0), kBarHeight), o, true});
    }
    // ...then the timed events of each day, overlapping ones side by side.
    const QList<CalendarOccurrence>& all = shownOccurrences(m_firstDay, last);
    for (int i = 0; i < g.dayCount; ++i) {
        const QDate day = m_firstDay.addDays(i);
        const QDateTime dayStart(day, QTime(0, 0));
        const QDateTime dayEnd = dayStart.addDays(1);
        struct Seg {
            CalendarOccurrence o;
            QDateTime s;
            QDateTime f;
            int lane = 0;
            int lanes = 1;
        };
        std::vector<Seg> segs;
        for (const CalendarOccurrence& o : all) {
            const CalendarEvent* e = m_store.find(o.uid);
            // Items that belong in the all-day strip, and occurrences whose event is gone from the
            // store, get no segment.
            if (!e || InAllDayArea(*e, o)) {
                continue;
            }
            QDateTime s = std::max(o.Start, dayStart);
            QDateTime f = std::min(o.Finish, dayEnd);
            // Skipped are segments starting on or after the day's end, ending on or before its
            // start, and zero-length ones before it; a zero-length event exactly at midnight is
            // kept.
            if (o.Start >= dayEnd || (o.Finish <= dayStart && o.Finish != o.Start) ||
                (o.Finish == o.Start && o.Start < dayStart)) {
                continue;
            }
            // Zero-length items get half an hour on the clock, not past the day's end: 10:00 to
            // 10:00 is drawn as 10:00 to 10:30.
            if (f <= s) {
                f = std::min(AddOnClock(s, 30 * 60), dayEnd);
            }
            segs.push_back({o, s, f});
        }
        std::stable_sort(segs.begin(), segs.end(),
                         [](const Seg& a, const Seg& b) { return a.s < b.s; });
        std::size_t clusterStart = 0;
        QDateTime clusterEnd;
        std::vector<QDateTime> laneEnds;
        // Sets every member of the closing cluster to the number of lanes it used, so they split
        // the column width evenly.
        auto closeCluster = [&](std::size_t end) {
            for (std::size_t k = clusterStart; k < end; ++k) {
                segs[k].lanes = int(laneEnds.size());
            }
        };
        for (std::size_t k = 0; k < segs.size(); ++k) {
            // A segment starting at or after the end of every earlier one starts a new cluster
            // with fresh lanes.
            if (k > clusterStart && segs[k].s >= clusterEnd) {
                closeCluster(k);
                clusterStart = k;
                laneEnds.clear();
            }
            std::size_t lane = 0;
            // With > a lane is free when its last end equals the new start, so 10:00–11:00 and
            // 11:00–12:00 share a lane and full width.
            while (lane < laneEnds.size() && laneEnds[lane] > segs[k].s) {
                ++lane;
            }
            if (lane == laneEnds.size()) {
                laneEnds.push_back(segs[k].f);
            } else {
                laneEnds[lane] = segs[k].f;
            }
            segs[k].lane = int(lane);
            clusterEnd = k == clusterStart ? segs[k].f : std::max(clusterEnd, segs[k].f);
        }
        closeCluster(segs.size());
        // One pixel from the column's left line and five free at the right, which stay clickable
        // as the slot underneath.
        const int x0 = g.dayX(i) + 1;
        const int w = g.dayX(i + 1) - x0 - 5;
        for (const Seg& s : segs) {
            const double startSlot = WallSlot(s.s, day);
            const double endSlot = WallSlot(s.f, day);
            const int y0 = g.slotY(startSlot);
            // Never lower than one bar: a 10:00–10:15 event from slot 20 to 20.5 still gets
            // kBarHeight.
            const int h = std::max(kBarHeight, g.slotY(endSlot) - y0);
            // Lanes split the width evenly: 100 pixels over 3 lanes start at 0, 33 and 66, each 32
            // wide.
            const int lx = x0 + s.lane * w / s.lanes;
            const int lw = w / s.lanes - 1;
            items.push_back({QRect(lx, y0 + 1, std::max(1, lw), h - 1), s.o, false});
        }
    }
    return items;
}

std::vector<CalendarView::Item> CalendarView::items() const {
    return buildItems(geometry(size()));
}

// Builds every item again to get the count, so each call costs a full layout; the Day layout never
// fills counts and gives 0.
int CalendarView::hiddenAllDayEvents(const QDate& date) const {
    std::map<QDate, int> hidden;
    buildItems(geometry(size()), &hidden);
    const auto it = hidden.find(date);
    return it == hidden.end() ? 0 : it->second;
}

std::optional<CalendarOccurrence> CalendarView::eventAt(const QPoint& pos) const {
    const Geometry g = geometry(size());
    const std::vector<Item> all = buildItems(g);
    // Searched from the back, so the bar drawn on top wins.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        // Timed bars scrolled above or below the grid lie outside it on screen and are not hit.
        if (!it->allDayArea && g.layout == Layout::Day && !g.grid.contains(pos)) {
            continue;
        }
        if (it->rect.contains(pos)) {
            return it->occurrence;
        }
    }
    return std::nullopt;
}

std::optional<QDateTime> CalendarView::cellAt(const QPoint& pos, bool* wholeDay) const {
    return cellAt(geometry(size()), pos, wholeDay);
}

std::optional<QDateTime> CalendarView::cellAt(const Geometry& g, const QPoint& pos,
                                              bool* wholeDay) const {
    // The wholeDay out-parameter is optional; without it the flag is written to a local.
    bool dummy = false;
    bool& whole = wholeDay ? *wholeDay : dummy;
    if (g.layout == Layout::Year) {
        if (!g.yearBody.contains(pos)) {
            return std::nullopt;
        }
        // The last row and column also take points past their edges.
        int r = 0;
        while (r + 1 < g.months && pos.y() >= g.rowY(r + 1)) {
            ++r;
        }
        int c = 0;
        while (c + 1 < kYearColumns && pos.x() >= g.colX(c + 1)) {
            ++c;
        }
        const QDate month = m_firstMonth.addMonths(r);
        // Cells before the 1st and after the last day of a month are blank and give no date.
        const int day = c - (month.dayOfWeek() - 1) + 1;
        if (day < 1 || day > month.daysInMonth()) {
            return std::nullopt;
        }
        whole = true;
        return QDateTime(QDate(month.year(), month.month(), day), QTime(0, 0));
    }
    // The all-day strip shares the grid's left and width, so this test covers both.
    if (pos.x() < g.grid.left() || pos.x() > g.grid.right()) {
        return std::nullopt;
    }
    int i = 0;
    while (i + 1 < g.dayCount && pos.x() >= g.dayX(i + 1)) {
        ++i;
    }
    const QDate day = m_firstDay.addDays(i);
    // The all-day strip gives the day's midnight as a whole-day cell.
    if (g.allDay.contains(pos)) {
        whole = true;
        return QDateTime(day, QTime(0, 0));
    }
    if (!g.grid.contains(pos)) {
        return std::nullopt;
    }
    // The slot under the point: with firstSlot 16 and a point three slot heights below the grid's
    // top, slot 19, 09:30.
    const int slot = g.firstSlot + (pos.y() - g.grid.top()) / kSlotHeight;
    if (slot >= kSlotsPerDay) {
        return std::nullopt;
    }
    whole = false;
    const QDateTime start = SlotStart(day, slot);
    // In a slot the clock skips, the time the clock goes on with.
    return start.isValid() ? start : AddOnClock(QDateTime(day, QTime(0, 0)), slot * 1800);
}

QRect CalendarView::slotRect(const QDateTime& slotStart) const {
    const Geometry g = geometry(size());
    if (g.layout != Layout::Day) {
        return {};
    }
    const qint64 i = m_firstDay.daysTo(slotStart.date());
    // The slot of a time of day; minutes within the half hour are dropped, so 10:40 gives slot 21.
    const int slot = slotStart.time().hour() * 2 + slotStart.time().minute() / 30;
    const int y = g.slotY(slot);
    return QRect(g.dayX(int(i)), y, g.dayX(int(i) + 1) - g.dayX(int(i)), kSlotHeight);
}

QRect CalendarView::dayCellRect(const QDate& date) const {
    const Geometry g = geometry(size());
    if (g.layout == Layout::Day) {
        // In the Day layout a date's cell is its column in the all-day strip.
        const qint64 i = m_firstDay.daysTo(date);
        return QRect(g.dayX(int(i)), g.allDay.top(), g.dayX(int(i) + 1) - g.dayX(int(i)),
                     g.allDay.height());
    }
    return yearCellRect(g, date);
}

QRect CalendarView::yearCellRect(const Geometry& g, const QDate& date) const {
    // Row in months from m_firstMonth; column is the weekday of the month's first plus the day,
    // both from zero.
    const int r = (date.year() - m_firstMonth.year()) * 12 + date.month() - m_firstMonth.month();
    const int c = QDate(date.year(), date.month(), 1).dayOfWeek() - 1 + date.day() - 1;
    return QRect(g.colX(c), g.rowY(r), g.colX(c + 1) - g.colX(c), g.rowY(r + 1) - g.rowY(r));
}

// --- painting ---

void CalendarView::paintEvent(QPaintEvent*) {
    // Emitted before painting, with the year of the selection start.
    emit dayHeaderPainting(selectionYear());
    QPainter p(this);
    paintView(p, size());
}

void CalendarView::resizeEvent(QResizeEvent*) {
    // Only the bars need placing here; Qt paints again after a resize.
    updateScrollBar();
}

// Paints the layout as it would look at the given size, using the widget's own offsets clamped to
// that size; the scroll bars are child widgets and are not in the picture.
QImage CalendarView::renderImage(const QSize& size) const {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    paintView(p, size);
    return image;
}

QImage CalendarView::renderCentred(const QSize& pictureSize) const {
    QImage image(pictureSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // The widget's own size is drawn in the middle of the picture; a smaller picture cuts equally
    // from every side.
    p.translate((pictureSize.width() - width()) / 2, (pictureSize.height() - height()) / 2);
    paintView(p, size());
    return image;
}

void CalendarView::paintView(QPainter& p, const QSize& size) const {
    const Geometry g = geometry(size);
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    std::map<QDate, int> hidden;
    // Building the items fills the year counts that paintYearMarks draws.
    const std::vector<Item> all = buildItems(g, &hidden);
    if (g.layout == Layout::Year) {
        paintYearLayout(p, g);
        p.save();
        p.setClipRect(g.yearBody);
        // Bars are drawn over the cells and clipped to the body, and the marks and counts come
        // last, on top.
        paintItems(p, g, all);
        paintYearMarks(p, g, hidden);
        p.restore();
    } else {
        paintNavigator(p, g);
        paintDayLayout(p, g);
        p.save();
        // Timed bars scrolled out of the grid stay off the header and time column.
        p.setClipRect(g.allDay.united(g.grid));
        paintItems(p, g, all);
        p.restore();
    }
}

void CalendarView::paintNavigator(QPainter& p, const Geometry& g) const {
    p.save();
    p.setClipRect(g.nav);
    p.fillRect(g.nav, ViewPalette::kNavigatorOdd);
    const QLocale locale(QLocale::German, QLocale::Germany);
    const QDate firstMonth(m_firstDay.year(), m_firstDay.month(), 1);
    const QDate lastShown = m_firstDay.addDays(m_dayCount - 1);
    const QDate t = today();
    const QStringList weekdays = {QStringLiteral("Mo"), QStringLiteral("Di"), QStringLiteral("Mi"),
                                  QStringLiteral("Do"), QStringLiteral("Fr"), QStringLiteral("Sa"),
                                  QStringLiteral("So")};
    const int x0 = g.nav.left();
    // Months from the first shown day's month downward, as many as start within the height; the
    // last one can be cut off by the clip.
    for (int m = 0; m * kNavMonthHeight < g.nav.height(); ++m) {
        const QDate month = firstMonth.addMonths(m);
        const int top = m * kNavMonthHeight;
        const QRect head(x0, top, kNavigatorWidth, 20);
        p.fillRect(head, ViewPalette::kNavigatorHeader);
        p.setPen(Qt::black);
        QFont bold = SmallFont(8);
        bold.setBold(true);
        p.setFont(bold);
        p.drawText(head, Qt::AlignCenter,
                   locale.standaloneMonthName(month.month()) + QLatin1Char(' ') +
                       QString::number(month.year()));
        const QRect content(x0, top + 20, kNavigatorWidth, kNavMonthHeight - 20);
        // Even-numbered months get a white body, odd ones the navigator colour.
        p.fillRect(content,
                   month.month() % 2 == 0 ? QColor(Qt::white) : ViewPalette::kNavigatorOdd);
        p.setFont(SmallFont(7));
        p.setPen(QColor(90, 90, 90));
        for (int c = 0; c < 7; ++c) {
            p.drawText(QRect(x0 + c * kNavCell, top + 20, kNavCell, 16), Qt::AlignCenter,
                       weekdays[c]);
        }
        p.setPen(QColor(180, 180, 180));
        p.drawLine(x0 + 4, top + 36, x0 + kNavigatorWidth - 4, top + 36);
        const int offset = month.dayOfWeek() - 1;
        for (int d = 1; d <= month.daysInMonth(); ++d) {
            const QDate date(month.year(), month.month(), d);
            // Day cells fill seven-column rows under the line at 36, starting at pixel 37.
            const int cell = offset + d - 1;
            const QRect r(x0 + (cell % 7) * kNavCell, top + 37 + (cell / 7) * 16, kNavCell, 16);
            // The days the columns show are shaded.
            if (date >= m_firstDay && date <= lastShown) {
                p.fillRect(r.adjusted(1, 0, -1, 0), ViewPalette::kNavigatorShown);
            }
            if (date == t) {
                p.setPen(QColor(200, 30, 30));
                p.drawRect(r.adjusted(2, 0, -3, -1));
            }
            // Sundays in red, other days in black.
            p.setPen(date.dayOfWeek() == 7 ? QColor(190, 40, 40) : QColor(Qt::black));
            p.drawText(r, Qt::AlignCenter, QString::number(d));
        }
    }
    p.setPen(QColor(160, 160, 160));
    p.drawLine(g.nav.topRight(), g.nav.bottomRight());
    p.restore();
}

static void DrawWeekMark(QPainter& p, const QRect& cell, const QDate& monday, bool timeSlot) {
    p.save();
    QFont f = SmallFont(7);
    f.setStyleStrategy(QFont::PreferDefault);
    p.setFont(f);
    p.setPen(ViewPalette::kWeekMark);
    // The mark's text comes from WeekMarkText, which gets the cell's width and whether it is a
    // time slot; save and restore keep font and pen from spilling into later drawing.
    const QString text = WeekMarkText(monday, cell.width(), timeSlot);
    p.drawText(cell.adjusted(2, 0, 0, -1), Qt::AlignLeft | Qt::AlignBottom, text);
    p.restore();
}

static void DrawReminderMark(QPainter& p, const QRect& cell) {
    // Placed 11 pixels from the cell's right edge and 17 from its bottom.
    p.drawPixmap(cell.right() + 1 - 11, cell.bottom() + 1 - 17, CalendarArtwork::reminderMark());
}

void CalendarView::paintDayLayout(QPainter& p, const Geometry& g) const {
    const QLocale locale(QLocale::German, QLocale::Germany);
    const QDate t = today();
    // Day headers.
    p.fillRect(QRect(g.timeColumn.left(), 0, kTimeColumnWidth, g.allDay.bottom() + 1),
               ViewPalette::kHeader);
    if (g.hRange > 0) {
        // The strip under the grid, beside and under the sideways bar, in header colour.
        p.fillRect(QRect(g.timeColumn.left(), g.grid.bottom() + 1,
                         g.size.width() - g.timeColumn.left(), kScrollBarWidth),
                   ViewPalette::kHeader);
    }
    // The day columns in sight (the rest lies scrolled away sideways).
    int firstCol = 0;
    // firstCol is the first column whose right edge reaches past the grid's left; endCol is one
    // past the last column starting within it.
    while (firstCol + 1 < g.dayCount && g.dayX(firstCol + 1) <= g.grid.left()) {
        ++firstCol;
    }
    int endCol = firstCol;
    while (endCol < g.dayCount && g.dayX(endCol) <= g.grid.right()) {
        ++endCol;
    }
    // The longest form of the date that fits every header, so that all days
    // read alike.
    const auto headerForms = [&locale](const QDate& day) {
        const QString weekday = locale.dayName(day.dayOfWeek(), QLocale::ShortFormat);
        return QStringList{locale.dayName(day.dayOfWeek()) + QStringLiteral(", ") +
                               QString::number(day.day()) + QStringLiteral(". ") +
                               locale.monthName(day.month()) + QLatin1Char(' ') +
                               QString::number(day.year()),
                           weekday + QLatin1Char(' ') + day.toString(QStringLiteral("dd.MM.yyyy")),
                           weekday + QLatin1Char(' ') + day.toString(QStringLiteral("dd.MM.")),
                           weekday + QLatin1Char(' ') + QString::number(day.day()),
                           weekday.left(2) + QLatin1Char(' ') + QString::number(day.day()),
                           QString::number(day.day())};
    };
    p.setFont(SmallFont(8));
    int form = 0;
    // Forms 0 to 4 are measured with 6 pixels of margin; when none fits every day, form 5 is used
    // without measuring.
    for (; form < 5; ++form) {
        bool fits = true;
        // All shown days are checked, not only those in sight, so the form does not change while
        // scrolling sideways.
        for (int i = 0; i < g.dayCount && fits; ++i) {
            const QDate day = m_firstDay.addDays(i);
            fits = p.fontMetrics().horizontalAdvance(headerForms(day)[form]) + 6 <=
                   g.dayX(i + 1) - g.dayX(i);
        }
        if (fits) {
            break;
        }
    }
    p.save();
    p.setClipRect(g.header.united(g.allDay));
    for (int i = firstCol; i < endCol; ++i) {
        const QDate day = m_firstDay.addDays(i);
        const QRect head(g.dayX(i), 0, g.dayX(i + 1) - g.dayX(i), kHeaderHeight);
        p.fillRect(head, ViewPalette::headerColour(day, t));
        p.setPen(QColor(160, 160, 160));
        p.drawRect(head.adjusted(0, 0, -1, -1));
        p.setFont(SmallFont(8));
        p.setPen(Qt::black);
        p.drawText(head, Qt::AlignCenter, headerForms(day)[form]);

        // The all-day cell of the day.
        const QRect cell(g.dayX(i), g.allDay.top(), head.width(), g.allDay.height());
        p.fillRect(cell, Rgb(YearCellColour(day, t)));
        // The day's midnight decides the strip's mark; timed slots test their own start further
        // down.
        if (HasWeekMark(QDateTime(day, QTime(0, 0)), true)) {
            DrawWeekMark(p, cell, day, false);
        }
        p.setPen(QColor(190, 190, 190));
        p.drawRect(cell.adjusted(0, 0, -1, -1));
    }
    // Selection in the all-day area (whole days).
    const bool wholeSelection =
        m_selStart.time() == QTime(0, 0) && m_selFinish.time() == QTime(0, 0);
    if (wholeSelection) {
        for (int i = firstCol; i < endCol; ++i) {
            const QDateTime ds(m_firstDay.addDays(i), QTime(0, 0));
            if (ds >= m_selStart && ds < m_selFinish) {
                p.fillRect(
                    QRect(g.dayX(i), g.allDay.top(), g.dayX(i + 1) - g.dayX(i), g.allDay.height()),
                    ViewPalette::kSelection);
            }
        }
    }

    p.restore();

    // Time column and slots.
    const int lastSlot = std::min(kSlotsPerDay, g.firstSlot + g.grid.height() / kSlotHeight + 2);
    p.save();
    p.setClipRect(g.timeColumn);
    p.fillRect(g.timeColumn, ViewPalette::kHeader);
    p.setPen(QColor(60, 60, 60));
    p.setFont(SmallFont(9));
    for (int s = g.firstSlot; s < lastSlot; s += 1) {
        // Hours are labelled at even slots, each label in the height of its first half hour.
        if (s % 2 == 0) {
            p.drawText(QRect(g.timeColumn.left(), g.slotY(s), kTimeColumnWidth - 6, kSlotHeight),
                       Qt::AlignRight | Qt::AlignVCenter,
                       QTime(s / 2, 0).toString(QStringLiteral("HH:mm")));
        }
    }
    p.restore();
    p.save();
    p.setClipRect(g.grid);
    for (int s = g.firstSlot; s < lastSlot; ++s) {
        const int y = g.slotY(s);
        for (int i = firstCol; i < endCol; ++i) {
            const QDate day = m_firstDay.addDays(i);
            const QDateTime slotStart = SlotStart(day, s);
            const QRect cell(g.dayX(i), y, g.dayX(i + 1) - g.dayX(i), kSlotHeight);
            // Work time is Monday to Friday, from kWorkStartHour up to kWorkEndHour.
            const bool work =
                day.dayOfWeek() <= 5 && s >= kWorkStartHour * 2 && s < kWorkEndHour * 2;
            p.fillRect(cell, work ? ViewPalette::kWorkTime : ViewPalette::kFreeTime);
            // A slot counts as selected when its start lies within the selection's half-open
            // range.
            if (slotStart >= m_selStart && slotStart < m_selFinish && !wholeSelection) {
                p.fillRect(cell, ViewPalette::kSelection);
            }
            // An odd slot ends on the full hour and gets the darker line.
            p.setPen(s % 2 == 1 ? QColor(205, 205, 205) : QColor(228, 228, 228));
            p.drawLine(cell.left(), cell.bottom(), cell.right(), cell.bottom());
            p.setPen(QColor(175, 175, 175));
            p.drawLine(cell.left(), cell.top(), cell.left(), cell.bottom());
            if (HasWeekMark(slotStart, false)) {
                DrawWeekMark(p, cell, day, true);
            }
            // The mark goes where ReminderMarks finds any due in the slot.
            if (!ReminderMarks(reminderDues(), MarkView::TimeSlots, slotStart).isEmpty()) {
                DrawReminderMark(p, cell);
            }
        }
    }
    p.restore();
    p.setPen(QColor(150, 150, 150));
    p.drawLine(g.grid.topLeft(), g.grid.topRight());
}

void CalendarView::paintYearLayout(QPainter& p, const Geometry& g) const {
    const QLocale locale(QLocale::German, QLocale::Germany);
    const QDate t = today();
    const QStringList weekdays = {QStringLiteral("Mo"), QStringLiteral("Di"), QStringLiteral("Mi"),
                                  QStringLiteral("Do"), QStringLiteral("Fr"), QStringLiteral("Sa"),
                                  QStringLiteral("So")};
    // The frame around the scrolled parts (header row, name column, the
    // corners beside the scroll bars).
    p.fillRect(QRect(QPoint(0, 0), g.size), ViewPalette::kHeader);
    // The columns in sight.
    int firstCol = 0;
    // The columns in sight, found as in the day layout.
    while (firstCol + 1 < kYearColumns && g.colX(firstCol + 1) <= g.yearBody.left()) {
        ++firstCol;
    }
    int endCol = firstCol;
    while (endCol < kYearColumns && g.colX(endCol) <= g.yearBody.right()) {
        ++endCol;
    }
    // Header: weekdays over the columns.
    p.save();
    p.setClipRect(g.yearHeader);
    p.setFont(SmallFont(8));
    for (int c = firstCol; c < endCol; ++c) {
        const QRect r(g.colX(c), 0, g.colX(c + 1) - g.colX(c), kHeaderHeight);
        // Column 0 is Monday in every row, so columns 5 and 6 modulo 7 are Saturday and Sunday.
        if (c % 7 >= 5) {
            p.fillRect(r, c % 7 == 5 ? ViewPalette::kSaturdayHeader : ViewPalette::kSundayHeader);
        }
        p.setPen(Qt::black);
        // Below 18 pixels only the weekday's first letter.
        p.drawText(r, Qt::AlignCenter, r.width() >= 18 ? weekdays[c % 7] : weekdays[c % 7].left(1));
        p.setPen(QColor(170, 170, 170));
        p.drawLine(r.topRight(), r.bottomRight());
    }
    p.restore();
    for (int r = 0; r < g.months; ++r) {
        const QDate month = m_firstMonth.addMonths(r);
        const int top = g.rowY(r);
        const int bottom = g.rowY(r + 1);
        // Rows fully above or below the body are skipped.
        if (bottom <= g.yearBody.top() || top > g.yearBody.bottom()) {
            continue;
        }
        // The month's name (over its year when the column is too narrow).
        p.save();
        p.setClipRect(QRect(0, g.yearBody.top(), g.nameWidth, g.yearBody.height()));
        const QRect nameCell(0, top, g.nameWidth, bottom - top);
        p.setPen(Qt::black);
        QFont f = SmallFont(8);
        f.setBold(true);
        p.setFont(f);
        const QString name = locale.standaloneMonthName(month.month());
        const QString year = QString::number(month.year());
        const QString oneLine = name + QLatin1Char(' ') + year;
        const QRect nameText = nameCell.adjusted(4, 0, -2, 0);
        // (A row is never lower than two lines: kMinYearRowHeight.)
        if (p.fontMetrics().elidedText(oneLine, Qt::ElideRight, nameText.width()) != oneLine) {
            p.drawText(nameText, Qt::AlignLeft | Qt::AlignVCenter,
                       p.fontMetrics().elidedText(name, Qt::ElideRight, nameText.width()) +
                           QLatin1Char('\n') + year);
        } else {
            p.drawText(nameText, Qt::AlignLeft | Qt::AlignVCenter,
                       p.fontMetrics().elidedText(oneLine, Qt::ElideRight, nameText.width()));
        }
        p.setPen(QColor(170, 170, 170));
        p.drawLine(0, bottom - 1, g.nameWidth, bottom - 1);
        p.restore();

        p.save();
        p.setClipRect(g.yearBody);
        const int offset = month.dayOfWeek() - 1;
        for (int c = firstCol; c < endCol; ++c) {
            const QRect cell(g.colX(c), top, g.colX(c + 1) - g.colX(c), bottom - top);
            // The column's day in this month: zero or below, or past the month's length, is a
            // blank cell.
            const int day = c - offset + 1;
            if (day < 1 || day > month.daysInMonth()) {
                p.fillRect(cell, ViewPalette::kOutside);
                continue;
            }
            const QDate date(month.year(), month.month(), day);
            const QDateTime cellStart(date, QTime(0, 0));
            p.fillRect(cell, Rgb(YearCellColour(date, t)));
            // A cell is selected when its midnight lies within the selection.
            if (cellStart >= m_selStart && cellStart < m_selFinish) {
                p.fillRect(cell, ViewPalette::kSelection);
            }
            p.setFont(SmallFont(7));
            p.setPen(QColor(70, 70, 70));
            p.drawText(cell.adjusted(2, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                       QString::number(day));
            // Only Mondays carry the week mark in the year grid.
            if (date.dayOfWeek() == 1) {
                DrawWeekMark(p, cell, date, false);
            }
        }
        p.setPen(QColor(200, 200, 200));
        // <= draws the right edge of the last column in sight too.
        for (int c = firstCol; c <= endCol; ++c) {
            p.drawLine(g.colX(c), top, g.colX(c), bottom - 1);
        }
        p.setPen(QColor(170, 170, 170));
        p.drawLine(g.yearBody.left(), bottom - 1, g.yearBody.right(), bottom - 1);
        p.restore();
    }
}

// Over the bars: the reminder marks and the count of the events a row has
// no room for.
void CalendarView::paintYearMarks(QPainter& p, const Geometry& g,
                                  const std::map<QDate, int>& hidden) const {
    // Every day of the shown months, end exclusive; cells out of sight are skipped.
    const QDate end = m_firstMonth.addMonths(g.months);
    for (QDate d = m_firstMonth; d < end; d = d.addDays(1)) {
        const QRect cell = yearCellRect(g, d);
        if (!cell.intersects(g.yearBody)) {
            continue;
        }
        if (!ReminderMarks(reminderDues(), MarkView::Year, QDateTime(d, QTime(0, 0))).isEmpty()) {
            DrawReminderMark(p, cell);
        }
    }
    p.setFont(SmallFont(7));
    p.setPen(QColor(20, 20, 20));
    // The "+N" sits 14 pixels under the row's top, in the lead that buildItems keeps free above
    // the thin bars.
    for (const auto& [day, count] : hidden) {
        const QRect cell = yearCellRect(g, day);
        if (cell.intersects(g.yearBody)) {
            p.drawText(QRect(cell.left() + 2, cell.top() + 14, cell.width() - 3, kMoreMarkHeight),
                       Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("+%1").arg(count));
        }
    }
}

void CalendarView::paintItems(QPainter& p, const Geometry& g,
                              const std::vector<Item>& items) const {
    // Passed to EventDisplayText together with the selection's year.
    const bool year = g.layout == Layout::Year;
    const int selYear = selectionYear();
    for (const Item& item : items) {
        const CalendarEvent* e = m_store.find(item.occurrence.uid);
        // Items whose event has left the store are not drawn.
        if (!e) {
            continue;
        }
        if (!item.allDayArea && !g.grid.intersects(item.rect)) {
            continue;
        }
        const QColor fill = Rgb(e->LabelColor);
        // An item is selected when it is the selected occurrence; during a drag preview every item
        // of that uid counts, since the preview's start differs from the stored one.
        const bool selected =
            m_selectedEvent && m_selectedEvent->uid == item.occurrence.uid &&
            (m_selectedEvent->Start == item.occurrence.Start || (m_preview && m_dragStarted));
        p.setPen(selected ? QPen(QColor(20, 20, 20), 2) : QPen(fill.darker(150), 1));
        // Holiday kinds always have a grey border unless selected.
        if (IsHolidayKind(e->TaskIndex)) {
            p.setPen(selected ? QPen(QColor(20, 20, 20), 2) : QPen(QColor(150, 150, 150), 1));
        }
        p.setBrush(fill);
        // The outline is drawn one pixel in, so it stays inside the rectangle.
        p.drawRect(item.rect.adjusted(0, 0, -1, -1));
        p.setBrush(Qt::NoBrush);
        int x = item.rect.left() + 2;
        // Bars lower than kTextBarHeight get their colour and border only.
        if (item.rect.height() < kTextBarHeight) {
            continue;  // a thin bar: its colour only
        }
        const int picture = EventPictureIndex(e->TaskIndex);
        // A 16-pixel picture, centred in the first kBarHeight of the bar, pushes the text 18
        // pixels to the right.
        if (picture >= 0 && item.rect.width() >= 12 && item.rect.height() >= 16) {
            const QPixmap pm = CalendarArtwork::picture(picture);
            const int py = item.rect.top() + (std::min(item.rect.height(), kBarHeight) - 16) / 2;
            p.drawPixmap(x, py, pm);
            x += 18;
        }
        const QString text = EventDisplayText(*e, year, selYear);
        if (text.isEmpty()) {
            continue;
        }
        const QRect textRect(x, item.rect.top() + 1, item.rect.right() - x - 1,
                             item.rect.height() - 2);
        if (textRect.width() < 6) {
            continue;
        }
        p.setFont(SmallFont(8));
        // Dark fills get white text, light fills black.
        p.setPen(fill.lightness() < 110 ? Qt::white : Qt::black);
        // A tall appointment gets wrapped text: the event's Message, or the display text when
        // there is none.
        if (item.rect.height() > kBarHeight + 4) {
            // A tall appointment: the caption, then the rest of the description.
            const QString full = e->Message.isEmpty() ? text : e->Message;
            const QFontMetrics fm = p.fontMetrics();
            QRect box = textRect;
            // In a narrow column the text goes under the picture, full width.
            if (x > item.rect.left() + 2 && box.width() < 60) {
                box = QRect(item.rect.left() + 2, item.rect.top() + 18, item.rect.width() - 4,
                            item.rect.height() - 19);
            }
            // A box lower than one line still gets one line from WrapElided.
            const int lines = box.height() / fm.height();
            int y = box.top();
            for (const QString& line : WrapElided(full, fm, box.width(), lines)) {
                p.drawText(QRect(box.left(), y, box.width(), fm.height()),
                           Qt::AlignLeft | Qt::AlignVCenter, line);
                y += fm.height();
            }
        } else {
            const QString elided =
                p.fontMetrics().elidedText(text, Qt::ElideRight, textRect.width());
            p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, elided);
        }
    }
}

// --- pointer and keys ---

static std::optional<QDate> NavigatorDateAt(const QDate& firstDay, const QPoint& pos) {
    // Reverses the navigator's painting: the month from y divided by the month height, the first
    // 37 pixels of each month are its header, then 16-pixel rows of kNavCell-wide cells. Points in
    // the spare pixels under the sixth row give cell 42 or more, past any month's days.
    if (pos.x() < 0 || pos.x() >= CalendarView::kNavigatorWidth) {
        return std::nullopt;
    }
    const int m = pos.y() / kNavMonthHeight;
    const int y = pos.y() - m * kNavMonthHeight - 37;
    if (y < 0) {
        return std::nullopt;
    }
    const QDate month = QDate(firstDay.year(), firstDay.month(), 1).addMonths(m);
    const int cell = (y / 16) * 7 + pos.x() / kNavCell;
    const int day = cell - (month.dayOfWeek() - 1) + 1;
    if (day < 1 || day > month.daysInMonth()) {
        return std::nullopt;
    }
    return QDate(month.year(), month.month(), day);
}

void CalendarView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = event->position().toPoint();
    // Every press starts with no drag, even one that does nothing else.
    m_drag = Drag::None;
    m_dragStarted = false;
    // Clicks in the navigator only move the view, and only with the left button.
    if (m_layout == Layout::Day && pos.x() < kNavigatorWidth) {
        if (event->button() == Qt::LeftButton) {
            if (const auto date = NavigatorDateAt(m_firstDay, pos)) {
                goToDate(*date);
            }
        }
        return;
    }
    bool whole = false;
    const auto cell = cellAt(pos, &whole);
    // Presses outside all cells change nothing, not even the event selection.
    if (!cell) {
        return;
    }
    const auto ev = eventAt(pos);
    if (event->button() == Qt::RightButton) {
        // A right click inside the selection keeps it; outside, it selects that one cell. The
        // event under the pointer, or none, becomes the selected event.
        const bool inside = *cell >= m_selStart && *cell < m_selFinish;
        if (!inside) {
            selectCells(*cell, *cell, whole);
            m_anchor = m_cursor = *cell;
            m_anchorWholeDay = whole;
        }
        selectEvent(ev);
        emit contextMenuRequested(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // Shift with the left button stretches the selection from the anchor; no drag starts.
    if ((event->modifiers() & Qt::ShiftModifier) && m_anchor.isValid()) {
        selectCells(m_anchor, *cell, m_anchorWholeDay);
        m_cursor = *cell;
        return;
    }
    m_anchor = m_cursor = *cell;
    m_anchorWholeDay = whole;
    selectCells(*cell, *cell, whole);
    selectEvent(ev);
    m_pressPos = pos;
    m_dragCell = *cell;
    m_dragWholeDay = whole;
    if (ev) {
        // The pressed event stays in m_dragItem after release until another press sets it.
        m_dragItem = ev;
        m_drag = Drag::MoveEvent;
        for (const Item& item : items()) {
            if (item.occurrence.uid == ev->uid && item.occurrence.Start == ev->Start &&
                item.rect.contains(pos)) {
                // A press within 4 pixels of the end, the right edge of a day-spanning bar or the
                // bottom edge of a timed one, resizes instead of moving.
                const bool nearEnd = item.allDayArea ? pos.x() >= item.rect.right() - 4
                                                     : pos.y() >= item.rect.bottom() - 4;
                if (nearEnd) {
                    m_drag = Drag::ResizeEvent;
                }
            }
        }
    } else {
        // A press on empty cells starts a selection drag from the anchor.
        m_drag = Drag::Select;
    }
}

void CalendarView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // Moves without the left button are ignored, although mouse tracking delivers them.
    if (!(event->buttons() & Qt::LeftButton)) {
        return;
    }
    if (m_drag == Drag::Select) {
        const auto cell = cellAt(pos);
        if (cell) {
            m_cursor = *cell;
            selectCells(m_anchor, *cell, m_anchorWholeDay);
        }
        return;
    }
    // A move or resize starts only after the pointer has travelled more than 4 pixels, so a plain
    // click never changes an event.
    if ((m_drag == Drag::MoveEvent || m_drag == Drag::ResizeEvent) && !m_dragStarted &&
        (pos - m_pressPos).manhattanLength() > 4) {
        const CalendarEvent* e = m_dragItem ? m_store.find(m_dragItem->uid) : nullptr;
        // Occurrences of a pattern are not moved one by one: the pattern
        // stays as it is.
        const bool allowed =
            e && m_dragItem->type != EventType::Occurrence && (!m_dragVeto || m_dragVeto(*e));
        if (!allowed) {
            // A refused drag stays refused, with no preview, until release or Esc.
            m_drag = Drag::Refused;
            setCursor(Qt::ForbiddenCursor);
            return;
        }
        m_dragStarted = true;
        setCursor(m_drag == Drag::MoveEvent ? Qt::SizeAllCursor
                  : m_dragWholeDay          ? Qt::SizeHorCursor
                                            : Qt::SizeVerCursor);
    }
    if (m_dragStarted && m_dragItem) {
        // Show the event where it would land (or back at its place).
        const auto times = dropTimes(m_drag, pos);
        std::optional<CalendarOccurrence> preview;
        if (times) {
            preview =
                CalendarOccurrence{m_dragItem->uid, m_dragItem->type, times->first, times->second};
        }
        // Repaint only when the preview appears, disappears or changes its times.
        const bool changed = preview.has_value() != m_preview.has_value() ||
                             (preview && (preview->Start != m_preview->Start ||
                                          preview->Finish != m_preview->Finish));
        if (changed) {
            m_preview = preview;
            update();
        }
    }
}

std::optional<std::pair<QDateTime, QDateTime>> CalendarView::dropTimes(Drag drag,
                                                                       const QPoint& pos) const {
    bool whole = false;
    const auto cell = cellAt(pos, &whole);
    const CalendarEvent* found = m_dragItem ? m_store.find(m_dragItem->uid) : nullptr;
    if (!cell || !found) {
        return std::nullopt;
    }
    QDateTime start = found->Start;
    QDateTime finish = found->Finish;
    if (drag == Drag::MoveEvent) {
        // By days when either end is a whole-day cell: pressed on 3 May and now over 5 May, both
        // ends move two days; the same day gives no change.
        if (m_dragWholeDay || whole) {
            const qint64 days = m_dragCell.date().daysTo(cell->date());
            if (days == 0) {
                return std::nullopt;
            }
            start = start.addDays(days);
            finish = finish.addDays(days);
        } else {
            // As far on the clock as the pointer went over the slots, the
            // length kept.
            const qint64 secs = ClockSecsTo(m_dragCell, *cell);
            if (secs == 0) {
                return std::nullopt;
            }
            // The length is kept in elapsed seconds, so the finish follows the moved start by
            // exactly that much.
            const qint64 length = start.secsTo(finish);
            start = AddOnClock(start, secs);
            finish = start.addSecs(length);
        }
        return std::make_pair(start, finish);
    }
    if (drag != Drag::ResizeEvent) {
        return std::nullopt;
    }
    // Resize: the end follows the pointer's cell.
    if (m_dragWholeDay) {
        // A whole-day finish is the midnight after the pointer's day and never before the start's
        // day: start on 3 May, pointer over 1 May, finish 4 May 00:00.
        finish = QDateTime(std::max(cell->date(), start.date()).addDays(1), QTime(0, 0));
    } else {
        if (whole) {
            // A timed event is not resized over the all-day strip.
            return std::nullopt;
        }
        // The finish is the end of the pointer's slot, and at least half an hour after the start.
        finish = std::max(AddOnClock(*cell, 1800), AddOnClock(start, 1800));
    }
    // An unchanged finish counts as no drop.
    if (finish == found->Finish) {
        return std::nullopt;
    }
    return std::make_pair(start, finish);
}

void CalendarView::mouseReleaseEvent(QMouseEvent* event) {
    const Drag drag = m_drag;
    const bool started = m_dragStarted;
    // The drag state is cleared first, so every return path below leaves no drag behind.
    m_drag = Drag::None;
    m_dragStarted = false;
    unsetCursor();
    if (m_preview) {
        m_preview.reset();
        update();
    }
    if (!started || !m_dragItem || (drag != Drag::MoveEvent && drag != Drag::ResizeEvent)) {
        return;
    }
    // The times are worked out again at the release point, not taken from the last preview.
    const auto times = dropTimes(drag, event->position().toPoint());
    const CalendarEvent* found = m_store.find(m_dragItem->uid);
    if (!times || !found) {
        return;
    }
    CalendarEvent e = *found;
    e.Start = times->first;
    e.Finish = times->second;
    m_store.post(e);
    // The selection follows the event to its new times, so the moved bar stays highlighted.
    m_selectedEvent = CalendarOccurrence{e.uid, EventType::Single, e.Start, e.Finish};
    if (drag == Drag::MoveEvent) {
        emit eventDragged(e.uid, e.Start, e.Finish);
    } else {
        emit eventResized(e.uid, e.Start, e.Finish);
    }
}

void CalendarView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint pos = event->position().toPoint();
    if (m_layout == Layout::Day && pos.x() < kNavigatorWidth) {
        return;
    }
    // Ends any drag the first click of the pair started, so the next move does not drag.
    m_drag = Drag::None;
    emit doubleClicked();
}

void CalendarView::moveCursor(int key, bool extend) {
    // Keys move by whole days in the year grid and in whole-day selections, by half hours
    // otherwise.
    const bool whole = m_layout == Layout::Year || m_anchorWholeDay;
    QDateTime c = m_cursor.isValid() ? m_cursor : m_selStart;
    switch (key) {
        case Qt::Key_Left:
            c = c.addDays(-1);
            break;
        case Qt::Key_Right:
            c = c.addDays(1);
            break;
        case Qt::Key_Up:
            // Up and Down move a month in the year grid, a week in whole days, half an hour in
            // time slots.
            c = m_layout == Layout::Year ? c.addMonths(-1)
                : whole                  ? c.addDays(-7)
                                         : AddOnClock(c, -1800);
            break;
        case Qt::Key_Down:
            c = m_layout == Layout::Year ? c.addMonths(1)
                : whole                  ? c.addDays(7)
                                         : AddOnClock(c, 1800);
            break;
        default:
            return;
    }
    m_cursor = c;
    if (!extend) {
        // Without Shift the anchor follows the cursor and the selection shrinks to the one cell.
        m_anchor = c;
    }
    selectCells(m_anchor, m_cursor, whole);
    m_selectedEvent.reset();
    // Keep the cursor in sight.
    if (m_layout == Layout::Year) {
        // A cursor leaving the shown months moves the block; showYear aligns it to the block size.
        const QDate lastMonth = m_firstMonth.addMonths(m_yearMonths);
        if (c.date() < m_firstMonth || c.date() >= lastMonth) {
            showYear(m_yearMonths, c.date());
        }
        scrollToDay(c.date());
    } else {
        const QDate last = m_firstDay.addDays(m_dayCount - 1);
        if (c.date() < m_firstDay || c.date() > last) {
            // The anchor's date is read before goToDate, whose selectDays moves m_anchor; the
            // selection is then set again from it.
            const QDate anchorDate = m_anchor.date();
            goToDate(c.date());
            selectCells(extend ? QDateTime(anchorDate, m_anchor.time()) : c, c, whole);
        }
        scrollToDay(c.date());
        if (!whole) {
            const Geometry g = geometry(size());
            const int visible = std::max(1, g.grid.height() / kSlotHeight);
            // The cursor's slot is brought into view by the smallest scroll up or down.
            const int slot = c.time().hour() * 2 + c.time().minute() / 30;
            if (slot < m_firstSlot) {
                scrollToSlot(slot);
            } else if (slot >= m_firstSlot + visible) {
                scrollToSlot(slot - visible + 1);
            }
        }
    }
}

void CalendarView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            // Shift with an arrow extends the selection from the anchor.
            moveCursor(event->key(), event->modifiers() & Qt::ShiftModifier);
            return;
        case Qt::Key_Delete:
            // Delete only asks; the signal's receiver decides what goes.
            emit deleteRequested();
            return;
        case Qt::Key_Escape:
            // Esc drops a drag under way: the event stays where it was.
            if (m_drag == Drag::MoveEvent || m_drag == Drag::ResizeEvent ||
                m_drag == Drag::Refused) {
                m_drag = Drag::None;
                m_dragStarted = false;
                m_preview.reset();
                unsetCursor();
                update();
                return;
            }
            // Esc with no drag goes on to the base class.
            QWidget::keyPressEvent(event);
            return;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            // The page size follows the view: one year block, one whole month, or the shown day
            // count.
            const int dir = event->key() == Qt::Key_PageUp ? -1 : 1;
            if (m_layout == Layout::Year) {
                showYear(m_yearMonths, m_firstMonth.addMonths(dir * m_yearMonths));
            } else if (m_firstDay.day() == 1 && m_dayCount == m_firstDay.daysInMonth()) {
                const QDate next = m_firstDay.addMonths(dir);
                showDays(next, next.daysInMonth());
            } else {
                showDays(m_firstDay.addDays(qint64(dir) * m_dayCount), m_dayCount);
            }
            return;
        }
        default:
            QWidget::keyPressEvent(event);
    }
}

void CalendarView::wheelEvent(QWheelEvent* event) {
    // Sideways (a tilted wheel, or Shift with the wheel) scrolls the day
    // columns when they do not all fit.
    const bool sideways = event->angleDelta().x() != 0 || (event->modifiers() & Qt::ShiftModifier);
    if (m_layout == Layout::Day && sideways && m_hscroll->isVisible()) {
        const int delta =
            event->angleDelta().x() != 0 ? event->angleDelta().x() : event->angleDelta().y();
        // One wheel notch (120 units) moves one column; smaller deltas, as from touchpads, move
        // nothing.
        m_hscroll->setValue(m_hscroll->value() - delta / 120 * m_hscroll->singleStep());
        return;
    }
    // Only whole notches count; smaller deltas do nothing.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0) {
        return;
    }
    // Rows that do not all fit scroll first; at their end the wheel pages.
    if (m_layout == Layout::Year && m_scroll->isVisible()) {
        const int before = m_scroll->value();
        m_scroll->setValue(before - steps * m_scroll->singleStep());
        // An unchanged value means the rows were already at their end, so the wheel pages instead.
        if (m_scroll->value() != before) {
            return;
        }
    }
    if (m_layout == Layout::Day) {
        // Each notch scrolls two slots, one hour, held within the bar's range.
        scrollToSlot(std::clamp(m_firstSlot - steps * 2, 0, m_scroll->maximum()));
    } else {
        // In the year grid each notch pages by one block.
        showYear(m_yearMonths, m_firstMonth.addMonths(-steps * m_yearMonths));
    }
}

bool CalendarView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const auto occ = eventAt(help->pos());
        const CalendarEvent* e = occ ? m_store.find(occ->uid) : nullptr;
        // Over no event any tooltip is hidden and the event is marked ignored but still counted as
        // handled.
        if (!e) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        QString defaultHint = e->Caption;
        // Timed events lead with their start and finish clock times; EventHintText gives the text
        // actually shown.
        if (!e->AllDayEvent) {
            defaultHint = occ->Start.time().toString(QStringLiteral("HH:mm")) +
                          QStringLiteral(" - ") +
                          occ->Finish.time().toString(QStringLiteral("HH:mm")) + QLatin1Char(' ') +
                          e->Caption;
        }
        QToolTip::showText(help->globalPos(), EventHintText(*e, defaultHint, selectionYear()),
                           this);
        return true;
    }
    return QWidget::event(event);
}

}  // namespace mw
