// CSV export: the columns and their defaults, quoting, the encodings, group
// files read from disk in tab order, and the settings file "export.mwk".
#include <QtTest>

#include "addressbook/AddressBook.h"
#include "addressbook/AddressExport.h"
#include "addressbook/AddressGroups.h"
#include "storage/RecordFile.h"
#include "support/SessionFixture.h"
#include "support/TestFiles.h"

using namespace mw;

namespace {

// Hands the address fields to Add_Address in the order it takes them: name and first name first,
// then town, postal code, house number and street as its last four arguments.
struct Env : test::SessionFixture {
    AddressBook book{session};
    Env() { session.CreateCopies = false; }
    void add(const QString& name, const QString& first, const QString& street, const QString& house,
             const QString& plz, const QString& town, const QString& group) {
        book.Add_Address(name, first, group, QString(), QString(), QString(), QString(), QString(),
                         QString(), town, plz, house, street);
    }
    // ExportCsvText ends every line, the last one included, with CR LF. Splitting on CR LF
    // therefore leaves one empty string after the last line, which is removed.
    QStringList lines(const CsvExportSettings& s) const {
        QStringList out = ExportCsvText(session.Current_Output, s).split(QStringLiteral("\r\n"));
        out.removeLast();  // after the last CR LF
        return out;
    }
};

}  // namespace

class TestAddressExport : public QObject {
    Q_OBJECT

  private slots:
    void defaultHeader();
    void valuesInTabOrder();
    void quoting_data();
    void quoting();
    void noGroupFiles();
    void legacyGroupFile();
    void encoding();
    void settingsRoundTrip();
    void settingsFixture();
    void emptyName();
};

void TestAddressExport::defaultHeader() {
    Env env;
    const CsvExportSettings s = CsvExportSettings::Defaults();
    // The default settings check nine columns. Each header is written in double quotes, separated
    // by commas.
    QCOMPARE(env.lines(s).first(),
             QStringLiteral("\"Name\",\"Vorname\",\"Adresse\",\"PLZ\",\"Ort\","
                            "\"Telefon\",\"Fax\",\"Mobil\",\"E-Mail\""));
    // By default the export goes to export.csv in the user's home folder.
    QCOMPARE(s.target, QDir::homePath() + QStringLiteral("/export.csv"));
}

void TestAddressExport::valuesInTabOrder() {
    Env env;
    // Zorn is added first but exported last: groups are read from disk in tab order (AB, MN, YZ),
    // and contacts within a group in file order.
    env.add("Zorn", "", "", "", "", "", "YZ");
    env.add("Bauer", "Anna", "Ring", "", "10115", "Berlin", "AB");
    env.add("Adler", "", "", "", "", "", "AB");
    env.add("Meier", "", "", "5", "", "Köln", "MN");
    const QStringList lines = env.lines(CsvExportSettings::Defaults());
    // The Adresse column joins street and house number with a space. That gives "Ring " and " 5"
    // when one part is missing, and a single space when both are.
    QCOMPARE(lines.mid(1),
             QStringList({"\"Bauer\",\"Anna\",\"Ring \",\"10115\",\"Berlin\",\"\",\"\",\"\",\"\"",
                          "\"Adler\",\"\",\" \",\"\",\"\",\"\",\"\",\"\",\"\"",
                          "\"Meier\",\"\",\" 5\",\"\",\"Köln\",\"\",\"\",\"\",\"\"",
                          "\"Zorn\",\"\",\" \",\"\",\"\",\"\",\"\",\"\",\"\""}));
    // Unquoted: an empty first value, so the line begins with the separator.
    CsvExportSettings s = CsvExportSettings::Defaults();
    // With these two values the result below has no quotes and semicolons between values. Indices
    // 1 and 6 are the Vorname and Ort columns.
    s.quotes = 1;
    s.separator = 1;
    s.checked.fill(false);
    s.checked[1] = s.checked[6] = true;
    QCOMPARE(env.lines(s), QStringList({"Vorname;Ort", "Anna;Berlin", ";", ";Köln", ";"}));
}

void TestAddressExport::quoting_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("quoteAll");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain, quoted") << "Meier" << true << "\"Meier\"";
    QTest::newRow("plain, unquoted") << "Meier" << false << "Meier";
    QTest::newRow("quote doubled") << "Hans \"Hansi\"" << true << "\"Hans \"\"Hansi\"\"\"";
    QTest::newRow("separator, unquoted")
        << "Müller, Meier & Co." << false << "\"Müller, Meier & Co.\"";
    QTest::newRow("quote, unquoted") << "5\" Diskette" << false << "\"5\"\" Diskette\"";
    QTest::newRow("line break, unquoted") << "a\r\nb" << false << "\"a\r\nb\"";
    // A value starting with an equals sign gets no quotes and no prefix; it is written exactly as
    // given.
    QTest::newRow("formula stays as it is") << "=1+2" << false << "=1+2";
}

void TestAddressExport::quoting() {
    QFETCH(QString, value);
    QFETCH(bool, quoteAll);
    QFETCH(QString, written);
    QCOMPARE(CsvValue(value, u',', quoteAll), written);
}

void TestAddressExport::noGroupFiles() {
    Env env;
    // With no group files on disk, only the header line is written.
    QCOMPARE(env.lines(CsvExportSettings::Defaults()).size(), 1);
}

void TestAddressExport::legacyGroupFile() {
    Env env;
    QVERIFY(QFile::copy(test::TestDataPath(QStringLiteral("addressbook"), "ABdata_v2_1.mwk"),
                        env.book.groupPath(QStringLiteral("AB"))));
    CsvExportSettings s = CsvExportSettings::Defaults();
    s.checked.fill(true);
    const QStringList lines = env.lines(s);
    QCOMPARE(lines.size(), 3);
    // All fourteen columns are checked, in the order Nachname, Vorname, Straße, Hausnr., Adresse,
    // PLZ, Ort, Adresse2, Tel., Fax, Mobil, URL, Mail, Notiz. Adresse2 is postal code, a space and
    // town: with an empty postal code and the whole v2.1 town line in Ort, it becomes " 80331
    // München".
    QCOMPARE(lines[1], QStringLiteral("\"Becker\",\"\",\"Lindenweg 4\",\"\",\"Lindenweg 4 \",\"\","
                                      "\"80331 München\",\" 80331 München\",\"089 123456\","
                                      "\"089 123457\",\"\",\"http://www.becker.de\","
                                      "\"info@becker.de\",\"\""));
}

void TestAddressExport::encoding() {
    bool utf8 = true;
    // When every character fits Windows-1252, the text is encoded in it (ü as FC, € as 80) and
    // utf8 is set to false. Ł does not fit, so the whole text is written as UTF-8 behind the EF BB
    // BF byte-order mark.
    QCOMPARE(ExportCsvBytes(QStringLiteral("Müller €"), &utf8), QByteArray("M\xFCller \x80"));
    QVERIFY(!utf8);
    QCOMPARE(ExportCsvBytes(QStringLiteral("Łukasz?"), &utf8),
             QByteArray("\xEF\xBB\xBF\xC5\x81ukasz?"));
    QVERIFY(utf8);

    Env env;
    env.add("Nowak", "Łukasz", "", "", "", "", "MN");
    CsvExportSettings s = CsvExportSettings::Defaults();
    s.target = env.dir.filePath(QStringLiteral("out.csv"));
    // WriteExportCsv writes the file with the same encoding rule, so the BOM comes before the
    // first header.
    WriteExportCsv(env.session.Current_Output, s);
    const QByteArray bytes = test::ReadBytes(s.target);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF\"Name\""));
    QVERIFY(bytes.contains("\"Nowak\",\"\xC5\x81ukasz\""));
    QVERIFY(bytes.endsWith("\r\n"));
}

void TestAddressExport::settingsRoundTrip() {
    QTemporaryDir dir;
    const QString path = dir.filePath(kExportSettingsFileName);
    CsvExportSettings s = CsvExportSettings::Defaults();
    // Loading from a path where no file exists returns false.
    QVERIFY(!LoadExportSettings(path, s));
    s.target = QStringLiteral("/home/anna/Adressen.csv");
    s.checked[13] = true;
    s.names[13] = QStringLiteral("Bemerkung");
    s.separator = 1;
    s.quotes = 1;
    SaveExportSettings(path, s);
    RecordReader r(path, ReaderKind::Requiring);
    QCOMPARE(r.version(), QStringLiteral("[v3.3]"));
    int lines = 1;
    while (!r.atEnd()) {
        r.rawLine();
        ++lines;
    }
    // 32 lines are the version header, the target, fourteen pairs of checked flag and column name,
    // the separator and the quote setting.
    QCOMPARE(lines, 32);
    CsvExportSettings back;
    QVERIFY(LoadExportSettings(path, back));
    // The loaded settings compare equal to the saved ones in every field.
    QVERIFY(back == s);
}

void TestAddressExport::settingsFixture() {
    CsvExportSettings s;
    QVERIFY(LoadExportSettings(test::TestDataPath(QStringLiteral("addressbook"), "export.mwk"), s));
    QCOMPARE(s.target, QStringLiteral("/tmp/alt.csv"));
    QCOMPARE(s.names[0], QStringLiteral("Nachname"));
    // In the fixture "-1" reads as checked and "0" as unchecked: entries 2, 3 and 13 are "-1",
    // entry 4 is "0".
    QVERIFY(s.checked[2] && s.checked[3] && !s.checked[4] && s.checked[13]);
    QCOMPARE(s.separator, 1);
    QCOMPARE(s.quotes, 1);
}

void TestAddressExport::emptyName() {
    CsvExportSettings s = CsvExportSettings::Defaults();
    // FirstEmptyName returns the lowest index of a checked column whose name is empty, or -1 when
    // there is none.
    QCOMPARE(FirstEmptyName(s), -1);
    s.names[2].clear();  // unchecked: no matter
    QCOMPARE(FirstEmptyName(s), -1);
    s.names[5].clear();
    s.names[8].clear();
    // Columns 5 and 8 are both checked by default and both empty, and the lower index, 5, is
    // returned.
    QCOMPARE(FirstEmptyName(s), 5);
}

QTEST_GUILESS_MAIN(TestAddressExport)
#include "tst_AddressExport.moc"
