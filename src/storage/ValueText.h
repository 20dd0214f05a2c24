#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace mw {

// The text forms of values shared by every record file.

// The locale dates and numbers are written in: the user's locale, or German
// (Germany) where the system names none (the C locale).
QLocale AppLocale();

// integer: decimal digits, leading "-"; reading anything else fails.
QString IntToText(qint64 value);
bool TextToInt(const QString& text, qint64& value);
bool TextToInt(const QString& text, int& value);

// flag: "-1" / "0"; reads any number (non-zero true) or True/False in any case.
QString FlagToText(bool value);
bool TextToFlag(const QString& text, bool& value);

// date-time number: days since 30 December 1899, the time of day as fraction.
double DateTimeToNumber(const QDateTime& moment);
// True for the numbers of 1 January 0001 up to the end of 31 December 9999 (a
// file may hold any number, even "1E300" or "NAN"; loaders check with this).
bool DateTimeNumberInRange(double days);
// An invalid moment for a number outside that range.
QDateTime NumberToDateTime(double days);
// The date and time of day of NumberToDateTime, without building a local
// moment (which costs a look at the system time zone); false, leaving both
// untouched, for a number outside the range.
bool NumberToDateAndTime(double days, QDate& date, QTime& time);
// General number format, at most 15 significant digits, locale decimal separator.
QString DateTimeNumberToText(double days);
// Swaps the other decimal separator to the locale's before reading.
bool TextToDateTimeNumber(const QString& text, double& days);

// date-time text: the locale's short date with a four-digit year, a blank and
// the long time without time-zone text; the time is left out at midnight.
QString ShortDateFormat();
QString LongTimeFormat();
QString DateTimeToText(const QDateTime& moment);
QString DateToText(const QDate& date);
// Reads both forms (with and without time). Returns an invalid moment when the
// text does not read.
QDateTime TextToDateTime(const QString& text);
QDate TextToDate(const QString& text);

}  // namespace mw
