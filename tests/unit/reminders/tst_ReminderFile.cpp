// The reminder file: every older layout, the per-line guard of the month days,
// load failures and recovery, save/load round trip, in-place rename, deleting.
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "reminders/ReminderExport.h"
#include "reminders/ReminderList.h"
#include "storage/CodecError.h"
#include "storage/FieldCodec.h"
#include "storage/ValueText.h"
#include "support/LegacyText.h"
#include "support/SessionFixture.h"
#include "support/TestFiles.h"

using namespace mw;

// Lets TRemDataRec be held in a QVariant, as Qt's meta-type system requires.
Q_DECLARE_METATYPE(mw::TRemDataRec)

namespace {

// Fixture file names are appended directly to this path.
const QString kFixtures = test::TestDataPath(QStringLiteral("reminders"), QString());

// Exact comparison only, so a text such as "x[v" matches no version in the list.
bool In(const QString& version, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (version == QLatin1String(name)) {
            return true;
        }
    }
    return false;
}

// How a file of one version lays its blocks out.
struct Layout {
    bool plain;       // "[v1.0]": block lines unencoded
    bool legacy;      // fields in the old text form
    bool timeText;    // e_Zeit / m_Zeit as locale time text
    bool duration;    // c_Dauer, s_Dauer present
    bool year;        // e_Jahr present
    bool weekly;      // e_Monat, weekly flag, e_Tag or a skipped line
    bool full;        // e_Monat, e_Tag, e_Periode
    bool sortColumn;  // sort column at the end

    // Every flag follows from the version text alone. A version outside every list, such as
    // "[v9.9]", gets the newest layout: encoded lines, no time text, duration, year, full day
    // fields and a sort column. "[v3.1]", for example, has time text and the weekly layout but no
    // full day fields.
    explicit Layout(const QString& v)
        : plain(v == QLatin1String("[v1.0]")),
          legacy(IsLegacyVersion(v)),
          timeText(In(v, {"[v1.0]", "[v1.1]", "[v1.2]", "[v2.0]", "[v2.1]", "[v2.2]", "[v2.3]",
                          "[v2.4]", "[v3.0]", "[v3.1]"})),
          duration(!In(v, {"[v1.0]", "[v1.1]", "[v1.2]", "[v2.0]"})),
          year(!plain),
          weekly(In(v, {"[v3.1]", "[v3.2]"})),
          full(!weekly && !In(v, {"[v1.0]", "[v1.1]", "[v1.2]", "[v2.0]", "[v2.1]", "[v2.2]",
                                  "[v2.3]", "[v2.4]", "[v3.0]"})),
          sortColumn(!In(v, {"[v1.0]", "[v1.1]", "[v1.2]", "[v2.0]", "[v2.1]"})) {}
};

// One reminder as written into a file: its title, its next-due text, its record, and the weekly
// flag used only by the weekly layouts.
struct Block {
    QString title;
    QString due;  // "n/a" or a date-time number text
    TRemDataRec rec;
    bool weeklyFlag = false;  // "[v3.1]" / "[v3.2]" only
};

// Writes a reminder file of any version the way the program of that version
// did, with the project's encoder (and the old text form for the old versions).
class FileMaker {
  public:
    FileMaker(const QString& version, bool headerless)
        : m_version(version), m_headerless(headerless), m_layout(version) {}

    // Writes an optional version header, then the reminder count, then each block's fields in a
    // fixed order, then the sort column if the layout has one. The count is passed through enc
    // even for "[v1.0]" with a header, and is left plain only when there is no header.
    QStringList lines(const QList<Block>& blocks, int sortColumn) const {
        QStringList out;
        if (!m_headerless) {
            out << m_version;
        }
        out << (m_headerless ? QString::number(blocks.size())
                             : enc(QString::number(blocks.size())));
        for (const Block& b : blocks) {
            const TRemDataRec& r = b.rec;
            out << block(b.title) << block(b.due) << block(r.c_ClassID)
                << block(QString::number(r.c_Desc.size()));
            for (const QString& line : r.c_Desc) {
                out << block(line);
            }
            // e_Datum is written as a day count from 30 Dec 1899, so 31 Dec 1899 is 1.
            out << flag(r.r_Einmalig) << flag(r.r_Mehrmalig)
                << block(DateTimeNumberToText(QDate(1899, 12, 30).daysTo(r.e_Datum)))
                << time(r.e_Zeit) << flag(r.m_TypTakt) << block(QString::number(r.m_Takt))
                << flag(r.m_TypZeit) << time(r.m_Zeit) << flag(r.r_Week) << flag(r.r_Month);
            // The 7 weekday flags come first, followed by one flag for each month day.
            for (bool d : r.r_DaysData.c_Days) {
                out << flag(d);
            }
            for (bool d : r.r_DaysData.m_Days) {
                out << flag(d);
            }
            out << flag(r.c_Akustisch) << flag(r.c_Visuell) << flag(r.r_Standard)
                << flag(r.r_Individuell) << block(r.s_Standard) << block(r.s_Individuell);
            if (m_layout.duration) {
                out << flag(r.c_Dauer) << block(QString::number(r.s_Dauer));
            }
            out << flag(r.v_Fenster) << flag(r.v_Tray) << flag(r.e_Nachholen);
            if (m_layout.year) {
                out << flag(r.e_Jahr);
            }
            // In the weekly layouts the third line holds an encoded "7" instead of e_Tag whenever
            // the weekly flag is set, so that line is not a flag.
            if (m_layout.weekly) {
                out << flag(r.e_Monat) << flag(b.weeklyFlag)
                    << (b.weeklyFlag ? enc(QStringLiteral("7")) : flag(r.e_Tag));
            } else if (m_layout.full) {
                out << flag(r.e_Monat) << flag(r.e_Tag) << block(QString::number(r.e_Periode));
            }
        }
        if (m_layout.sortColumn) {
            out << enc(QString::number(sortColumn));
        }
        return out;
    }

    // Passes every line to the writer unchanged and returns the bytes it collected.
    static QByteArray bytes(const QStringList& lines) {
        RecordWriter writer{QString()};
        for (const QString& line : lines) {
            writer.rawLine(line);
        }
        return writer.content();
    }

    const Layout& layout() const { return m_layout; }

  private:
    // Old versions use the legacy text form; all others use Encode64.
    QString enc(const QString& text) const {
        if (m_layout.legacy) {
            return test::EncodeLegacy(text);
        }
        return Encode64(text);
    }
    // Only "[v1.0]" leaves block lines unencoded.
    QString block(const QString& text) const { return m_layout.plain ? text : enc(text); }
    QString flag(bool value) const { return block(FlagToText(value)); }
    // Older layouts store the time as the locale's long time text. Newer ones store the fraction
    // of a day: 18:05:00 is 65100000 ms, and 65100000 / 86400000 is about 0.7535.
    QString time(const QTime& t) const {
        if (m_layout.timeText) {
            return block(AppLocale().toString(t, LongTimeFormat()));
        }
        return block(DateTimeNumberToText(t.msecsSinceStartOfDay() / 86400000.0));
    }

    QString m_version;
    bool m_headerless;
    Layout m_layout;
};

// "alpha": a variable reminder with every field away from its default.
TRemDataRec AlphaRecord() {
    TRemDataRec r;
    r.c_ClassID = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
    r.c_Desc = {QStringLiteral("Erste Zeile mit Ä"), QStringLiteral("zweite")};
    r.r_Einmalig = false;
    r.r_Mehrmalig = true;
    r.e_Datum = QDate(2025, 11, 30);
    r.e_Zeit = QTime(7, 45, 30);
    r.m_TypTakt = true;
    r.m_Takt = 25;
    r.m_TypZeit = true;
    r.m_Zeit = QTime(18, 5, 0);
    r.r_Week = false;
    r.r_Month = true;
    r.r_DaysData.c_Days = {true, false, true, false, true, false, false};
    // Month days 1, 15 and 31 are selected; monthDayLinesStandAlone damages days 1 and 31.
    r.r_DaysData.m_Days[0] = r.r_DaysData.m_Days[14] = r.r_DaysData.m_Days[30] = true;
    r.c_Akustisch = true;
    r.c_Visuell = false;
    r.r_Standard = false;
    r.r_Individuell = true;
    r.s_Standard = QStringLiteral("ding.wav");
    r.s_Individuell = QStringLiteral("/home/anna/Töne/gong.wav");
    r.c_Dauer = true;
    r.s_Dauer = 42;
    r.v_Fenster = false;
    r.v_Tray = true;
    r.e_Nachholen = false;
    r.e_Jahr = false;
    r.e_Monat = false;
    r.e_Tag = true;
    r.e_Periode = 3;
    return r;
}

// "Beta Übung": a yearly fixed reminder without description.
TRemDataRec BetaRecord() {
    // Every field not set here keeps its default value.
    TRemDataRec r;
    r.c_ClassID = QStringLiteral("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");
    r.e_Datum = QDate(2026, 3, 10);
    r.e_Zeit = QTime(8, 0);
    r.e_Jahr = true;
    r.c_Akustisch = true;
    r.s_Standard = QStringLiteral("chimes.wav");
    return r;
}

// Matches BetaRecord's e_Datum and e_Zeit; it is written as Beta's next-due number.
const QDateTime kBetaDue(QDate(2026, 3, 10), QTime(8, 0));

// alpha has no next due ("n/a") and is the only block that carries the weekly flag.
QList<Block> MatrixBlocks(bool weeklyFlag) {
    return {{QStringLiteral("alpha"), QStringLiteral("n/a"), AlphaRecord(), weeklyFlag},
            {QStringLiteral("Beta Übung"), DateTimeNumberToText(DateTimeToNumber(kBetaDue)),
             BetaRecord(), false}};
}

// What a reader of `version` gets for a record that was in memory as `r`.
TRemDataRec AsRead(TRemDataRec r, const Layout& layout, bool weeklyFlag) {
    // Fields that a layout lacks come back with the reader's defaults: c_Dauer false with s_Dauer
    // 5, and e_Jahr false. In the weekly layouts the weekly flag becomes e_Periode 7 with e_Tag
    // true, and otherwise e_Periode 1. Layouts without the full fields clear e_Monat and e_Tag and
    // set e_Periode to 1.
    if (!layout.duration) {
        r.c_Dauer = false;
        r.s_Dauer = 5;
    }
    if (!layout.year) {
        r.e_Jahr = false;
    }
    if (layout.weekly) {
        r.e_Periode = weeklyFlag ? 7 : 1;
        r.e_Tag = weeklyFlag ? true : r.e_Tag;
    } else if (!layout.full) {
        r.e_Monat = false;
        r.e_Tag = false;
        r.e_Periode = 1;
    }
    return r;
}

// A detecting reader over bytes in memory; versionMatrix checks through headerless() whether it
// saw a header.
std::unique_ptr<RecordReader> ReaderFor(const QByteArray& bytes) {
    return std::make_unique<RecordReader>(bytes, ReaderKind::Detecting, QStringLiteral("mem"));
}

}  // namespace

class TestReminderFile : public QObject {
    Q_OBJECT
  private slots:
    void versionMatrix_data();
    void versionMatrix();
    void timeTextsUnderLocale_data();
    void timeTextsUnderLocale();
    void monthDayLinesStandAlone();
    void loadFailures_data();
    void loadFailures();
    void recovery_data();
    void recovery();
    void roundTrip();
    void inPlaceRenameWritesNewTitle();
    void deleteOne();
    void deleteAll();
    void sortOrder_data();
    void sortOrder();
    void exportAndAgenda();

  private:
    // Shared by roundTrip and inPlaceRenameWritesNewTitle, and kept for the life of the test
    // object.
    QTemporaryDir m_dir;
};

void TestReminderFile::versionMatrix_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("headerless");
    QTest::addColumn<bool>("weeklyFlag");
    QTest::addColumn<QString>("fixture");  // committed copy of the same file, or empty

    QTest::newRow("headerless") << "[v1.0]" << true << false << "remdata_v1.0_headerless.mwk";
    QTest::newRow("[v1.0]") << "[v1.0]" << false << false << "remdata_v1.0.mwk";
    for (const char* v : {"[v1.1]", "[v1.2]", "[v2.0]", "[v2.1]", "[v2.2]", "[v2.3]", "[v2.4]",
                          "[v3.0]", "[v3.3]"}) {
        const QString version = QString::fromLatin1(v);
        // The brackets are stripped, so "[v3.3]" gives "remdata_v3.3.mwk".
        const QString fixture =
            In(version, {"[v2.0]", "[v2.1]", "[v3.0]", "[v3.3]"})
                ? QStringLiteral("remdata_%1.mwk").arg(version.mid(1, version.size() - 2))
                : QString();
        QTest::newRow(v) << version << false << false << fixture;
    }
    QTest::newRow("[v3.1] weekly") << "[v3.1]" << false << true << "remdata_v3.1_weekly.mwk";
    QTest::newRow("[v3.1] not weekly") << "[v3.1]" << false << false << "";
    QTest::newRow("[v3.2] weekly") << "[v3.2]" << false << true << "";
    QTest::newRow("[v3.2] not weekly") << "[v3.2]" << false << false << "remdata_v3.2.mwk";
    QTest::newRow("unknown version read as newest") << "[v9.9]" << false << false << "";
    QTest::newRow("text merely holding [v") << "x[v" << false << false << "";
}

void TestReminderFile::versionMatrix() {
    QFETCH(QString, version);
    QFETCH(bool, headerless);
    QFETCH(bool, weeklyFlag);
    QFETCH(QString, fixture);

    const FileMaker maker(version, headerless);
    const QByteArray bytes = FileMaker::bytes(maker.lines(MatrixBlocks(weeklyFlag), 1));
    // With MW_WRITE_FIXTURES set, the stored files are rewritten from the generated bytes.
    // Otherwise they are read back, so the freshly made bytes and the stored bytes must load the
    // same.
    if (!fixture.isEmpty() && qEnvironmentVariableIsSet("MW_WRITE_FIXTURES")) {
        QVERIFY(test::WriteBytes(kFixtures + fixture, bytes));
    }

    QList<QByteArray> sources{bytes};
    if (!fixture.isEmpty()) {
        const QByteArray stored = test::ReadBytes(kFixtures + fixture);
        QVERIFY2(!stored.isEmpty(), qPrintable(fixture));
        sources << stored;
    }
    for (const QByteArray& source : sources) {
        ReminderList list;
        auto reader = ReaderFor(source);
        QCOMPARE(reader->headerless(), headerless);
        list.read(*reader);
        QCOMPARE(list.count(), 2);

        // Files with a sort column keep 1 ("Zeitpunkt": "n/a" last); the others
        // sort by title, where "alpha" comes before "Beta" (a-z count as A-Z).
        const bool sorted = maker.layout().sortColumn;
        QCOMPARE(list.ColumnToSort_Erinnerungen, sorted ? 1 : 0);
        // The entry's position depends on the sort order, so alpha and beta are picked by index
        // accordingly.
        const ReminderEntry* alpha = list.at(sorted ? 1 : 0);
        const ReminderEntry* beta = list.at(sorted ? 0 : 1);

        QCOMPARE(alpha->title, QStringLiteral("alpha"));
        QCOMPARE(alpha->nextDueText(), QStringLiteral("n/a"));
        QVERIFY(!alpha->hasNextDue());
        QCOMPARE(alpha->kindText(), QStringLiteral("akustisch"));
        // The comparison uses AsRead because fields this version does not store come back as
        // defaults.
        QCOMPARE(alpha->record, AsRead(AlphaRecord(), maker.layout(), weeklyFlag));

        QCOMPARE(beta->title, QStringLiteral("Beta Übung"));
        QCOMPARE(beta->nextDueText(), DateTimeToText(kBetaDue));
        QCOMPARE(beta->kindText(), QStringLiteral("akustisch + visuell"));
        QCOMPARE(beta->record, AsRead(BetaRecord(), maker.layout(), false));
    }
}

void TestReminderFile::timeTextsUnderLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("version");

    // The older files keep e_Zeit / m_Zeit as the locale's time text. Some
    // locales write their short date with blanks ("d. M. yyyy", "yyyy. MM. dd.").
    for (const char* locale : {"de_DE", "en_US", "sk_SK", "hu_HU"}) {
        for (const char* version : {"[v1.1]", "[v3.1]"}) {
            QTest::newRow(qPrintable(
                QStringLiteral("%1 %2").arg(QLatin1String(locale), QLatin1String(version))))
                << QString::fromLatin1(locale) << QString::fromLatin1(version);
        }
    }
}

void TestReminderFile::timeTextsUnderLocale() {
    QFETCH(QString, locale);
    QFETCH(QString, version);

    // The scope guard restores the previous default locale even when QFAIL leaves the function
    // early.
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });

    const FileMaker maker(version, false);
    ReminderList list;
    auto reader = ReaderFor(FileMaker::bytes(maker.lines(MatrixBlocks(false), 0)));
    // A LoadError becomes a test failure that shows its message, instead of escaping from the
    // test.
    try {
        list.read(*reader);
    } catch (const LoadError& e) {
        QFAIL(qPrintable(e.message()));
    }
    QCOMPARE(list.count(), 2);
    // Found by class ID, so the result does not depend on the order of the list.
    const ReminderEntry* alpha = list.find(AlphaRecord().c_ClassID);
    QVERIFY(alpha);
    QCOMPARE(alpha->record.e_Zeit, QTime(7, 45, 30));
    QCOMPARE(alpha->record.m_Zeit, QTime(18, 5, 0));
    QCOMPARE(alpha->record, AsRead(AlphaRecord(), maker.layout(), false));
}

void TestReminderFile::monthDayLinesStandAlone() {
    const FileMaker maker(QStringLiteral("[v3.3]"), false);
    QStringList lines = maker.lines(MatrixBlocks(false), 0);
    // "alpha" has two description lines: its day 1 is line 25 (0-based).
    const int day1 = 2 + 4 + 2 + 2 + 2 + 4 + 2 + 7;
    lines[day1 + 0] = QString();                          // day 1 selected, line empty
    lines[day1 + 1] = QStringLiteral("nicht hex");        // not a field at all
    lines[day1 + 2] = Encode64(QStringLiteral("wahr?"));  // not a flag
    lines[day1 + 30] = Encode64(QString());               // day 31 selected, empty flag
    const QString fixture = kFixtures + QStringLiteral("remdata_damaged_days.mwk");
    if (qEnvironmentVariableIsSet("MW_WRITE_FIXTURES")) {
        QVERIFY(test::WriteBytes(fixture, FileMaker::bytes(lines)));
    }
    ReminderList list;
    // This reads the stored file, so without MW_WRITE_FIXTURES the committed damaged file is what
    // gets tested.
    ReadErinnerungen(fixture, list);
    QCOMPARE(list.count(), 2);
    // Only days 1 and 31, which were selected, turn false; days 2 and 3 were already false. A bad
    // day line therefore falls back only for itself and reading goes on.
    TRemDataRec expected = AlphaRecord();
    expected.r_DaysData.m_Days[0] = false;
    expected.r_DaysData.m_Days[30] = false;
    QCOMPARE(list.at(0)->record, expected);  // day 15 and every field after it intact
    QCOMPARE(list.at(1)->record, BetaRecord());
}

void TestReminderFile::loadFailures_data() {
    QTest::addColumn<int>("line");  // 0-based line to replace
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("truncate");  // cut the file after `line` instead

    const int alphaDue = 3;
    const int cDays = 2 + 4 + 2 + 2 + 2 + 4 + 2;
    QTest::newRow("count not a number") << 1 << Encode64(QStringLiteral("zwei")) << false;
    QTest::newRow("next-due not a number")
        << alphaDue << Encode64(QStringLiteral("morgen")) << false;
    QTest::newRow("next-due beyond the year 9999")
        << alphaDue << Encode64(QStringLiteral("1E10")) << false;
    QTest::newRow("weekday not a flag") << cDays << Encode64(QStringLiteral("ja")) << false;
    QTest::newRow("line not hexadecimal") << cDays << QStringLiteral("zz") << false;
    QTest::newRow("file ends inside the second block") << 80 << QString() << true;
}

void TestReminderFile::loadFailures() {
    QFETCH(int, line);
    QFETCH(QString, text);
    QFETCH(bool, truncate);

    QStringList lines = FileMaker(QStringLiteral("[v3.3]"), false).lines(MatrixBlocks(false), 0);
    if (truncate) {
        lines = lines.mid(0, line);
    } else {
        lines[line] = text;
    }
    ReminderList list;
    auto reader = ReaderFor(FileMaker::bytes(lines));
    bool failed = false;
    // Either error type counts as a failure, depending on what kind of damage was made.
    try {
        list.read(*reader);
    } catch (const LoadError&) {
        failed = true;
    } catch (const CodecError&) {
        failed = true;
    }
    QVERIFY(failed);
}

void TestReminderFile::recovery_data() {
    QTest::addColumn<bool>("withBackup");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("expectedCount");
    QTest::addColumn<int>("outcome");

    QTest::newRow("no backup: warning, list emptied")
        << false << int(Prompter::Ok) << 0 << int(LoadOutcome::Emptied);
    QTest::newRow("backup restored")
        << true << int(Prompter::Yes) << 2 << int(LoadOutcome::RestoredBackup);
    QTest::newRow("backup refused: the first reminder stays")
        << true << int(Prompter::No) << 1 << int(LoadOutcome::KeptPartial);
}

// The file is cut inside Beta's block. With a backup present, the full content is stored at
// BackupPath. Exactly one prompt, captioned "Ladefehler" and naming the native path, must be
// shown. After a refusal alpha, which was read completely, stays in the list.
void TestReminderFile::recovery() {
    QFETCH(bool, withBackup);
    QFETCH(int, answer);
    QFETCH(int, expectedCount);
    QFETCH(int, outcome);

    QTemporaryDir dir;
    const QString path = dir.filePath(kReminderFileName);
    QStringList lines = FileMaker(QStringLiteral("[v3.3]"), false).lines(MatrixBlocks(false), 0);
    // The file ends inside the second block.
    QVERIFY(test::WriteBytes(path, FileMaker::bytes(lines.mid(0, 80))));
    if (withBackup) {
        QVERIFY(test::WriteBytes(BackupPath(path), FileMaker::bytes(lines)));
    }
    ScriptedPrompter prompter;
    prompter.script(Prompter::Button(answer));
    ReminderList list;
    QCOMPARE(int(list.Load_Erinnerungen(path, prompter)), outcome);
    QCOMPARE(list.count(), expectedCount);
    QCOMPARE(prompter.shown().size(), 1);
    QCOMPARE(prompter.shown().first().caption, QStringLiteral("Ladefehler"));
    QVERIFY(prompter.shown().first().text.contains(QDir::toNativeSeparators(path)));
    // Restoring sets the damaged file aside, never loses it.
    QCOMPARE(QFileInfo::exists(ErrorPath(path)), answer == Prompter::Yes);
}

// Sorted by column 2, saved and read back, every entry must match field for field. "Quick" tests a
// time with milliseconds and all 31 month days selected.
void TestReminderFile::roundTrip() {
    ReminderList list;
    list.ColumnToSort_Erinnerungen = 2;
    TRemDataRec quick = BetaRecord();
    quick.c_ClassID = NewClassID();
    quick.c_Desc = {QStringLiteral("Schnell")};
    quick.e_Zeit = QTime(22, 17, 9, 450);  // a full date-time value keeps its milliseconds
    quick.r_DaysData.m_Days.fill(true);
    list.append(QStringLiteral("Beta Übung"), BetaRecord(), kBetaDue);
    list.append(QStringLiteral("alpha"), AlphaRecord(), QDateTime());
    list.append(QStringLiteral("Quick"), quick, QDateTime(QDate(2026, 12, 31), QTime(0, 0)));
    list.sort();

    const QString path = m_dir.path() + QStringLiteral("/roundtrip.mwk");
    list.Save_Erinnerungen(path, true);
    ReminderList again;
    ReadErinnerungen(path, again);
    QCOMPARE(again.count(), list.count());
    QCOMPARE(again.ColumnToSort_Erinnerungen, 2);
    for (int i = 0; i < list.count(); ++i) {
        QCOMPARE(again.at(i)->title, list.at(i)->title);
        QCOMPARE(again.at(i)->nextDueText(), list.at(i)->nextDueText());
        QCOMPARE(again.at(i)->kindText(), list.at(i)->kindText());
        QCOMPARE(again.at(i)->record, list.at(i)->record);
    }
    // A moment at midnight shows the date alone.
    QCOMPARE(list.find(quick.c_ClassID)->nextDueText(), QStringLiteral("31.12.2026"));

    // A reminder without description writes an encoded "0" and no lines.
    RecordReader reader(path, ReaderKind::Detecting);
    QCOMPARE(reader.version(), QStringLiteral("[v3.3]"));
    QCOMPARE(reader.intField(), 3);
    const int betaIndex = again.indexOf(BetaRecord().c_ClassID);
    // For each block before Beta the loop reads the title, the due text, the class ID and the
    // description count d, then skips the remaining 67 - 4 + d lines of that block.
    for (int i = 0; i < betaIndex; ++i) {
        reader.field();
        reader.field();
        reader.field();
        const qint64 d = reader.intField();
        for (int k = 0; k < 67 - 4 + d; ++k) {
            reader.rawLine();
        }
    }
    QCOMPARE(reader.field(), QStringLiteral("Beta Übung"));
    reader.field();
    reader.field();
    // Right after the count "0" comes r_Einmalig's flag text, with no description lines in
    // between.
    QCOMPARE(reader.field(), QStringLiteral("0"));
    QCOMPARE(reader.field(), QStringLiteral("-1"));  // r_Einmalig follows at once
}

void TestReminderFile::inPlaceRenameWritesNewTitle() {
    ReminderList list;
    list.append(QStringLiteral("alt"), BetaRecord(), kBetaDue);
    ReminderEntry* other = list.append(QStringLiteral("andere"), AlphaRecord(), QDateTime());
    const QString path = m_dir.path() + QStringLiteral("/rename.mwk");
    // Saving with an entry and a new title writes that title into the file only; the entry in
    // memory keeps "alt".
    list.Save_Erinnerungen(path, false, list.at(0), QStringLiteral("neu"));
    QCOMPARE(list.at(0)->title, QStringLiteral("alt"));  // the list still shows the old title

    ReminderList again;
    ReadErinnerungen(path, again);
    QCOMPARE(again.find(BetaRecord().c_ClassID)->title, QStringLiteral("neu"));
    QCOMPARE(again.find(other->record.c_ClassID)->title, QStringLiteral("andere"));
}

void TestReminderFile::deleteOne() {
    test::SessionFixture f(QDateTime(QDate(2026, 3, 10), QTime(9, 15, 2)));
    Session& session = f.session;
    QVERIFY(f.dir.isValid());
    ReminderList list(&session);
    list.append(QStringLiteral("eins"), BetaRecord(), kBetaDue);
    list.append(QStringLiteral("zwei\r\nzweite Zeile"), AlphaRecord(), QDateTime());
    QSignalSpy changed(&list, &ReminderList::changed);

    // An unknown class ID changes nothing: the list keeps both entries, no history is written and
    // no file is created.
    list.Delete_Erinnerung(QStringLiteral("{00000000-0000-0000-0000-000000000000}"), false);
    QCOMPARE(list.count(), 2);
    QVERIFY(session.history().entries().isEmpty());
    QVERIFY(!QFileInfo::exists(list.filePath()));

    // Deleting alpha sends changed and adds one history entry. The entry's time comes from the
    // fixture's clock, and its title is only the first line of the multi-line title. A new list
    // loaded from the session's file then holds only "eins".
    list.Delete_Erinnerung(AlphaRecord().c_ClassID, false);
    QCOMPARE(list.count(), 1);
    QVERIFY(changed.count() > 0);
    QCOMPARE(session.history().entries().size(), 1);
    const HistoryEntry& h = session.history().entries().first();
    QCOMPARE(h.time, QStringLiteral("10.03.2026 09:15:02"));
    QCOMPARE(h.type, QStringLiteral("Erinnerung"));
    QCOMPARE(h.title, QStringLiteral("zwei"));
    QCOMPARE(h.action, QStringLiteral("gelöscht"));

    ReminderList again(&session);
    QCOMPARE(again.Load_Erinnerungen(), LoadOutcome::Loaded);
    QCOMPARE(again.count(), 1);
    QCOMPARE(again.at(0)->title, QStringLiteral("eins"));
}

void TestReminderFile::deleteAll() {
    test::SessionFixture f(QDateTime(QDate(2026, 3, 10), QTime(9, 15, 2)));
    Session& session = f.session;
    QVERIFY(f.dir.isValid());
    ReminderList list(&session);
    // Registration makes the list reachable as the Erinnerungen module, so clear() and load()
    // below act on it.
    ModuleRegistration registration(session, ModuleSlot::Erinnerungen, list);
    list.append(QStringLiteral("eins"), BetaRecord(), kBetaDue);
    list.Save_Erinnerungen();
    list.append(QStringLiteral("zwei"), AlphaRecord(), QDateTime());

    // Clearing through the module empties the list and writes no history. Loading again reads back
    // the one entry saved before "zwei" was appended.
    session.module(ModuleSlot::Erinnerungen)->clear();
    QCOMPARE(list.count(), 0);
    QVERIFY(session.history().entries().isEmpty());
    session.module(ModuleSlot::Erinnerungen)->load();  // the file was not touched
    QCOMPARE(list.count(), 1);
}

void TestReminderFile::sortOrder_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("titles");    // as appended
    QTest::addColumn<QStringList>("expected");  // titles after sorting

    // With a-z folded, "zebra" compares as "ZEBRA", and 'Z' (0x5A) comes before '_' (0x5F); "Ä" is
    // above ASCII, so it sorts last.
    QTest::newRow("titles: a-z count as A-Z, nothing else folds")
        << 0 << QStringList{"zebra", "Äpfel", "apfel", "Apfel2", "_x", "B"}
        << QStringList{"apfel", "Apfel2", "B", "zebra", "_x", "Äpfel"};
    QTest::newRow("titles: a prefix comes first")
        << 0 << QStringList{"abc", "AB", "a"} << QStringList{"a", "AB", "abc"};
    // "spät" is later but comes after "früh" even though its day text is smaller, so moments are
    // compared as times, not as text.
    QTest::newRow("moments: n/a last, equal n/a keep their order")
        << 1 << QStringList{"n/a 1", "spät", "n/a 2", "früh"}
        << QStringList{"früh", "spät", "n/a 1", "n/a 2"};
    // Kind texts are compared as plain strings.
    QTest::newRow("kinds as text")
        << 2 << QStringList{"visuell", "keine", "akustisch + visuell", "akustisch"}
        << QStringList{"akustisch", "akustisch + visuell", "keine", "visuell"};
}

void TestReminderFile::sortOrder() {
    QFETCH(int, column);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, expected);

    ReminderList list;
    for (const QString& title : titles) {
        TRemDataRec rec = BetaRecord();
        // Column 2: the title names the kind the record gives.
        rec.c_Akustisch = title.startsWith(QLatin1String("akustisch"));
        rec.c_Visuell = title.endsWith(QLatin1String("visuell"));
        QDateTime due;
        if (title == QStringLiteral("früh")) {
            due = QDateTime(QDate(2026, 1, 2), QTime(23, 0));
        } else if (title == QStringLiteral("spät")) {
            due = QDateTime(QDate(2026, 1, 10), QTime(8, 0));  // later, smaller day text
        } else if (!title.startsWith(QLatin1String("n/a"))) {
            due = kBetaDue;
        }
        list.append(title, rec, due);
    }
    list.ColumnToSort_Erinnerungen = column;
    list.sort();
    QStringList got;
    for (int i = 0; i < list.count(); ++i) {
        got << list.at(i)->title;
    }
    QCOMPARE(got, expected);
}

// Reads the committed [v3.3] file, which versionMatrix writes with sort column 1; that is why Beta
// comes before alpha (n/a last). The export gives ISO date-times, m_Zeit as hh:mm:ss and 31
// month-day flags with day 31 set. With 2 passed in, the agenda lists the yearly Beta reminder at
// two moments a year apart, and alpha only as "n/a".
void TestReminderFile::exportAndAgenda() {
    const QString path = kFixtures + QStringLiteral("remdata_v3.3.mwk");
    const QJsonObject exported = ExportErinnerungen(path).toObject();
    QCOMPARE(exported.value(QStringLiteral("version")).toString(), QStringLiteral("[v3.3]"));
    QCOMPARE(exported.value(QStringLiteral("ColumnToSort_Erinnerungen")).toInt(), 1);
    const QJsonArray reminders = exported.value(QStringLiteral("reminders")).toArray();
    QCOMPARE(reminders.size(), 2);
    const QJsonObject beta = reminders.at(0).toObject();
    const QJsonObject alpha = reminders.at(1).toObject();
    QCOMPARE(beta.value(QStringLiteral("next_due")).toString(),
             QStringLiteral("2026-03-10T08:00:00"));
    QCOMPARE(alpha.value(QStringLiteral("next_due")).toString(), QStringLiteral("n/a"));
    const QJsonObject rec = alpha.value(QStringLiteral("record")).toObject();
    QCOMPARE(rec.value(QStringLiteral("c_Desc")).toArray().size(), 2);
    QCOMPARE(rec.value(QStringLiteral("m_Zeit")).toString(), QStringLiteral("18:05:00"));
    QCOMPARE(rec.value(QStringLiteral("s_Individuell")).toString(),
             QStringLiteral("/home/anna/Töne/gong.wav"));
    const QJsonArray mDays = rec.value(QStringLiteral("r_DaysData"))
                                 .toObject()
                                 .value(QStringLiteral("m_Days"))
                                 .toArray();
    QCOMPARE(mDays.size(), 31);
    QVERIFY(mDays.at(30).toBool());

    const QJsonArray agenda = AgendaErinnerungen(path, 2, QDateTime()).toArray();
    QCOMPARE(agenda.size(), 2);
    QCOMPARE(agenda.at(0).toObject().value(QStringLiteral("c_ClassID")).toString(),
             BetaRecord().c_ClassID);
    QCOMPARE(
        agenda.at(0).toObject().value(QStringLiteral("moments")).toArray(),
        (QJsonArray{QStringLiteral("2026-03-10T08:00:00"), QStringLiteral("2027-03-10T08:00:00")}));
    QCOMPARE(agenda.at(1).toObject().value(QStringLiteral("moments")).toArray(),
             QJsonArray{QStringLiteral("n/a")});
}

QTEST_GUILESS_MAIN(TestReminderFile)
#include "tst_ReminderFile.moc"
