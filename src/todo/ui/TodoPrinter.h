#pragma once

#include <QDate>
#include <QString>

class QPrinter;

namespace mw {

class Todo;

// "Ansicht drucken" of the ToDo page: the list as a table in landscape,
// fitted to the page width (the columns keep the proportions of the page's
// widths), single borders, the header row on every page; at the top of each
// page the title "Merkwerk - ToDo-Liste" in the centre, the date (day, month,
// four-digit year with the locale's date separator) on the left and
// "page/pages" on the right. The job is named "Merkwerk - ToDo-Liste".
class TodoPrinter {
  public:
    static QString JobName();  // "Merkwerk - ToDo-Liste"
    // The date text of the page head: "dd/mm/yyyy" with the locale's separator.
    static QString DateText(const QDate& date);

    // Prints the list; returns the number of pages, 0 when the printer could
    // not be started.
    static int Print(QPrinter& printer, const Todo& todo, const QDate& today);
};

}  // namespace mw
