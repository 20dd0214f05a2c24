/*
 * Tests the settings file appdata.mwk and the session code around it: reading files as each
 * program version wrote them, writing and reading back, page codes, window enlargement, loading
 * into and saving from a Session, and the hotkey text format. WriteSettings builds a file field by
 * field from a version's Group bits, and Sentinel fills a Settings with values no file here holds,
 * so a compare shows which fields a read leaves alone. The session tests use CoreFixture's
 * signed-in user, message recorder and fake hotkey registration to see what Load_Settings,
 * Save_Settings and registerHotKey did.
 */
#include <QSignalSpy>
#include <QtTest>

#include "CoreFixture.h"
#include "core/HotKeyText.h"
#include "core/Settings.h"
#include "storage/FieldCodec.h"
#include "support/LegacyText.h"

using namespace mw;
using namespace mw::test;

namespace {

// Field groups of the settings file by the version that added them.
enum Group {
    Idea = 0x1,     // field 10, "[v1.2]"
    Pw = 0x2,       // fields 11, 12, 14, 15, 17, "[v2.0]"
    Pw2 = 0x4,      // field 13, "[v2.4]"
    Opts = 0x8,     // fields 18 to 26, "[v2.4]"
    Std = 0x10,     // fields 27 to 30, "[v3.1]"
    Copies = 0x20,  // field 31, "[v3.2]"
    Pw5 = 0x40,     // field 16, "[v3.3]"
    // The OR of all seven group bits: 1 + 2 + 4 + 8 + 16 + 32 + 64 = 127.
    All = 0x7f,
};

// Writes a settings file as the program version holding `groups` wrote it.
void WriteSettings(const QString& path, const QString& header, int groups) {
    RecordWriter w(path);
    w.rawLine(header);
    // Each field after the header goes through EncodeFor with that same header, so it is stored
    // the way the named version stores text; only the header line itself is written raw.
    const auto put = [&](const QString& text) { w.rawLine(EncodeFor(header, text)); };
    // Booleans are stored as "-1" for true and "0" for false.
    const auto flag = [&](bool value) { put(value ? QStringLiteral("-1") : QStringLiteral("0")); };
    const auto number = [&](int value) { put(QString::number(value)); };
    // Fields 2 to 9 are written for every version; the trailing comments give field numbers, the
    // header being field 1.
    flag(false);               // 2 main window hidden
    put(QStringLiteral("9"));  // 3 address book
    flag(true);                // 4 maximized
    number(-20);               // 5
    number(30);                // 6
    number(900);               // 7
    number(700);               // 8
    put(QStringLiteral("2"));  // 9 week view
    if (groups & Idea) {
        number(250);
    }
    // The numbers written here are column widths, not field numbers: 11 lands in field 12, so
    // field 13 exists only with both Pw and Pw2 and field 16 only with both Pw and Pw5.
    if (groups & Pw) {
        flag(false);
        number(11);
        if (groups & Pw2) {
            number(12);
        }
        number(13);
        number(14);
        if (groups & Pw5) {
            number(15);
        }
        flag(false);  // 17 auto-logout off
    }
    // Field 21 holds the hotkey text and field 24 the backup folder, which versionMatrix checks.
    if (groups & Opts) {
        flag(false);     // 18
        put(QString());  // 19
        flag(true);      // 20
        put(QStringLiteral("Strg+Alt+M"));
        put(QStringLiteral("/imp/"));
        put(QStringLiteral("/exp/"));
        put(QStringLiteral("/bak/"));
        put(QStringLiteral("/res/"));
        number(2);
    }
    // Standard item, value, unit and holiday state, in that order, as loadAppliesToSession reads
    // them back as 1, 10, 2 and -1.
    if (groups & Std) {
        number(1);
        number(10);
        number(2);
        number(-1);
    }
    if (groups & Copies) {
        flag(false);
    }
    w.commit(false);
}

// Values that no file in these tests holds, to see what a reader leaves alone.
Settings Sentinel() {
    Settings s;
    s.IdeaEditorHeight = 333;
    s.ColumnWidth_PW1 = 91;
    s.ColumnWidth_PW2 = 92;
    s.ColumnWidth_PW5 = 95;
    s.AutoLogout = true;
    s.HolidayState = 7;
    s.CreateCopies = true;
    return s;
}

}  // namespace

class SettingsTest : public QObject {
    Q_OBJECT
  private slots:
    void versionMatrix_data();
    void versionMatrix();
    void firstGenerationFile_data();
    void firstGenerationFile();
    void roundTrip();
    void pageCodes_data();
    void pageCodes();
    void smallWindowIsEnlarged();
    void loadWithoutFileOpensMainWindow();
    void loadAppliesToSession();
    void saveSkippedWithoutUser();
    void damagedFileKeepsValuesReadBefore();
    void hotKeyText_data();
    void hotKeyText();
    void unreadableHotKeyRegistersNothing();
};

// The idea, pw2, pw5, holiday and copies columns give each field's expected value; where it equals
// Sentinel's (333, 92, 95, 7, true) the version lacks the field. In the v2.0 and v2.3 rows the
// file holds no field 13 or 16, yet PW2 is expected as 11, the PW1 width, and PW5 as 201, so the
// reader fills these in instead of keeping Sentinel's values.
void SettingsTest::versionMatrix_data() {
    QTest::addColumn<QString>("header");
    QTest::addColumn<int>("groups");
    QTest::addColumn<int>("idea");
    QTest::addColumn<int>("pw2");
    QTest::addColumn<int>("pw5");
    QTest::addColumn<bool>("hotkey");
    QTest::addColumn<int>("holiday");
    QTest::addColumn<bool>("copies");
    QTest::newRow("v1.1") << "[v1.1]" << 0 << 333 << 92 << 95 << false << 7 << true;
    QTest::newRow("v1.2") << "[v1.2]" << int(Idea) << 250 << 92 << 95 << false << 7 << true;
    QTest::newRow("v2.0") << "[v2.0]" << int(Idea | Pw) << 250 << 11 << 201 << false << 7 << true;
    // v2.3 and v3.0 are written with the same groups as v2.0 and v2.4 and must read the same way.
    QTest::newRow("v2.3") << "[v2.3]" << int(Idea | Pw) << 250 << 11 << 201 << false << 7 << true;
    QTest::newRow("v2.4") << "[v2.4]" << int(Idea | Pw | Pw2 | Opts) << 250 << 12 << 201 << true
                          << 7 << true;
    QTest::newRow("v3.0") << "[v3.0]" << int(Idea | Pw | Pw2 | Opts) << 250 << 12 << 201 << true
                          << 7 << true;
    QTest::newRow("v3.1") << "[v3.1]" << int(All & ~Copies & ~Pw5) << 250 << 12 << 201 << true << -1
                          << true;
    QTest::newRow("v3.2") << "[v3.2]" << int(All & ~Pw5) << 250 << 12 << 201 << true << -1 << false;
    QTest::newRow("v3.3") << "[v3.3]" << int(All) << 250 << 12 << 15 << true << -1 << false;
    // A later, unknown version header and a header that merely contains "[v" both read every
    // field, as "[v3.3]" does.
    QTest::newRow("unknown later")
        << "[v4.0]" << int(All) << 250 << 12 << 15 << true << -1 << false;
    QTest::newRow("text with [v") << "Merkwerk [v" << int(All) << 250 << 12 << 15 << true << -1
                                  << false;
}

void SettingsTest::versionMatrix() {
    QFETCH(QString, header);
    QFETCH(int, groups);
    QFETCH(int, idea);
    QFETCH(int, pw2);
    QFETCH(int, pw5);
    QFETCH(bool, hotkey);
    QFETCH(int, holiday);
    QFETCH(bool, copies);
    CoreFixture f;
    const QString file = f.path(QStringLiteral("appdata.mwk"));
    WriteSettings(file, header, groups);
    RecordReader r(file, ReaderKind::Detecting);
    Settings s = Sentinel();
    s.read(r);
    QVERIFY(r.atEnd());  // every field of the file was taken
    QVERIFY(!s.MainWindowOpen);
    QCOMPARE(s.Page, PageCode::Adressbuch);
    QVERIFY(s.Maximized);
    QCOMPARE(s.Left, -20);
    QCOMPARE(s.Width, 900);
    QCOMPARE(s.CalendarView, CalendarViewCode::Week);
    QCOMPARE(s.IdeaEditorHeight, idea);
    QCOMPARE(s.ColumnWidth_PW2, pw2);
    QCOMPARE(s.ColumnWidth_PW5, pw5);
    // PW1 and AutoLogout come only from the Pw group: field 12 gives 11 and field 17 gives false;
    // without the group Sentinel's 91 and true remain.
    QCOMPARE(s.ColumnWidth_PW1, (groups & Pw) ? 11 : 91);
    QCOMPARE(s.AutoLogout, !(groups & Pw));
    QCOMPARE(s.HotKeyOn, hotkey);
    // The backup folder is field 24 of the Opts group, so it is read exactly when the hotkey flag
    // is.
    QCOMPARE(s.BackupFolder, hotkey ? QStringLiteral("/bak/") : QString());
    QCOMPARE(s.HolidayState, holiday);
    QCOMPARE(s.CreateCopies, copies);
}

// A first-generation file has either no header or "[v1.0]"; wasMaximized is the value held before
// reading, which the read must leave as it is.
void SettingsTest::firstGenerationFile_data() {
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<bool>("wasMaximized");
    QTest::newRow("headerless") << QByteArray() << false;
    QTest::newRow("headerless, maximized stays") << QByteArray() << true;
    QTest::newRow("[v1.0] header") << QByteArray("[v1.0]") << false;
}

void SettingsTest::firstGenerationFile() {
    QFETCH(QByteArray, header);
    QFETCH(bool, wasMaximized);
    CoreFixture f;
    QByteArray content;
    if (header.isEmpty()) {
        // Without a header the first field is a plain line; with one, that field is encoded by
        // EncodeLegacy while the lines after it are written plain.
        content = "0\r\n";
    } else {
        content = header + "\r\n" + EncodeLegacy(QStringLiteral("0")).toLatin1() + "\r\n";
    }
    // Fields in order: page 7, maximized 0, left 10, top 20, width 800 and height 600.
    content += "7\r\n0\r\n10\r\n20\r\n800\r\n600\r\n";
    f.touch(f.path(QStringLiteral("appdata.mwk")), content);
    RecordReader r(f.path(QStringLiteral("appdata.mwk")), ReaderKind::Detecting);
    Settings s;
    s.Maximized = wasMaximized;
    s.read(r);
    QVERIFY(r.atEnd());
    QVERIFY(!s.MainWindowOpen);
    QCOMPARE(s.Page, PageCode::Kalender);  // "7" is the calendar
    // The file's "0" in the maximized place is ignored; the value set before the read stays.
    QCOMPARE(s.Maximized, wasMaximized);
    QCOMPARE(s.Left, 10);
    QCOMPARE(s.Top, 20);
    QCOMPARE(s.Width, 800);
    QCOMPARE(s.Height, 600);
    QVERIFY(s.PlacementStored);
    // The file has no copies field, yet CreateCopies is true after the read.
    QVERIFY(s.CreateCopies);
}

// Settings::write stamps the file "[v3.3]", and a second Settings read from it must get back the
// values set here.
void SettingsTest::roundTrip() {
    CoreFixture f;
    Settings s;
    s.MainWindowOpen = false;
    s.Page = PageCode::Verwaltung;
    s.Maximized = true;
    s.Left = 5;
    s.Top = 6;
    s.Width = 1024;
    s.Height = 768;
    s.CalendarView = CalendarViewCode::Year6;
    s.IdeaEditorHeight = 240;
    s.ColumnWidth_PW1 = 1;
    s.ColumnWidth_PW2 = 2;
    s.ColumnWidth_PW3 = 3;
    s.ColumnWidth_PW4 = 4;
    s.ColumnWidth_PW5 = 5;
    s.AutoLogout = false;
    s.UpdateCheckAtStart = false;
    s.HotKeyOn = true;
    s.HotKey = QStringLiteral("Umsch+F5");
    s.ImportFolder = QStringLiteral("/i/");
    s.ExportFolder = QStringLiteral("/e/");
    s.BackupFolder = QStringLiteral("/b/");
    s.RestoreFolder = QStringLiteral("/r/");
    s.AdminTab = 3;
    s.StandardItem = 2;
    s.StandardValue = 15;
    s.StandardUnit = 1;
    s.HolidayState = 15;
    s.CreateCopies = false;
    RecordWriter w(f.path(QStringLiteral("appdata.mwk")));
    s.write(w);
    w.commit(false);

    RecordReader r(f.path(QStringLiteral("appdata.mwk")), ReaderKind::Detecting);
    QCOMPARE(r.version(), QStringLiteral("[v3.3]"));
    Settings back;
    back.read(r);
    QVERIFY(r.atEnd());
    QCOMPARE(back.Page, s.Page);
    QCOMPARE(back.CalendarView, s.CalendarView);
    QCOMPARE(back.ColumnWidth_PW5, 5);
    QCOMPARE(back.HotKey, s.HotKey);
    QCOMPARE(back.RestoreFolder, s.RestoreFolder);
    QCOMPARE(back.AdminTab, 3);
    QCOMPARE(back.StandardValue, 15);
    QCOMPARE(back.HolidayState, 15);
    QVERIFY(!back.CreateCopies);
    QVERIFY(!back.AutoLogout);
    QVERIFY(!back.UpdateCheckAtStart);
    // The reserved fields: "0" and empty.
    RecordReader raw(f.path(QStringLiteral("appdata.mwk")), ReaderKind::Detecting);
    QStringList fields;
    while (!raw.atEnd()) {
        fields << raw.field();
    }
    // Thirty fields follow the header, fields 2 to 31, so index i holds field i + 2: index 1 is
    // the page, Verwaltung stored as "8", and indexes 9 and 17 are the reserved fields 11 and 19.
    QCOMPARE(fields.size(), 30);
    QCOMPARE(fields[1], QStringLiteral("8"));
    QCOMPARE(fields[9], QStringLiteral("0"));
    QCOMPARE(fields[17], QString());
}

// The listed codes 1, 6, 8 and 11 read as themselves and "7" reads as 4; out-of-range,
// non-numeric, empty and zero-padded text all read as 0.
void SettingsTest::pageCodes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("page");
    QTest::newRow("1") << "1" << 1;
    QTest::newRow("6") << "6" << 6;
    QTest::newRow("7 is the calendar") << "7" << 4;
    QTest::newRow("8") << "8" << 8;
    QTest::newRow("11 update") << "11" << 11;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("12") << "12" << 0;
    QTest::newRow("text") << "abc" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("leading zero") << "08" << 0;
}

void SettingsTest::pageCodes() {
    QFETCH(QString, text);
    QFETCH(int, page);
    QCOMPARE(ReadPageCode(text), page);
}

// The enlargement is checked on the values read back: 300 x 200 becomes 750 x 550, and the idea
// height 50 becomes 200.
void SettingsTest::smallWindowIsEnlarged() {
    CoreFixture f;
    RecordWriter w(f.path(QStringLiteral("appdata.mwk")));
    Settings s;
    s.Width = 300;
    s.Height = 200;
    s.IdeaEditorHeight = 50;
    s.write(w);
    w.commit(false);
    RecordReader r(f.path(QStringLiteral("appdata.mwk")), ReaderKind::Detecting);
    Settings back;
    back.read(r);
    QCOMPARE(back.Width, 750);
    QCOMPARE(back.Height, 550);
    QCOMPARE(back.IdeaEditorHeight, 200);
}

// The signed-in user's folder has no appdata.mwk: loading still sets MainWindowOpen and
// CreateCopies true, emits settingsLoaded once and registers no hotkey.
void SettingsTest::loadWithoutFileOpensMainWindow() {
    CoreFixture f;
    f.signIn(QStringLiteral("Anna"), f.folder(QStringLiteral("anna")));
    f.session.settings().MainWindowOpen = false;
    f.session.CreateCopies = false;
    QSignalSpy loaded(&f.session, &Session::settingsLoaded);
    f.session.Load_Settings();
    QVERIFY(f.session.settings().MainWindowOpen);
    QVERIFY(f.session.CreateCopies);
    QCOMPARE(loaded.size(), 1);
    QVERIFY(!f.hotkey.registered);
}

void SettingsTest::loadAppliesToSession() {
    CoreFixture f;
    const QString folder = f.folder(QStringLiteral("anna"));
    f.signIn(QStringLiteral("Anna"), folder);
    // A full "[v3.3]" file: fields 27 to 31 land in the Session's standard item, value, unit,
    // holiday state and copies flag, not only in its Settings.
    WriteSettings(folder + QStringLiteral("appdata.mwk"), QStringLiteral("[v3.3]"), All);
    f.session.Load_Settings();
    QVERIFY(!f.session.settings().MainWindowOpen);
    QCOMPARE(f.session.StandardItem, 1);
    QCOMPARE(f.session.StandardValue, 10);
    QCOMPARE(f.session.StandardUnit, 2);
    QCOMPARE(f.session.HolidayState, -1);
    QVERIFY(!f.session.CreateCopies);
    // The hotkey is on: Ctrl and Alt with M, registered with both modifiers.
    QVERIFY(f.hotkey.registered);
    QCOMPARE(f.hotkey.current, (HotKeyCombo{false, true, true, QStringLiteral("M")}));

    // Saved again, the file holds the same values.
    f.session.StandardValue = 20;
    // Save_Settings writes the changed standard value along with the loaded fields; with copies
    // off no appdata.bak appears beside the file.
    f.session.Save_Settings();
    RecordReader r(folder + QStringLiteral("appdata.mwk"), ReaderKind::Detecting);
    Settings back;
    back.read(r);
    QCOMPARE(back.StandardValue, 20);
    QCOMPARE(back.HotKey, QStringLiteral("Strg+Alt+M"));
    QCOMPARE(back.Page, PageCode::Adressbuch);
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("appdata.bak")));  // copies off
}

// Current_Output is set but nobody signed in: Save_Settings returns before emitting
// aboutToSaveSettings and writes no file.
void SettingsTest::saveSkippedWithoutUser() {
    CoreFixture f;
    f.session.Current_Output = f.folder(QStringLiteral("anna"));
    QDir().mkpath(f.session.Current_Output);
    QSignalSpy saving(&f.session, &Session::aboutToSaveSettings);
    f.session.Save_Settings();
    QVERIFY(!f.exists(f.session.Current_Output + QStringLiteral("appdata.mwk")));
    QCOMPARE(saving.size(), 0);
}

void SettingsTest::damagedFileKeepsValuesReadBefore() {
    CoreFixture f;
    const QString folder = f.folder(QStringLiteral("anna"));
    f.signIn(QStringLiteral("Anna"), folder);
    // A "[v3.3]" file that ends after the idea editor height.
    WriteSettings(folder + QStringLiteral("appdata.mwk"), QStringLiteral("[v3.3]"), Idea);
    // The file ends before field 21, so its hotkey never arrives and this value must survive,
    // while the page and idea height read before the break are kept.
    f.session.settings().HotKey = QStringLiteral("Alt+Q");
    f.session.Load_Settings();
    // One "Ladefehler" message reports the damaged file.
    QCOMPARE(f.prompter.shown().size(), 1);
    QCOMPARE(f.prompter.shown()[0].caption, QStringLiteral("Ladefehler"));
    QCOMPARE(f.session.settings().Page, PageCode::Adressbuch);
    QCOMPARE(f.session.settings().IdeaEditorHeight, 250);
    QCOMPARE(f.session.settings().HotKey, QStringLiteral("Alt+Q"));
}

// The written column is what HotKeyToText makes of the parsed combination, with modifiers in the
// order Umsch, Strg, Alt and letters upper-cased. Rows that fail to read expect an all-false
// combination with an empty key, which turns into empty text.
void SettingsTest::hotKeyText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<bool>("alt");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("written");
    QTest::newRow("default") << "Alt+A" << true << false << false << true << "A"
                             << "Alt+A";
    QTest::newRow("all three") << "Umsch+Strg+Alt+7" << true << true << true << true << "7"
                               << "Umsch+Strg+Alt+7";
    QTest::newRow("order is fixed") << "Alt+Strg+M" << true << false << true << true << "M"
                                    << "Strg+Alt+M";
    QTest::newRow("function key") << "Strg+F12" << true << false << true << false << "F12"
                                  << "Strg+F12";
    QTest::newRow("named key") << "Umsch+Leer" << true << true << false << false << "Leer"
                               << "Umsch+Leer";
    QTest::newRow("lower-case letter") << "strg+b" << true << false << true << false << "B"
                                       << "Strg+B";
    QTest::newRow("no key") << "Strg+" << false << false << false << false << ""
                            << "";
    // "Ctrl" is not read as a modifier, so the whole text fails.
    QTest::newRow("english prefix") << "Ctrl+A" << false << false << false << false << ""
                                    << "";
    QTest::newRow("empty") << "" << false << false << false << false << ""
                           << "";
    // F12 reads but F25 does not.
    QTest::newRow("F25") << "F25" << false << false << false << false << ""
                         << "";
}

void SettingsTest::hotKeyText() {
    QFETCH(QString, text);
    QFETCH(bool, reads);
    QFETCH(bool, shift);
    QFETCH(bool, ctrl);
    QFETCH(bool, alt);
    QFETCH(QString, key);
    QFETCH(QString, written);
    HotKeyCombo combo;
    QCOMPARE(TextToHotKey(text, combo), reads);
    QCOMPARE(combo, (HotKeyCombo{shift, ctrl, alt, key}));
    QCOMPARE(HotKeyToText(combo), written);
}

// A working combination is registered first, so the second, unreadable one can show that the
// failing call also releases it.
void SettingsTest::unreadableHotKeyRegistersNothing() {
    CoreFixture f;
    f.session.settings().HotKey = QStringLiteral("Alt+A");
    QVERIFY(f.session.registerHotKey());
    QVERIFY(f.hotkey.registered);
    f.session.settings().HotKey = QStringLiteral("Hyper+X");
    QVERIFY(!f.session.registerHotKey());
    QVERIFY(!f.hotkey.registered);  // the old combination is released too
}

QTEST_GUILESS_MAIN(SettingsTest)
#include "tst_Settings.moc"
