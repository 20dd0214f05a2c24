#pragma once

#include <QDate>
#include <QString>

namespace mw {

// The deadline text of a date: the locale's short date with a four-digit year
// (the program's date-text rule).
QString DeadlineToText(const QDate& date);

// The date of a deadline text, or an invalid date for "n/a" and for a text
// that is no date. Reads the program's own form (also with one-digit day and
// month), the locale's short date with a two-digit year as earlier versions
// may have written it (taken as 2000 to 2099), and ISO dates (yyyy-MM-dd).
QDate DeadlineDate(const QString& text);

// True for the text of "no deadline" ("n/a").
bool IsNoDeadline(const QString& text);

}  // namespace mw
