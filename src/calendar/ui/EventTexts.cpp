/*
 * Builds the strings the calendar shows for events: symbol names, picture indexes, captions,
 * hints, history titles and first lines. A birthday keeps its origin year in TaskComplete, where 0
 * means none, and its age is counted against the year the caller passes. Holidays and birthdays
 * get no caption in the year layout, and their Message is never used as a hint.
 */
#include "calendar/ui/EventTexts.h"

#include <QRegularExpression>

#include "storage/ValueText.h"

namespace mw {

const QStringList& AppointmentSymbolNames() {
    // Built once on first use; the returned reference stays valid for the rest of the run.
    static const QStringList names = {
        QStringLiteral("Geschäftlich"), QStringLiteral("Privat"),
        QStringLiteral("Besprechung"),  QStringLiteral("Termin"),
        QStringLiteral("Versammlung"),  QStringLiteral("Telefonat"),
        QStringLiteral("Feier"),        QStringLiteral("Verabredung"),
        QStringLiteral("Vorlesung"),    QStringLiteral("Auto"),
        QStringLiteral("Urlaub"),       QStringLiteral("Spiel"),
        QStringLiteral("Sport"),        QStringLiteral("Kino"),
        QStringLiteral("Sendung"),      QStringLiteral("Lieferung"),
        QStringLiteral("Finanzen"),     QStringLiteral("Wichtig"),
    };
    return names;
}

QString NoSymbolText() {
    return QStringLiteral("Kein Symbol");
}

int EventPictureIndex(int taskIndex) {
    // Symbol task indexes map to 0-based positions, so FirstSymbol + 3 gives 3.
    if (taskIndex >= TaskKind::FirstSymbol &&
        taskIndex < TaskKind::FirstSymbol + TaskKind::SymbolCount) {
        return taskIndex - TaskKind::FirstSymbol;
    }
    switch (taskIndex) {
        case TaskKind::LegalHoliday:
            return 18;
        case TaskKind::SpecialDay:
            return 19;
        case TaskKind::Birthday:
            return 20;
        default:
            return -1;
    }
}

// The age is selectionYear minus the origin year: origin 1990 with selection year 2020 gives "
// (30)". A selection year before the origin year gives a negative number.
static QString AgeSuffix(const CalendarEvent& event, int selectionYear) {
    return QStringLiteral(" (") + QString::number(selectionYear - event.TaskComplete) +
           QLatin1Char(')');
}

QString EventDisplayText(const CalendarEvent& event, bool yearLayout, int selectionYear) {
    const bool holiday = IsHolidayKind(event.TaskIndex);
    const bool birthday = event.TaskIndex == TaskKind::Birthday;
    if (yearLayout && (holiday || birthday)) {
        return QString();
    }
    if (birthday && event.TaskComplete != 0) {
        return event.Caption + AgeSuffix(event, selectionYear);
    }
    return event.Caption;
}

QString EventHintText(const CalendarEvent& event, const QString& defaultHint, int selectionYear) {
    if (event.TaskIndex == TaskKind::Birthday) {
        return event.TaskComplete != 0 ? defaultHint + AgeSuffix(event, selectionYear)
                                       : defaultHint;
    }
    if (IsHolidayKind(event.TaskIndex)) {
        return defaultHint;
    }
    return event.Message.isEmpty() ? defaultHint : event.Message;
}

QString EventHistoryTitle(const QDateTime& start, const QDateTime& finish, bool allDay,
                          const QString& caption) {
    const QString sep = QStringLiteral(", ");
    // One day; an all-day event whose finish is not after its start
    // (birthdays, holidays) counts as its start day.
    if (start == finish.addDays(-1) || (allDay && finish.addDays(-1) < start)) {
        // A timed event lasting exactly one day also lands here, because the first test does not
        // check allDay.
        return DateTimeToText(start) + sep + caption;
    }
    // Several all-day days: finish is the midnight after the last day. A start on day 3 with
    // finish at day 6's midnight shows day 3 to day 5.
    if (allDay) {
        return DateTimeToText(start) + QStringLiteral(" - ") + DateTimeToText(finish.addDays(-1)) +
               sep + caption;
    }
    return DateTimeToText(start) + QStringLiteral(" - ") + DateTimeToText(finish) + sep + caption;
}

QString FirstLine(const QString& text) {
    // For CR LF the cut falls on the CR, so no CR is left in the line. Text with no line end comes
    // back whole, and empty text gives empty text.
    const qsizetype cut = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return cut < 0 ? text : text.left(cut);
}

}  // namespace mw
