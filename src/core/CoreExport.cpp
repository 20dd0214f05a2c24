/*
 * Turns three of the core's files (user list, settings, history) into JSON values. Each function
 * reads the file at `path` through the storage readers into the core's own structures, then copies
 * their fields into a QJsonObject that also carries the file's version text. The functions share
 * no state and may be called in any order. Nothing here catches errors, so any exception a reader
 * throws reaches the caller.
 */
#include "core/CoreExport.h"

#include <QJsonArray>
#include <QJsonObject>

#include "core/History.h"
#include "core/Settings.h"
#include "core/UserList.h"
#include "storage/RecordFile.h"
#include "storage/ValueText.h"

namespace mw {

// The user file is read whole by ReadUserFile; its entries keep their file order in the "users"
// array.
QJsonValue ExportUsers(const QString& path) {
    const UserFile file = ReadUserFile(path);
    QJsonArray users;
    for (const UserFileEntry& u : file.users) {
        // "protected" is derived, not read: it is true whenever c_Pass is non-empty, so an entry
        // with an empty c_Pass exports false.
        users.append(QJsonObject{
            {QStringLiteral("name"), u.name},
            {QStringLiteral("c_Pass"), u.c_Pass},
            {QStringLiteral("c_Output"), u.c_Output},
            {QStringLiteral("status"), u.status},
            {QStringLiteral("protected"), !u.c_Pass.isEmpty()},
        });
    }
    // The version here comes from the parsed UserFile rather than from a reader object.
    return QJsonObject{{QStringLiteral("version"), file.version}, {QStringLiteral("users"), users}};
}

QJsonValue ExportSettings(const QString& path) {
    // The version is taken from the reader after Settings::read has run on it, so it is whatever
    // the detecting reader found in the file.
    RecordReader r(path, ReaderKind::Detecting);
    Settings s;
    s.read(r);
    // The JSON keys are the export's output names; some follow the member names (ColumnWidth_PW1,
    // StandardItem) and others do not, so renaming a key changes the exported text.
    return QJsonObject{
        {QStringLiteral("version"), r.version()},
        {QStringLiteral("main_window_open"), s.MainWindowOpen},
        {QStringLiteral("page"), s.Page},
        {QStringLiteral("maximized"), s.Maximized},
        {QStringLiteral("left"), s.Left},
        {QStringLiteral("top"), s.Top},
        {QStringLiteral("width"), s.Width},
        {QStringLiteral("height"), s.Height},
        {QStringLiteral("calendar_view"), s.CalendarView},
        {QStringLiteral("idea_editor_height"), s.IdeaEditorHeight},
        {QStringLiteral("ColumnWidth_PW1"), s.ColumnWidth_PW1},
        {QStringLiteral("ColumnWidth_PW2"), s.ColumnWidth_PW2},
        {QStringLiteral("ColumnWidth_PW3"), s.ColumnWidth_PW3},
        {QStringLiteral("ColumnWidth_PW4"), s.ColumnWidth_PW4},
        {QStringLiteral("ColumnWidth_PW5"), s.ColumnWidth_PW5},
        {QStringLiteral("auto_logout"), s.AutoLogout},
        {QStringLiteral("update_check"), s.UpdateCheckAtStart},
        {QStringLiteral("hotkey_on"), s.HotKeyOn},
        {QStringLiteral("hotkey"), s.HotKey},
        {QStringLiteral("import_folder"), s.ImportFolder},
        {QStringLiteral("export_folder"), s.ExportFolder},
        {QStringLiteral("backup_folder"), s.BackupFolder},
        {QStringLiteral("restore_folder"), s.RestoreFolder},
        {QStringLiteral("admin_tab"), s.AdminTab},
        {QStringLiteral("StandardItem"), s.StandardItem},
        {QStringLiteral("StandardValue"), s.StandardValue},
        {QStringLiteral("StandardUnit"), s.StandardUnit},
        {QStringLiteral("HolidayState"), s.HolidayState},
        {QStringLiteral("CreateCopies"), s.CreateCopies},
    };
}

QJsonValue ExportHistory(const QString& path) {
    RecordReader r(path, ReaderKind::Detecting);
    QList<HistoryEntry> entries;
    // Entries are appended in file order, which History keeps newest first.
    History::ReadEntries(r, entries);
    QJsonArray list;
    for (const HistoryEntry& e : entries) {
        // The time is date-time text; shown in ISO form where it reads as one.
        const QDateTime moment = TextToDateTime(e.time);
        list.append(QJsonObject{
            {QStringLiteral("time"), moment.isValid() ? moment.toString(Qt::ISODate) : e.time},
            {QStringLiteral("type"), e.type},
            {QStringLiteral("title"), e.title},
            {QStringLiteral("action"), e.action},
        });
    }
    // The entry array keeps the order ReadEntries produced.
    return QJsonObject{{QStringLiteral("version"), r.version()}, {QStringLiteral("entries"), list}};
}

}  // namespace mw
