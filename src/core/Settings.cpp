/*
 * Loads and saves the settings record through RecordReader and RecordWriter. read branches on the
 * file's version. The first generation has its own short layout and returns early. Every other
 * version reads the shared fields, then each later group only when NoneOf finds the version
 * outside the older versions that lacked that group. Fields are consumed in sequence, so the
 * groups must stay in file order and reserved slots must still be read. write emits the header and
 * the full current layout in that same order, whatever version was read.
 */
#include "core/Settings.h"

#include <QStringList>
#include <algorithm>

#include "storage/RecordFile.h"

namespace mw {

namespace {

// The settings file's older versions, oldest first.
const QStringList& OlderVersions() {
    // NoneOf compares positions in this list, so the entries must stay in ascending version order.
    static const QStringList versions = {
        QStringLiteral("[v1.0]"), QStringLiteral("[v1.1]"), QStringLiteral("[v1.2]"),
        QStringLiteral("[v2.0]"), QStringLiteral("[v2.1]"), QStringLiteral("[v2.2]"),
        QStringLiteral("[v2.3]"), QStringLiteral("[v2.4]"), QStringLiteral("[v3.0]"),
        QStringLiteral("[v3.1]"), QStringLiteral("[v3.2]"),
    };
    return versions;
}

// True when `version` is none of the older versions from `first` to `last`;
// a version outside the list (the current one, unknown ones) holds all fields.
bool NoneOf(const QString& version, const char* first, const char* last) {
    const QStringList& all = OlderVersions();
    const qsizetype from = all.indexOf(QLatin1String(first));
    const qsizetype to = all.indexOf(QLatin1String(last));
    const qsizetype at = all.indexOf(version);
    // Example: "[v2.3]" checked against "[v1.0]" to "[v2.3]" gives from 0, to 6 and at 6, so the
    // result is false and the group is skipped. "[v2.4]" gives at 7, so the result is true.
    return at < 0 || at < from || at > to;
}

int ToInt(qint64 value) {
    // Saturates instead of wrapping, so a stored 5000000000 becomes INT_MAX.
    return int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

}  // namespace

int ReadPageCode(const QString& text) {
    bool ok = false;
    const int code = text.toInt(&ok);
    // Only the canonical decimal form counts: "07" parses to 7 but differs from
    // QString::number(7), so it returns 0.
    if (!ok || text != QString::number(code)) {
        return 0;
    }
    if (code == 7) {
        return PageCode::Kalender;
    }
    // Codes 1 to 6 and 8 to 11 pass through unchanged. 0, 12 and anything else return 0, which the
    // callers take as keeping the current Page.
    if ((code >= 1 && code <= 6) || (code >= 8 && code <= 11)) {
        return code;
    }
    return 0;
}

void Settings::read(RecordReader& r) {
    const QString version = r.version();
    MainWindowOpen = r.flagField(r.headerless());

    if (version == QLatin1String("[v1.0]")) {
        // First generation: fields 3 to 8 as plain text; the maximized flag
        // only ever switches to maximized.
        if (const int page = ReadPageCode(r.rawLine())) {
            Page = page;
        }
        if (r.flagField(true)) {
            Maximized = true;
        }
        Left = ToInt(r.intField(true));
        Top = ToInt(r.intField(true));
        // Stored sizes below 750 by 550 are raised to that floor, and the later layout below
        // applies the same floor.
        Width = std::max(750, ToInt(r.intField(true)));
        Height = std::max(550, ToInt(r.intField(true)));
        PlacementStored = true;
        return;
    }

    if (const int page = ReadPageCode(r.field())) {
        Page = page;
    }
    Maximized = r.flagField();
    PlacementStored = true;
    Left = ToInt(r.intField());
    Top = ToInt(r.intField());
    Width = std::max(750, ToInt(r.intField()));
    Height = std::max(550, ToInt(r.intField()));
    {
        bool ok = false;
        const QString text = r.field();
        const int view = text.toInt(&ok);
        // The view must be canonical text in 0 to 5; any other text leaves CalendarView as it was.
        if (ok && view >= 0 && view <= 5 && text == QString::number(view)) {
            CalendarView = view;
        }
    }
    if (NoneOf(version, "[v1.0]", "[v1.1]")) {
        IdeaEditorHeight = std::max(200, ToInt(r.intField()));
    }
    if (NoneOf(version, "[v1.0]", "[v1.2]")) {
        // Read and discarded only to move past the slot; write fills it with false.
        r.field();  // reserved flag
        ColumnWidth_PW1 = ToInt(r.intField());
        ColumnWidth_PW2 =
            NoneOf(version, "[v1.0]", "[v2.3]") ? ToInt(r.intField()) : ColumnWidth_PW1;
        ColumnWidth_PW3 = ToInt(r.intField());
        ColumnWidth_PW4 = ToInt(r.intField());
        // Versions up to [v3.2] lack this column; it is reset to 201 rather than keeping the value
        // held before the read.
        ColumnWidth_PW5 = NoneOf(version, "[v1.0]", "[v3.2]") ? ToInt(r.intField()) : 201;
        AutoLogout = r.flagField();
    }
    if (NoneOf(version, "[v1.0]", "[v2.3]")) {
        UpdateCheckAtStart = r.flagField();
        r.field();  // reserved text
        HotKeyOn = r.flagField();
        HotKey = r.field();
        ImportFolder = r.field();
        ExportFolder = r.field();
        BackupFolder = r.field();
        RestoreFolder = r.field();
        AdminTab = ToInt(r.intField());
    }
    if (NoneOf(version, "[v1.0]", "[v3.0]")) {
        StandardItem = ToInt(r.intField());
        StandardValue = ToInt(r.intField());
        StandardUnit = ToInt(r.intField());
        HolidayState = ToInt(r.intField());
    }
    if (NoneOf(version, "[v1.0]", "[v3.1]")) {
        CreateCopies = r.flagField();
    }
}

// Emits every field on each call, even fields the file last read did not hold. Reading the current
// version consumes them in exactly this order, so both lists must change together.
void Settings::write(RecordWriter& w) const {
    w.header();
    w.flagField(MainWindowOpen);
    w.field(QString::number(Page));
    w.flagField(Maximized);
    w.intField(Left);
    w.intField(Top);
    w.intField(Width);
    w.intField(Height);
    w.field(QString::number(CalendarView));
    w.intField(IdeaEditorHeight);
    w.flagField(false);  // reserved flag
    w.intField(ColumnWidth_PW1);
    w.intField(ColumnWidth_PW2);
    w.intField(ColumnWidth_PW3);
    w.intField(ColumnWidth_PW4);
    w.intField(ColumnWidth_PW5);
    w.flagField(AutoLogout);
    w.flagField(UpdateCheckAtStart);
    w.field(QString());  // reserved text
    w.flagField(HotKeyOn);
    w.field(HotKey);
    w.field(ImportFolder);
    w.field(ExportFolder);
    w.field(BackupFolder);
    w.field(RestoreFolder);
    w.intField(AdminTab);
    w.intField(StandardItem);
    w.intField(StandardValue);
    w.intField(StandardUnit);
    w.intField(HolidayState);
    w.flagField(CreateCopies);
}

}  // namespace mw
