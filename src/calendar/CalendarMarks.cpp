/*
 * Answers per-cell questions for the calendar view's painting: week marks, year-view cell colours
 * and reminder marks. ReminderDueMoments turns the reminder list's texts into moments once.
 * ReminderMarks then matches those moments against each cell, using the day test or the half-hour
 * test depending on the view.
 */
#include "calendar/CalendarMarks.h"

#include "storage/ValueText.h"

namespace mw {

int IsoWeekNumber(const QDate& date) {
    return date.weekNumber();
}

QString WeekMarkText(const QDate& monday, int cellWidth, bool timeSlot) {
    const QString number = QString::number(IsoWeekNumber(monday));
    const QString lead = timeSlot ? QStringLiteral("  ") : QString();
    // A width of 36 gives "KW" plus the number, and a width of 35 gives the number alone. A time
    // slot puts two blanks in front of either.
    return cellWidth > 35 ? lead + QStringLiteral("KW") + number : lead + number;
}

bool HasWeekMark(const QDateTime& cellStart, bool wholeDay) {
    if (cellStart.date().dayOfWeek() != Qt::Monday) {
        return false;
    }
    return wholeDay || cellStart.time() == QTime(0, 0);
}

LabelRgb YearCellColour(const QDate& date, const QDate& today) {
    // Today is checked first, so a Saturday or Sunday that is today gets today's colour.
    if (date == today) {
        return MakeRgb(135, 200, 252);
    }
    switch (date.dayOfWeek()) {
        case Qt::Sunday:
            return MakeRgb(254, 225, 129);
        case Qt::Saturday:
            return MakeRgb(255, 244, 188);
        default:
            return MakeRgb(255, 255, 213);
    }
}

QList<QDateTime> ReminderDueMoments(const QStringList& nextDueTexts) {
    QList<QDateTime> dues;
    for (const QString& text : nextDueTexts) {
        // The returned list counts only the texts that were kept. After a skipped text, its
        // indexes no longer match positions in nextDueTexts.
        if (text == QLatin1String("n/a")) {
            continue;
        }
        const QDateTime moment = TextToDateTime(text);
        if (moment.isValid()) {
            dues.append(moment);
        }
    }
    return dues;
}

bool ReminderMarksDay(const QDateTime& due, const QDate& cellDate) {
    return due.date() == cellDate;
}

bool ReminderMarksSlot(const QDateTime& due, const QDateTime& cellStart) {
    // A reminder due at 10:45 marks the 10:30 slot, not the 10:00 one. One due at 10:29 marks the
    // 10:00 slot.
    return due.date() == cellStart.date() && due.time().hour() == cellStart.time().hour() &&
           (due.time().minute() < 30) == (cellStart.time().minute() < 30);
}

QList<int> ReminderMarks(const QList<QDateTime>& dues, MarkView view, const QDateTime& cellStart) {
    QList<int> marks;
    for (int i = 0; i < dues.size(); ++i) {
        const bool match = view == MarkView::TimeSlots
                               ? ReminderMarksSlot(dues[i], cellStart)
                               : ReminderMarksDay(dues[i], cellStart.date());
        if (match) {
            marks.append(i);
            if (view == MarkView::Year) {
                break;
            }
        }
    }
    return marks;
}

}  // namespace mw
