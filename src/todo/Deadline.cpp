#include "todo/Deadline.h"

#include <QLocale>

#include "storage/ValueText.h"
#include "todo/TodoTask.h"

namespace mw {

namespace {

// The locale's short date with a two-digit year and one-digit day and month
// allowed ("d.M.yy").
QString TwoDigitYearFormat() {
    QString format = ShortDateFormat();
    format.replace(QLatin1String("yyyy"), QLatin1String("yy"));
    format.replace(QLatin1String("dd"), QLatin1String("d"));
    format.replace(QLatin1String("MM"), QLatin1String("M"));
    return format;
}

}  // namespace

QString DeadlineToText(const QDate& date) {
    return DateToText(date);
}

bool IsNoDeadline(const QString& text) {
    return text == kNoDeadline;
}

QDate DeadlineDate(const QString& text) {
    if (IsNoDeadline(text) || text.trimmed().isEmpty()) {
        return QDate();
    }
    QDate date = TextToDate(text);
    if (date.isValid()) {
        return date;
    }
    const QString t = text.trimmed();
    date = AppLocale().toDate(t, TwoDigitYearFormat());
    if (date.isValid()) {
        // Qt reads "yy" as 1900 + yy; a deadline lies in this century.
        return date.addYears(100);
    }
    return QDate::fromString(t, Qt::ISODate);
}

}  // namespace mw
