#pragma once

// The reminders of a large user, as the start-up benchmark's user has them
// and as the reminder benchmarks measure them: one a day over a year, at
// times spread over the day, titled in turn with their number.

#include <QDate>
#include <QDateTime>
#include <QString>

#include "reminders/ReminderList.h"
#include "reminders/TRemDataRec.h"

namespace mw::bench {

// The `i`-th title, "<one of six texts> (<i>)"; the texts have umlauts.
inline QString LargeUserTitle(int i) {
    static const char* const kTitles[] = {
        "Zahnarzttermin bei Dr. Müller", "Einkaufsliste für Samstag",     "Geburtstag von Jürgen",
        "Steuererklärung abgeben",       "Idee für den Garten: Hochbeet", "Rückruf Versicherung"};
    return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(kTitles[i % 6])).arg(i);
}

// Appends `count` reminders, the first due on `first`, each with its own
// class id.
inline void AddLargeUserReminders(ReminderList& list, int count, const QDate& first) {
    for (int i = 0; i < count; ++i) {
        TRemDataRec rec;
        rec.c_ClassID = NewClassID();
        rec.e_Datum = first.addDays(i % 365);
        list.append(LargeUserTitle(i), rec, QDateTime(rec.e_Datum, QTime(i % 24, i % 60, i % 7)));
    }
}

}  // namespace mw::bench
