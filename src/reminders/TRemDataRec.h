#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include "reminders/TDaysData.h"

namespace mw {

// Everything a reminder holds apart from its title and next-due text. The
// defaults are those of a new reminder (a fresh identity and today's date are
// set by NewRemDataRec).
struct TRemDataRec {
    QString c_ClassID;  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", never changed
    QStringList c_Desc;

    // Kind: exactly one of the two is true.
    bool r_Einmalig = true;    // "Fester Zeitpunkt"
    bool r_Mehrmalig = false;  // "Variabler Zeitpunkt"

    // Fixed moment and its repetition (at most one of e_Jahr/e_Monat/e_Tag).
    QDate e_Datum;
    QTime e_Zeit{8, 0};
    bool e_Jahr = false;
    bool e_Monat = false;
    bool e_Tag = false;
    int e_Periode = 1;  // 1..30

    // Variable moment.
    bool m_TypTakt = false;  // every m_Takt minutes
    bool m_TypZeit = false;  // at m_Zeit
    int m_Takt = 10;
    QTime m_Zeit{8, 0};
    bool r_Week = true;    // weekday selection applies
    bool r_Month = false;  // day-of-month selection applies
    TDaysData r_DaysData;

    // Signals.
    bool c_Akustisch = false;
    bool c_Visuell = true;
    bool r_Standard = true;
    bool r_Individuell = false;
    QString s_Standard;     // file name in the system sound folder
    QString s_Individuell;  // full path of a sound file
    bool c_Dauer = false;   // loop the sound for s_Dauer seconds
    int s_Dauer = 5;        // 1..300
    bool v_Fenster = true;
    bool v_Tray = false;
    bool e_Nachholen = true;

    // The file keeps e_Datum, e_Zeit and m_Zeit as date-time values, which
    // carry a time of day beside the date and a date beside the time: the
    // quick reminder stores its whole moment in all three. The other part is
    // kept here so that a file reads back and is written again unchanged;
    // scheduling uses only e_Datum's date and the times of day.
    QTime e_DatumTime{0, 0};
    QDate e_ZeitDate;  // invalid: no date part (day 0)
    QDate m_ZeitDate;

    bool operator==(const TRemDataRec&) const = default;
};

// A new reminder's record: fresh identity, e_Datum = today, every other field
// at its default.
TRemDataRec NewRemDataRec(const QDate& today);

// A fresh identity in registry form with braces and upper-case hex digits.
QString NewClassID();

// "akustisch + visuell", "akustisch", "visuell" or "keine".
QString KindText(const TRemDataRec& rec);

}  // namespace mw
