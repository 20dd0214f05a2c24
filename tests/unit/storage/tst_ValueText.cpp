/*
 * Tests the text forms of dates and times, flags, integers and date-time numbers used in stored
 * records. init sets the German locale before each test and cleanupTestCase restores it
 * afterwards, because several tests switch the default locale. Date-time texts are round-tripped
 * under several locales and across daylight-saving changes. Date-time numbers count days from 30
 * December 1899, with the fraction as the time of day. They are checked against QDateTime, against
 * NumberToDateAndTime under several TZ zones, and against LocaleReading, a reference reading
 * defined in this file.
 */
#include <QtTest>

#include <cmath>
#include <ctime>
#include <limits>

#include "storage/ValueText.h"

using namespace mw;

class TestValueText : public QObject {
    Q_OBJECT
  private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void dateTimeText_data();
    void dateTimeText();
    void localesWithBlanksInTheDate_data();
    void localesWithBlanksInTheDate();
    void everyMomentRoundTrips();
    void cLocaleFallsBackToGerman();
    void flags_data();
    void flags();
    void integers_data();
    void integers();
    void dateTimeNumber_data();
    void dateTimeNumber();
    void numberAndMomentAgree();
    void partsEqualTheLocalMoment_data();
    void partsEqualTheLocalMoment();
    void numberReadingEqualsTheLocaleReading_data();
    void numberReadingEqualsTheLocaleReading();
    void flagFormsReadAsBefore_data();
    void flagFormsReadAsBefore();
};

// The German layout dd.MM.yyyy HH:mm:ss with leading zeros is expected. At exactly midnight only
// the date is written, while one second past midnight keeps the time.
void TestValueText::dateTimeText_data() {
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("text");
    QTest::newRow("morning") << QDateTime(QDate(2027, 1, 5), QTime(8, 0)) << "05.01.2027 08:00:00";
    QTest::newRow("midnight leaves the time out")
        << QDateTime(QDate(2027, 1, 5), QTime(0, 0)) << "05.01.2027";
    QTest::newRow("one second past midnight")
        << QDateTime(QDate(1999, 12, 31), QTime(0, 0, 1)) << "31.12.1999 00:00:01";
    QTest::newRow("far year") << QDateTime(QDate(2099, 2, 28), QTime(23, 59, 59))
                              << "28.02.2099 23:59:59";
}

void TestValueText::dateTimeText() {
    QFETCH(QDateTime, moment);
    QFETCH(QString, text);
    QCOMPARE(DateTimeToText(moment), text);
    // Reading the text back must give the same moment, including the midnight case that has no
    // time part.
    QCOMPARE(TextToDateTime(text), moment);
}

void TestValueText::localesWithBlanksInTheDate_data() {
    QTest::addColumn<QString>("locale");
    // Under each locale, DateTimeToText writes with the current default and TextToDateTime must
    // read its own output back.
    for (const char* name : {"de_DE", "en_US", "sk_SK", "hu_HU", "ko_KR", "bg_BG", "fr_FR"}) {
        QTest::newRow(name) << QString::fromLatin1(name);
    }
}

void TestValueText::localesWithBlanksInTheDate() {
    QFETCH(QString, locale);
    QLocale::setDefault(QLocale(locale));
    // The midnight moment is included because its text leaves out the time.
    for (const QDateTime& moment : {QDateTime(QDate(2027, 1, 5), QTime(8, 0, 9)),
                                    QDateTime(QDate(2027, 11, 25), QTime(23, 59, 59)),
                                    QDateTime(QDate(2027, 11, 25), QTime(0, 0))}) {
        const QString text = DateTimeToText(moment);
        QVERIFY2(TextToDateTime(text) == moment, qPrintable(text));
    }
}

void TestValueText::everyMomentRoundTrips() {
    // A walk over ten years in steps that visit every second of the minute and
    // every hour, including both daylight-saving changes.
    QDateTime moment(QDate(2020, 1, 1), QTime(0, 0, 0));
    const QDateTime end(QDate(2030, 1, 1), QTime(0, 0, 0));
    int checked = 0;
    while (moment < end) {
        const QString text = DateTimeToText(moment);
        // The text is wall-clock time: in the repeated autumn hour it names the
        // same clock reading, whichever of the two instants it came from.
        const QDateTime back = TextToDateTime(text);
        QVERIFY2(back.date() == moment.date() && back.time() == moment.time(), qPrintable(text));
        // Each step is 3 h 17 min 7 s, or 11827 seconds. Because 7 and 60 share no factor, the
        // seconds value cycles through all sixty. The 3653 days give about 26686 steps, which the
        // final check of more than 20000 guards.
        moment = moment.addSecs(3 * 3600 + 17 * 60 + 7);
        ++checked;
    }
    QVERIFY(checked > 20000);
}

// Under the C locale both the date text and the number text fall back to the German forms: a
// dotted date and a decimal comma.
void TestValueText::cLocaleFallsBackToGerman() {
    QLocale::setDefault(QLocale::c());
    QCOMPARE(DateTimeToText(QDateTime(QDate(2027, 3, 9), QTime(7, 5, 3))),
             QStringLiteral("09.03.2027 07:05:03"));
    QCOMPARE(DateTimeNumberToText(1.5), QStringLiteral("1,5"));
}

// -1, 1 and 2 read as true and 0 as false; True, FALSE and true are accepted in any case; other
// words and empty text fail. Flags are always written as -1 or 0.
void TestValueText::flags_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("value");
    QTest::newRow("-1") << "-1" << true << true;
    QTest::newRow("0") << "0" << true << false;
    QTest::newRow("1") << "1" << true << true;
    QTest::newRow("2") << "2" << true << true;
    QTest::newRow("True") << "True" << true << true;
    QTest::newRow("FALSE") << "FALSE" << true << false;
    QTest::newRow("true") << "true" << true << true;
    QTest::newRow("ja") << "ja" << false << false;
    QTest::newRow("empty") << "" << false << false;
}

void TestValueText::flags() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(bool, value);
    bool read = false;
    QCOMPARE(TextToFlag(text, read), ok);
    // After a failed read, the value in read is not checked.
    if (ok) {
        QCOMPARE(read, value);
    }
    QCOMPARE(FlagToText(true), QStringLiteral("-1"));
    QCOMPARE(FlagToText(false), QStringLiteral("0"));
}

// A comma fraction fails as an integer even under the German locale. For accepted texts, IntToText
// must write the same text back.
void TestValueText::integers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("value");
    QTest::newRow("plain") << "42" << true << qint64(42);
    QTest::newRow("negative") << "-7" << true << qint64(-7);
    QTest::newRow("not a number") << "4x" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("fraction") << "1,5" << false << qint64(0);
}

void TestValueText::integers() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, value);
    qint64 read = 0;
    QCOMPARE(TextToInt(text, read), ok);
    if (ok) {
        QCOMPARE(read, value);
        QCOMPARE(IntToText(value), text);
    }
}

// Comma and point are both accepted as the decimal separator, under German and under US English
// alike.
void TestValueText::dateTimeNumber_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("ok");
    QTest::newRow("comma under German") << "de_DE"
                                        << "46000,25" << 46000.25 << true;
    QTest::newRow("point under German") << "de_DE"
                                        << "46000.25" << 46000.25 << true;
    QTest::newRow("comma under English") << "en_US"
                                         << "46000,25" << 46000.25 << true;
    QTest::newRow("point under English") << "en_US"
                                         << "46000.25" << 46000.25 << true;
    QTest::newRow("whole day") << "de_DE"
                               << "46000" << 46000.0 << true;
    QTest::newRow("not a number") << "de_DE"
                                  << "gestern" << 0.0 << false;
}

void TestValueText::dateTimeNumber() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(bool, ok);
    QLocale::setDefault(QLocale(locale));
    double read = 0;
    QCOMPARE(TextToDateTimeNumber(text, read), ok);
    if (ok) {
        QCOMPARE(read, value);
    }
}

// Day 0 is 30 December 1899 at midnight, and 2027-01-05 18:00 is 46392 days later plus 0.75 of a
// day. For negative numbers the whole part picks the day and the fraction's size the time, so
// -1.25 is 29 December at 06:00.
void TestValueText::numberAndMomentAgree() {
    QCOMPARE(DateTimeToNumber(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    QCOMPARE(DateTimeToNumber(QDateTime(QDate(2027, 1, 5), QTime(18, 0))), 46392.75);
    QCOMPARE(NumberToDateTime(46392.75), QDateTime(QDate(2027, 1, 5), QTime(18, 0)));
    QCOMPARE(NumberToDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    QCOMPARE(DateTimeNumberToText(46392.75), QStringLiteral("46392,75"));
    // Number texts use a decimal comma and at most 15 significant digits, as the fifteen threes
    // for one third show.
    QCOMPARE(DateTimeNumberToText(1.0 / 3.0), QStringLiteral("0,333333333333333"));
    const QDateTime moment(QDate(2026, 12, 13), QTime(9, 41, 17));
    QCOMPARE(NumberToDateTime(DateTimeToNumber(moment)), moment);
}

// The loaders read date-time numbers into a date and a time of day without
// building a local moment; the parts must be those of NumberToDateTime in a
// zone with summer time, on the changeover days too (02:30 does not exist on
// the spring day and exists twice on the autumn day), and out-of-range
// numbers must fail alike.
void TestValueText::partsEqualTheLocalMoment_data() {
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<double>("days");
    const QDate epoch(1899, 12, 30);
    // Builds a number as days from the epoch plus the time of day as a fraction of 86400000 ms;
    // for example, 12:00 adds 0.5.
    const auto number = [&](QDate date, QTime time) {
        return double(epoch.daysTo(date)) + time.msecsSinceStartOfDay() / 86400000.0;
    };
    for (const QByteArray& zone :
         {QByteArray("Europe/Berlin"), QByteArray("America/New_York"), QByteArray("UTC")}) {
        const auto row = [&](const char* name, double days) {
            QTest::addRow("%s %s", zone.constData(), name) << zone << days;
        };
        row("spring gap 02:30", number(QDate(2030, 3, 31), QTime(2, 30)));
        row("spring gap 02:00", number(QDate(2026, 3, 29), QTime(2, 0)));
        row("spring after gap", number(QDate(2026, 3, 29), QTime(3, 0)));
        row("autumn twice 02:30", number(QDate(2026, 10, 25), QTime(2, 30)));
        row("US spring gap", number(QDate(2026, 3, 8), QTime(2, 15)));
        row("US autumn twice", number(QDate(2026, 11, 1), QTime(1, 30)));
        row("day 0", 0.0);
        row("day 0 noon", 0.5);
        row("before the epoch", -1.25);
        // The rows from first day to before the start probe both ends of the accepted range, just
        // inside and just outside. Huge, nan and infinite values must fail as well.
        row("first day", -693593.0);
        row("last moment", 2958465.99999999);
        row("rounds to next day", 46000.9999999999);
        row("negative rounds", -10.99999999999);
        row("past the end", 2958466.0);
        row("before the start", -693594.0);
        row("huge", 1e300);
        row("nan", std::nan(""));
        row("infinite", std::numeric_limits<double>::infinity());
    }
}

void TestValueText::partsEqualTheLocalMoment() {
    QFETCH(QByteArray, zone);
    QFETCH(double, days);
    // TZ is set only around the two conversions and restored, or unset if it was unset, before any
    // QCOMPARE can return early. This way a failing row cannot leave the zone changed for later
    // rows. tzset makes the C library take up each change.
    const QByteArray before = qgetenv("TZ");
    qputenv("TZ", zone);
    tzset();
    const QDateTime moment = NumberToDateTime(days);
    // These sentinel values show that a failed conversion leaves date and time untouched.
    QDate date(1, 2, 3);
    QTime time(4, 5, 6);
    const bool ok = NumberToDateAndTime(days, date, time);
    if (before.isNull()) {
        qunsetenv("TZ");
    } else {
        qputenv("TZ", before);
    }
    tzset();
    // NumberToDateAndTime must succeed exactly when NumberToDateTime gives a valid date.
    QCOMPARE(ok, moment.date().isValid());
    if (ok) {
        QCOMPARE(date, moment.date());
        QCOMPARE(time, moment.time());
    } else {
        QCOMPARE(date, QDate(1, 2, 3));
        QCOMPARE(time, QTime(4, 5, 6));
    }
}

namespace {

// The general reading of a date-time number: the separator swap, then the
// locale's number reading.
bool LocaleReading(const QString& text, double& days) {
    const QLocale locale = mw::AppLocale();
    QString t = text.trimmed();
    if (locale.decimalPoint() == QLatin1String(".")) {
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    } else {
        t.replace(QLatin1Char('.'), locale.decimalPoint());
    }
    bool ok = false;
    const double v = locale.toDouble(t, &ok);
    if (ok) {
        // days is written only on success, so a caller's starting value survives a failed reading.
        days = v;
    }
    return ok;
}

}  // namespace

// Plain decimals take a short way; every text must read as the locale reads
// it, in locales with either separator, another minus sign or other digits.
void TestValueText::numberReadingEqualsTheLocaleReading_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    const QList<QLocale> locales = {QLocale(QLocale::German, QLocale::Germany),
                                    QLocale(QLocale::English, QLocale::UnitedStates),
                                    QLocale(QLocale::French, QLocale::France),
                                    QLocale(QLocale::Swedish, QLocale::Sweden),
                                    QLocale(QLocale::Arabic, QLocale::Egypt),
                                    QLocale(QLocale::C)};
    // The texts include leading zeros, separators with no digits on one side, repeated separators,
    // grouping, blanks, a plus sign, exponents, NaN and infinity words, Arabic-Indic digits and a
    // Unicode minus sign. Any shortcut for plain decimals must give the locale reading on each.
    const char* const texts[] = {"0",
                                 "-0",
                                 "46000",
                                 "46000,5",
                                 "46000.5",
                                 "-1,25",
                                 "-1.25",
                                 "0,999999999999",
                                 "2958465,99999999",
                                 "007",
                                 "00,5",
                                 "123456789012345678901234567890",
                                 "0,1234567890123456789",
                                 "1,",
                                 ",5",
                                 "-",
                                 "--1",
                                 "1,2,3",
                                 "1.2.3",
                                 "1.234,5",
                                 " 12 ",
                                 "+5",
                                 "1E300",
                                 "1e-5",
                                 "NAN",
                                 "INF",
                                 "",
                                 "12a",
                                 "١٢",
                                 "45000\u22121"};
    for (const QLocale& locale : locales) {
        for (const char* text : texts) {
            QTest::addRow("%s \"%s\"", qPrintable(locale.name()), text)
                << locale << QString::fromUtf8(text);
        }
    }
}

void TestValueText::numberReadingEqualsTheLocaleReading() {
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QLocale::setDefault(locale);
    // Both results start at -7, so a reader that writes on failure, or fails to write on success,
    // is caught.
    double expected = -7;
    const bool expectedOk = LocaleReading(text, expected);
    double days = -7;
    QCOMPARE(TextToDateTimeNumber(text, days), expectedOk);
    // NaN never compares equal, so it is checked with isnan. Otherwise the sign bit is compared as
    // well, so a -0 result must stay -0.
    if (std::isnan(expected)) {
        QVERIFY(std::isnan(days));
    } else {
        QCOMPARE(days, expected);
        QCOMPARE(std::signbit(days), std::signbit(expected));
    }
}

// Older flag spellings must still be accepted: blanks around the number, -0 and 00 read as false,
// and any non-zero integer such as -10 reads as true. Empty text and a lone minus sign fail.
void TestValueText::flagFormsReadAsBefore_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("value");
    QTest::newRow("written true") << "-1" << true << true;
    QTest::newRow("written false") << "0" << true << false;
    QTest::newRow("blanks") << " -1 " << true << true;
    QTest::newRow("minus zero") << "-0" << true << false;
    QTest::newRow("one") << "1" << true << true;
    QTest::newRow("double zero") << "00" << true << false;
    QTest::newRow("minus ten") << "-10" << true << true;
    QTest::newRow("TRUE") << "TRUE" << true << true;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("minus alone") << "-" << false << false;
}

void TestValueText::flagFormsReadAsBefore() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(bool, value);
    // read starts at the opposite of the expected value, so a reader that leaves it unchanged
    // cannot pass.
    bool read = !value;
    QCOMPARE(TextToFlag(text, read), ok);
    if (ok) {
        QCOMPARE(read, value);
    }
}

QTEST_GUILESS_MAIN(TestValueText)
#include "tst_ValueText.moc"
