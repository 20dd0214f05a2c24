/*
 * Converts the values stored in record files to and from text: integers, flags, day-count
 * date-time numbers and locale date-time texts. Every locale-dependent conversion goes through
 * AppLocale, and the date and time formats derived from it are cached per thread by FormatsOf, so
 * ShortDateFormat, LongTimeFormat and the date writers and readers agree on one form. Reading
 * tries the exact written form first and then falls back to more lenient forms: one-digit fields,
 * either decimal separator, or each blank as the border between date and time. Readers return
 * false or an invalid value on failure and leave their output parameters untouched.
 */
#include "storage/ValueText.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>

namespace mw {

namespace {

// Day 0 of the date-time numbers, which DateTimeToNumber and NumberToDateAndTime both count from:
// 31 December 1899 is 1 and 29 December 1899 is -1.
const QDate kEpoch(1899, 12, 30);

// Turns a locale date or time format into one that also reads one-digit days,
// months and hours.
QString Lenient(QString format) {
    // Each replace turns a two-letter field into one letter, so "dd.MM.yyyy" becomes "d.M.yyyy"
    // and texts like "5.3.2024" also read; "yyyy" and "mm" are left as they are.
    format.replace(QLatin1String("dd"), QLatin1String("d"));
    format.replace(QLatin1String("MM"), QLatin1String("M"));
    format.replace(QLatin1String("HH"), QLatin1String("H"));
    format.replace(QLatin1String("hh"), QLatin1String("h"));
    return format;
}

}  // namespace

QLocale AppLocale() {
    const QLocale locale;
    // Only the C locale, which names no language, is replaced; any other system locale is used as
    // it is.
    if (locale.language() == QLocale::C) {
        return QLocale(QLocale::German, QLocale::Germany);
    }
    return locale;
}

QString IntToText(qint64 value) {
    return QString::number(value);
}

bool TextToInt(const QString& text, qint64& value) {
    bool ok = false;
    // Blanks at either end are ignored; any other character, an empty text or a value outside
    // qint64 makes toLongLong fail, and `value` is then kept.
    const qint64 v = text.trimmed().toLongLong(&ok, 10);
    if (ok) {
        value = v;
    }
    return ok;
}

bool TextToInt(const QString& text, int& value) {
    bool ok = false;
    // The same as the qint64 reader, except that a value outside int also fails.
    const int v = text.trimmed().toInt(&ok, 10);
    if (ok) {
        value = v;
    }
    return ok;
}

QString FlagToText(bool value) {
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

bool TextToFlag(const QString& text, bool& value) {
    // The two forms every writer uses, without the general reading.
    if (text == QLatin1String("0") || text == QLatin1String("-1")) {
        // Of the two texts only "-1" has two characters, so the length alone gives the flag.
        value = text.size() == 2;
        return true;
    }
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        value = true;
        return true;
    }
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        value = false;
        return true;
    }
    bool ok = false;
    // Any number reads: "2" or "0.5" is true, "0" is false; a text the C-locale reading rejects,
    // such as "0,5" in a German locale, gets a second try through AppLocale.
    double number = t.toDouble(&ok);
    if (!ok) {
        number = AppLocale().toDouble(t, &ok);
    }
    if (ok) {
        value = number != 0.0;
    }
    return ok;
}

double DateTimeToNumber(const QDateTime& moment) {
    const double days = double(kEpoch.daysTo(moment.date()));
    // Example: 29 December 1899 06:00 gives -1 days and a fraction of 0.25, so -1.25, which
    // NumberToDateAndTime splits back into day -1 and 06:00.
    const double fraction = moment.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the epoch the fraction still counts forward from the day's start.
    return days >= 0 ? days + fraction : days - fraction;
}

bool DateTimeNumberInRange(double days) {
    constexpr double kFirstDay = -693593.0;  // 1 January 0001
    constexpr double kLastDay = 2958466.0;   // 1 January 10000
    return std::isfinite(days) && days >= kFirstDay && days < kLastDay;
}

bool NumberToDateAndTime(double days, QDate& date, QTime& time) {
    if (!DateTimeNumberInRange(days)) {
        return false;
    }
    const double whole = std::trunc(days);
    // The fraction is taken by its absolute value, matching the negative form DateTimeToNumber
    // writes, and rounded to whole milliseconds.
    qint64 ms = qint64(std::llround(std::fabs(days - whole) * 86400000.0));
    qint64 dayCount = qint64(whole);
    // Example: 1.9999999999 rounds to 86400000 ms, so the result is day 2 at 00:00; -1.9999999999
    // likewise becomes day -2 at 00:00.
    if (ms >= 86400000) {  // rounding reached the next day
        ms -= 86400000;
        dayCount += days >= 0 ? 1 : -1;
    }
    // The range check keeps dayCount within the dates QDate can add, and ms below 86400000 keeps
    // the int cast and the time valid.
    date = kEpoch.addDays(dayCount);
    time = QTime::fromMSecsSinceStartOfDay(int(ms));
    return true;
}

QDateTime NumberToDateTime(double days) {
    QDate date;
    QTime time;
    if (!NumberToDateAndTime(days, date, time)) {
        return QDateTime();
    }
    return QDateTime(date, time);
}

QString DateTimeNumberToText(double days) {
    // At most 15 significant digits, with exponent notation only for very large or small numbers:
    // 45000.25 gives "45000.25" and 1e20 gives "1E+20"; a German locale then turns the point into
    // ",".
    QString text = QString::number(days, 'g', 15);
    text.replace(QLatin1Char('e'), QLatin1Char('E'));
    text.replace(QLatin1Char('.'), AppLocale().decimalPoint());
    return text;
}

namespace {

// A number of the form [-]digits[(.|,)digits] read as the locale would read it
// after the separator swap; false (leaving `days` alone) for every other text,
// which then takes the general way.
bool ReadPlainDecimal(const QString& text, const QLocale& locale, double& days) {
    const qsizetype n = text.size();
    // The length cap keeps every index written below 40, inside the 48-byte buffer.
    if (n == 0 || n > 40) {
        return false;
    }
    char buffer[48];
    bool separator = false;
    bool digitBefore = false;
    bool digitAfter = false;
    // Each character maps one to one into `buffer`: digits as they are, a minus only at the start,
    // and the first "," or "." after a digit as "."; for example "-12,5" becomes "-12.5".
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= u'0' && c <= u'9') {
            (separator ? digitAfter : digitBefore) = true;
            buffer[i] = char(c);
        } else if (c == u'-' && i == 0) {
            buffer[i] = '-';
        } else if ((c == u'.' || c == u',') && !separator && digitBefore) {
            separator = true;
            buffer[i] = '.';
        } else {
            return false;
        }
    }
    // Rejects a lone "-" and a trailing separator such as "3,".
    if (!digitBefore || (separator && !digitAfter)) {
        return false;
    }
    // Locales that write other digits, separators or minus signs read
    // through the general way.
    const QString point = locale.decimalPoint();
    if (locale.zeroDigit() != QLatin1String("0") ||
        (point != QLatin1String(".") && point != QLatin1String(",")) ||
        (text.at(0) == u'-' && locale.negativeSign() != QLatin1String("-"))) {
        return false;
    }
    double v = 0;
    // from_chars ignores the process locale and needs no terminator; it must consume all n
    // characters to count.
    const auto result = std::from_chars(buffer, buffer + n, v);
    if (result.ec != std::errc() || result.ptr != buffer + n || !std::isfinite(v)) {
        return false;
    }
    days = v;
    return true;
}

}  // namespace

bool TextToDateTimeNumber(const QString& text, double& days) {
    const QLocale locale = AppLocale();
    // The usual written form is read here without QLocale; anything else, such as "1E+20" or text
    // with blanks, goes on below.
    if (ReadPlainDecimal(text, locale, days)) {
        return true;
    }
    QString t = text.trimmed();
    // Either separator becomes the locale's before reading: with a "," locale "45000.5" turns into
    // "45000,5", and with a "." locale "45000,5" turns into "45000.5".
    if (locale.decimalPoint() == QLatin1String(".")) {
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    } else {
        t.replace(QLatin1Char('.'), locale.decimalPoint());
    }
    bool ok = false;
    const double v = locale.toDouble(t, &ok);
    if (ok) {
        days = v;
    }
    return ok;
}

namespace {

QString MakeShortDateFormat(const QLocale& locale) {
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // Two-digit years would read back as another century: always write four.
    if (!format.contains(QLatin1String("yyyy"))) {
        // Example: "dd.MM.yy" becomes "dd.MM.yyyy"; a format already holding "yyyy" is skipped so
        // it does not grow to eight y's.
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    }
    return format;
}

QString MakeLongTimeFormat(const QLocale& locale) {
    QString format = locale.timeFormat(QLocale::LongFormat);
    // No time-zone text: drop every "t" token (outside quotes) and its blanks.
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b\\s*"));
    format.remove(zone);
    return format.trimmed();
}

// The two formats of the locale last asked for (a date-time text is made for
// every reminder read).
struct Formats {
    QLocale locale{QLocale::C};
    QString shortDate;
    QString longTime;
    bool made = false;
};

const Formats& FormatsOf(const QLocale& locale) {
    // Each thread has its own cache; the returned reference stays valid until the same thread asks
    // for another locale.
    thread_local Formats formats;
    // `made` tells a fresh cache apart from one really built for the C locale, which `locale`
    // starts as.
    if (!formats.made || formats.locale != locale) {
        formats.locale = locale;
        formats.shortDate = MakeShortDateFormat(locale);
        formats.longTime = MakeLongTimeFormat(locale);
        formats.made = true;
    }
    return formats;
}

}  // namespace

QString ShortDateFormat() {
    return FormatsOf(AppLocale()).shortDate;
}

QString LongTimeFormat() {
    return FormatsOf(AppLocale()).longTime;
}

QString DateToText(const QDate& date) {
    const QLocale locale = AppLocale();
    return locale.toString(date, FormatsOf(locale).shortDate);
}

QString DateTimeToText(const QDateTime& moment) {
    const QLocale locale = AppLocale();
    const Formats& formats = FormatsOf(locale);
    const QTime time = moment.time();
    const QString date = locale.toString(moment.date(), formats.shortDate);
    // Exact midnight writes the date alone, which TextToDateTime reads back as 00:00.
    if (time.msecsSinceStartOfDay() == 0) {
        return date;
    }
    return date + QLatin1Char(' ') + locale.toString(time, formats.longTime);
}

QDate TextToDate(const QString& text) {
    const QLocale locale = AppLocale();
    const QString t = text.trimmed();
    // The four-digit form is tried first, then the lenient form made from the same cached format.
    QDate date = locale.toDate(t, ShortDateFormat());
    if (!date.isValid()) {
        date = locale.toDate(t, Lenient(ShortDateFormat()));
    }
    return date;
}

namespace {

QTime TextToTime(const QLocale& locale, const QString& text) {
    // Tried in order: the written long time, the long time with one-digit hours, then the locale's
    // short time with one-digit hours, so a text in the short form also reads.
    for (const QString& format : {LongTimeFormat(), Lenient(LongTimeFormat()),
                                  Lenient(locale.timeFormat(QLocale::ShortFormat))}) {
        const QTime time = locale.toTime(text, format);
        if (time.isValid()) {
            return time;
        }
    }
    return QTime();
}

}  // namespace

QDateTime TextToDateTime(const QString& text) {
    const QLocale locale = AppLocale();
    const QString t = text.trimmed();
    // A text without a time, as DateTimeToText writes it at midnight, is read here first.
    const QDate dateOnly = TextToDate(t);
    if (dateOnly.isValid()) {
        return QDateTime(dateOnly, QTime(0, 0));
    }
    // The short date may itself hold blanks ("d. M. yyyy"): try every blank as
    // the border between date and time.
    for (qsizetype blank = t.indexOf(QLatin1Char(' ')); blank >= 0;
         blank = t.indexOf(QLatin1Char(' '), blank + 1)) {
        // Example with the format "d. M. yyyy" and "1. 2. 2024 10:30:00": the blanks after "1."
        // and "2." give no date, the one after "2024" gives the date, and the rest is read as the
        // time.
        const QDate date = TextToDate(t.left(blank));
        if (!date.isValid()) {
            continue;
        }
        // When the date reads but the time does not, the loop moves on to the next blank instead
        // of failing.
        const QTime time = TextToTime(locale, t.mid(blank + 1).trimmed());
        if (time.isValid()) {
            return QDateTime(date, time);
        }
    }
    return QDateTime();
}

}  // namespace mw
