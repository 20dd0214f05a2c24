#pragma once

#include <QString>

namespace mw {

class RecordReader;
class RecordWriter;

// Page codes of the settings file (field 3), in the order the writer tests them.
// "7" is read as the calendar page.
namespace PageCode {
inline constexpr int Erinnerungen = 1;
inline constexpr int Notizen = 2;
inline constexpr int Ideen = 3;
inline constexpr int Kalender = 4;
inline constexpr int Verlauf = 5;
inline constexpr int Passwoerter = 6;
inline constexpr int Verwaltung = 8;
inline constexpr int Adressbuch = 9;
inline constexpr int ToDo = 10;
inline constexpr int Update = 11;
}  // namespace PageCode

// Calendar view codes (field 9): "0" year view 12 months, "4" 6 months, "5"
// 3 months; "1" one day, "2" seven days (the week), "3" the month.
namespace CalendarViewCode {
inline constexpr int Year12 = 0;
inline constexpr int Day = 1;
inline constexpr int Week = 2;
inline constexpr int Month = 3;
inline constexpr int Year6 = 4;
inline constexpr int Year3 = 5;
}  // namespace CalendarViewCode

// A page code as the reader takes it: the page code (1..11 without 7), or 0 when
// the text names no page (the current page stays).
int ReadPageCode(const QString& text);

// The values of the settings file "appdata.mwk" (fields 2 to 31) that are not
// kept elsewhere in the session. Values of modules that are not loaded are kept
// here and written back unchanged.
struct Settings {
    // Main window (fields 2 to 8). PlacementStored: a file gave the position
    // and size, so the window does not centre itself.
    bool MainWindowOpen = true;
    int Page = PageCode::Erinnerungen;
    bool Maximized = false;
    bool PlacementStored = false;
    int Left = 0;
    int Top = 0;
    int Width = 750;
    int Height = 550;

    int CalendarView = CalendarViewCode::Month;  // field 9
    int IdeaEditorHeight = 200;                  // field 10, never below 200

    // Password list column widths (fields 12 to 16).
    int ColumnWidth_PW1 = 150;
    int ColumnWidth_PW2 = 150;
    int ColumnWidth_PW3 = 150;
    int ColumnWidth_PW4 = 150;
    int ColumnWidth_PW5 = 201;

    bool AutoLogout = true;                    // field 17
    bool UpdateCheckAtStart = true;            // field 18
    bool HotKeyOn = false;                     // field 20
    QString HotKey = QStringLiteral("Alt+A");  // field 21, text form (HotKeyText.h)

    // Folder fields of the portable import/export and the backup/restore
    // (fields 22 to 25); empty until the first sign-out sets them to "C:\".
    QString ImportFolder;
    QString ExportFolder;
    QString BackupFolder;
    QString RestoreFolder;

    int AdminTab = 0;  // field 26: 0 "Benutzer", 1 "Einstellungen", 2 "Datensicherung", 3 "USB"

    // Reminder defaults, holiday region and backup copies (fields 27 to 31).
    // The session keeps the live values (Session::StandardItem ...); these are
    // what the file held or will hold.
    int StandardItem = 0;
    int StandardValue = 5;
    int StandardUnit = 0;
    int HolidayState = 0;
    bool CreateCopies = true;

    // Reads fields 2 to 31 of an opened settings file by the file's version
    // into these values, leaving the fields the version does not hold as they
    // are (with the fallbacks of fields 13 and 16). Values read before a
    // failure stay. Throws LoadError / CodecError.
    void read(RecordReader& reader);
    // Writes header and fields 2 to 31.
    void write(RecordWriter& writer) const;
};

}  // namespace mw
