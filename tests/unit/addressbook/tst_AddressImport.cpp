// CSV import: the header analysis, the automatic mapping, the values split as
// CSV in every file form, the encodings, the register field, real-looking
// files, bad input, and export followed by import giving the same contacts.
#include <QtTest>

#include "addressbook/AddressBook.h"
#include "addressbook/AddressExport.h"
#include "addressbook/AddressFile.h"
#include "addressbook/AddressGroups.h"
#include "addressbook/AddressImport.h"
#include "addressbook/CsvReader.h"
#include "support/SessionFixture.h"
#include "support/TestFiles.h"

using namespace mw;

namespace {

// Each test builds its own Env, so its address book, the group files under dir and the session
// history belong to that test alone. import and importFile run the same steps as the window: read
// the source, analyse the header, map each column automatically, then import.
struct Env : test::SessionFixture {
    // Built on the fixture's session. Base classes are constructed before members, so the session
    // already exists when book is constructed here.
    AddressBook book{session};
    // Set in the constructor body, after book is constructed and before any test imports.
    Env() { session.CreateCopies = false; }

    // Imports the CSV bytes with the automatic mapping; the message the
    // window would show, or the count.
    QString import(const QByteArray& bytes, int registerTarget = 1,
                   QList<int>* progressSeen = nullptr) {
        // Every call writes to the same in.csv, so a second import in one Env, as in onlyHeader,
        // overwrites the first file.
        const QString path = dir.filePath(QStringLiteral("in.csv"));
        test::WriteBytes(path, bytes);
        return importFile(path, registerTarget, progressSeen);
    }
    QString importFile(const QString& path, int registerTarget = 1,
                       QList<int>* progressSeen = nullptr) {
        // The header line comes from the source on its own. GetLegendInfo splits it into column
        // names and fills info with the separator, the quote and the field count, as the legend
        // test checks.
        const CsvSource source = ReadCsvSource(path);
        QStringList columns;
        LegendInfo info;
        // An empty header, or one without a separator, makes GetLegendInfo return false. The
        // import then stops before the book is touched, so nothing is added and no history entry
        // is made.
        if (!GetLegendInfo(source.header, columns, info)) {
            return ImportUnknownFormatText();
        }
        QList<int> mapping;
        // The mapping has one entry per header column, in column order. Each entry is an index
        // into ImportTargets(). Values beyond the last mapped column are dropped, as the mapping
        // test shows.
        for (const QString& c : columns) {
            mapping << AutoTarget(c);
        }
        const ImportOutcome outcome =
            ImportContacts(book, source, info, mapping, registerTarget, [&](int n) {
                if (progressSeen) {
                    progressSeen->append(n);
                }
            });
        // broken is checked first. A file that breaks after some good lines reports the
        // broken-field message, yet the earlier contacts stay stored, as
        // brokenLineKeepsWhatCameBefore checks.
        return outcome.broken ? ImportBrokenFieldText() : ImportSuccessText(outcome.added);
    }
    std::vector<TAddressDataRec> group(const QString& g) const {
        // A group whose file was never written gives an empty vector instead of an error, so
        // names() and total() also work on groups without contacts.
        const QString path = book.groupPath(g);
        return QFileInfo::exists(path) ? ReadGroupFile(path) : std::vector<TAddressDataRec>{};
    }
    QStringList names(const QString& g) const {
        QStringList out;
        for (const TAddressDataRec& r : group(g)) {
            out << r.c_Name;
        }
        return out;
    }
    int total() const {
        int n = 0;
        // Sums over every group in AddressGroups(), so the count holds whichever group the
        // register value chose for each contact.
        for (const QString& g : AddressGroups()) {
            n += int(group(g).size());
        }
        return n;
    }
};

}  // namespace

class TestAddressImport : public QObject {
    Q_OBJECT

  private slots:
    // Each slot with a _data partner runs once per row added there, and QFETCH reads that row's
    // columns.
    void legend_data();
    void legend();
    void autoMapping_data();
    void autoMapping();
    void records_data();
    void records();
    void encodings_data();
    void encodings();
    void spreadsheetExport();
    void mailProgramExport();
    void quotedCommaFile();
    void mapping();
    void registerField();
    void onlyHeader();
    void badInput_data();
    void badInput();
    void brokenLineKeepsWhatCameBefore();
    void exportThenImport();
};

void TestAddressImport::legend_data() {
    QTest::addColumn<QString>("header");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("quote");  // empty: not quoted
    QTest::addColumn<QStringList>("columns");
    // Plain semicolon header: the separator is ";" and no quote character is recognised.
    QTest::newRow("semicolons") << "Name;Vorname;Straße" << true << ";"
                                << "" << QStringList{"Name", "Vorname", "Straße"};
    // Two semicolons against one comma, and the comma still wins. The header is split only at the
    // comma, into "Name;Firma" and " Zusatz;Ort", and the leading space is kept.
    QTest::newRow("a comma wins over semicolons") << "Name;Firma, Zusatz;Ort" << true << ","
                                                  << "" << QStringList{"Name;Firma", " Zusatz;Ort"};
    QTest::newRow("tabs") << "Name\tOrt" << true << "\t"
                          << "" << QStringList{"Name", "Ort"};
    // The quotes are stripped, and the empty quoted column stays as "" in its place, so
    // FelderCount is 3.
    QTest::newRow("double quotes") << "\"Name\",\"\",\"Ort\"" << true << ","
                                   << "\"" << QStringList{"Name", "", "Ort"};
    // The single quote is accepted as a quote character, together with the semicolon separator.
    QTest::newRow("single quotes") << "'Name';'Ort'" << true << ";"
                                   << "'" << QStringList{"Name", "Ort"};
    // A space is not taken as a separator, so a header of words split by spaces fails.
    QTest::newRow("no separator") << "Name Vorname" << false << ""
                                  << "" << QStringList{};
    QTest::newRow("empty") << "" << false << ""
                           << "" << QStringList{};
}

void TestAddressImport::legend() {
    QFETCH(QString, header);
    QFETCH(bool, ok);
    QFETCH(QString, separator);
    QFETCH(QString, quote);
    QFETCH(QStringList, columns);
    QStringList got;
    LegendInfo info;
    // The return value is checked first. For failing rows, the columns and info are not examined.
    QCOMPARE(GetLegendInfo(header, got, info), ok);
    if (!ok) {
        return;
    }
    QCOMPARE(QString(info.SeparatorChar), separator);
    // IsQuoted must match whether the row gives a quote. QuoteChar is compared only when it is
    // set.
    QCOMPARE(info.IsQuoted, !quote.isEmpty());
    if (info.IsQuoted) {
        QCOMPARE(QString(info.QuoteChar), quote);
    }
    QCOMPARE(got, columns);
    // The field count must equal the number of split columns, empty ones included.
    QCOMPARE(info.FelderCount, int(columns.size()));
}

void TestAddressImport::autoMapping_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("target");
    // Each row pairs a column title with the name of the target expected at the returned index.
    // "vorname" and "STRAßE" must map whatever their case, while "nachname" maps to nothing
    // although "Nachname" maps to Name. Titles that only contain a key word, such as "Telefon
    // privat" or "Fax geschäftlich", map as well.
    const struct {
        const char* column;
        const char* target;
    } rows[] = {{"Name", "Name"},
                {"vorname", "Vorname"},
                {"STRAßE", "Straße"},
                {"Nachname", "Name"},
                {"nachname", "Keine Zuordnung"},
                {"Telefon privat", "Telefonnummer"},
                {"E-Mail", "E-Mail-Adresse"},
                {"E-Mail 2", "E-Mail-Adresse"},
                {"Telefax", "Faxnummer"},
                {"Fax geschäftlich", "Faxnummer"},
                {"Ortsteil", "Ort"},
                {"Adresse 2", "Straße"},
                {"Address Line 1", "Straße"},
                {"Postleitzahl", "PLZ"},
                {"Website", "Internetadresse"},
                {"Hausnr.", "Keine Zuordnung"},
                {"Geburtstag", "Keine Zuordnung"},
                // Later rules win: "Ort" then "Telefon".
                {"Ortstelefon", "Telefonnummer"}};
    // The column title doubles as the row name, so the titles in the table must be unique.
    for (const auto& r : rows) {
        QTest::newRow(r.column) << QString::fromUtf8(r.column) << QString::fromUtf8(r.target);
    }
}

void TestAddressImport::autoMapping() {
    QFETCH(QString, column);
    QFETCH(QString, target);
    // AutoTarget must return an index inside ImportTargets(). Anything else fails at at().
    QCOMPARE(ImportTargets().at(AutoTarget(column)), target);
}

void TestAddressImport::records_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("quote");
    QTest::addColumn<QList<QStringList>>("records");
    QTest::addColumn<bool>("broken");
    // The unquoted empty value between two quoted ones gives "" in its place, so the town stays
    // third.
    QTest::newRow("empty unquoted value keeps its column")
        << "\"Meier\",,\"Köln\"\r\n"
        << ","
        << "\"" << QList<QStringList>{{"Meier", "", "Köln"}} << false;
    // Inside quotes, the separator is literal, a doubled quote becomes one quote, and CRLF stays
    // in the value. Only the bare "\n" after the closing quote ends the record.
    QTest::newRow("separator, doubled quote and line break inside quotes")
        << "\"Müller, Meier & Co.\",\"Hans \"\"Hansi\"\"\",\"a\r\nb\"\n"
        << ","
        << "\"" << QList<QStringList>{{"Müller, Meier & Co.", "Hans \"Hansi\"", "a\r\nb"}} << false;
    // A bare LF and a bare CR each end a record. The last record has no line end at all and is
    // still returned.
    QTest::newRow("unquoted and quoted mixed, LF and CR line ends")
        << "a;\"b;c\";d\ne;f\rg"
        << ";"
        << "\"" << QList<QStringList>{{"a", "b;c", "d"}, {"e", "f"}, {"g"}} << false;
    // A CRLF pair counts as one line end, and the empty line between two pairs gives a record with
    // one empty value instead of being skipped.
    QTest::newRow("empty line") << "a\r\n\r\nb"
                                << ","
                                << "\"" << QList<QStringList>{{"a"}, {""}, {"b"}} << false;
    // With the single quote as quote character, a doubled single quote yields one, and the comma
    // inside quotes stays in the value.
    QTest::newRow("single quotes") << "'O''Brien','x, y'"
                                   << ","
                                   << "'" << QList<QStringList>{{"O'Brien", "x, y"}} << false;
    // Text right after a closing quote is appended to the same value: "a" followed by b gives
    // "ab".
    QTest::newRow("text after a closing quote") << "\"a\"b,c"
                                                << ","
                                                << "\"" << QList<QStringList>{{"ab", "c"}} << false;
    // The quote opened on the last line never closes. The reader returns the record before it and
    // then reports Broken, and the open value is not returned.
    QTest::newRow("unterminated quote at the end")
        << "a,b\r\n\"c,d\r\n"
        << ","
        << "\"" << QList<QStringList>{{"a", "b"}} << true;
}

void TestAddressImport::records() {
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(QString, quote);
    QFETCH(QList<QStringList>, records);
    QFETCH(bool, broken);
    // Separator and quote are passed as single characters taken from the row strings, so every row
    // must give both.
    CsvRecords reader(text, 0, separator.at(0), quote.at(0));
    QList<QStringList> got;
    QStringList values;
    CsvRecords::Step step;
    // next fills values and returns Record for each complete record. The loop stops at the first
    // other step, and the test only asks whether that step was Broken.
    while ((step = reader.next(values)) == CsvRecords::Step::Record) {
        got << values;
    }
    QCOMPARE(got, records);
    QCOMPARE(step == CsvRecords::Step::Broken, broken);
}

void TestAddressImport::encodings_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("text");
    // Single-byte input that is not UTF-8 must be decoded as Windows-1252 and reported as such.
    // The expected text matches the UTF-8 row's.
    QTest::newRow("Windows-1252") << QByteArray("M\xFCller \x80") << int(CsvEncoding::Windows1252)
                                  << QStringLiteral("Müller €");
    QTest::newRow("UTF-8") << QByteArray("M\xC3\xBCller \xE2\x82\xAC") << int(CsvEncoding::Utf8)
                           << QStringLiteral("Müller €");
    // The byte order mark is removed from the text and reported as Utf8Bom.
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBFM\xC3\xBCller")
                                    << int(CsvEncoding::Utf8Bom) << QStringLiteral("Müller");
    // Pure ASCII is valid under both encodings and is reported as Utf8.
    QTest::newRow("ASCII") << QByteArray("Name,Ort") << int(CsvEncoding::Utf8)
                           << QStringLiteral("Name,Ort");
}

void TestAddressImport::encodings() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(QString, text);
    // Set only by DecodeCsv through the pointer, then compared as an int.
    CsvEncoding used;
    QCOMPARE(DecodeCsv(bytes, &used), text);
    QCOMPARE(int(used), encoding);
}

void TestAddressImport::spreadsheetExport() {
    Env env;
    // Group QR is loaded first, so the test can check later that importing into other groups
    // leaves the current group as it was.
    env.book.Load_Addresses(QStringLiteral("QR"));
    QList<int> progress;
    QCOMPARE(env.importFile(test::TestDataPath(QStringLiteral("addressbook"),
                                               QStringLiteral("tabelle_semikolon.csv")),
                            1, &progress),
             ImportSuccessText(5));
    QCOMPARE(progress, QList<int>({1, 2, 3, 4, 5, 6}));  // the empty line counted
    QCOMPARE(env.book.currentGroup(), QStringLiteral("QR"));
    // "Müller", "Özdemir" and "Weiß; Söhne" are not A to Z at the start... only
    // the umlauts: "M" goes to MN, "Ö" to AB.
    QCOMPARE(env.names(QStringLiteral("MN")), QStringList{"Müller"});
    QCOMPARE(env.names(QStringLiteral("AB")), QStringList{"Özdemir"});
    QCOMPARE(env.names(QStringLiteral("ST")), QStringList{"Schäfer"});
    QCOMPARE(env.names(QStringLiteral("WX")), QStringList{"Weiß; Söhne"});
    QCOMPARE(env.names(QStringLiteral("YZ")), QStringList{"Zimmermann"});
    // at(0) is sound because MN was just shown to hold exactly one contact.
    const TAddressDataRec m = env.group(QStringLiteral("MN")).at(0);
    QCOMPARE(m.c_Vorname, QStringLiteral("Jürgen"));
    QCOMPARE(m.c_Strasse, QStringLiteral("Königsallee"));
    QCOMPARE(m.c_Haus, QStringLiteral("12"));
    QCOMPARE(m.c_Ort, QStringLiteral("Düsseldorf"));
    QCOMPARE(m.c_Tel, QStringLiteral("0211 123456"));
    QCOMPARE(m.c_Mail, QStringLiteral("j.mueller@example.de"));
    // An empty value in the middle keeps the columns after it in place.
    const TAddressDataRec s = env.group(QStringLiteral("ST")).at(0);
    QCOMPARE(s.c_Plz, QStringLiteral("80331"));
    QCOMPARE(s.c_Ort, QStringLiteral("München"));
    QCOMPARE(s.c_Tel, QStringLiteral("089 555"));
    // One history entry per contact added, five here. The title takes the form of the last name, a
    // comma, then the first name.
    QCOMPARE(env.session.history().entries().size(), 5);
    QCOMPARE(env.session.history().entries().last().title, QStringLiteral("Müller, Jürgen"));
}

void TestAddressImport::mailProgramExport() {
    Env env;
    QCOMPARE(env.importFile(test::TestDataPath(QStringLiteral("addressbook"),
                                               QStringLiteral("mailprogramm_utf8.csv"))),
             ImportSuccessText(3));
    // With the default register target 1, the group follows the first letter of the name, as N, D
    // and Y land in MN, CD and YZ here.
    const TAddressDataRec n = env.group(QStringLiteral("MN")).at(0);
    QCOMPARE(n.c_Name, QStringLiteral("Nowak"));
    // The first name holds a character outside Windows-1252, so the fixture must have been decoded
    // as UTF-8.
    QCOMPARE(n.c_Vorname, QStringLiteral("Łukasz"));
    QCOMPARE(n.c_Tel, QStringLiteral("030 12"));
    QCOMPARE(n.c_Mail, QStringLiteral("lukasz@example.pl"));
    QCOMPARE(n.c_Fax, QStringLiteral("030 13"));
    QCOMPARE(n.c_Ort, QStringLiteral("Prenzlauer Berg"));
    QCOMPARE(n.c_Strasse, QStringLiteral("Hinterhaus"));
    QCOMPARE(env.names(QStringLiteral("CD")), QStringList{"Dubois"});
    QCOMPARE(env.group(QStringLiteral("CD")).at(0).c_Vorname, QStringLiteral("Chloé"));
    QCOMPARE(env.names(QStringLiteral("YZ")), QStringList{"Yılmaz"});
}

void TestAddressImport::quotedCommaFile() {
    Env env;
    QCOMPARE(env.importFile(test::TestDataPath(QStringLiteral("addressbook"),
                                               QStringLiteral("firmen_komma.csv"))),
             ImportSuccessText(3));
    // The comma inside the quoted company name must not start a new column, so only one contact
    // lands in MN.
    const std::vector<TAddressDataRec> mn = env.group(QStringLiteral("MN"));
    QCOMPARE(mn.size(), std::size_t(1));
    QCOMPARE(mn[0].c_Name, QStringLiteral("Müller, Meier & Co."));
    QCOMPARE(mn[0].c_Vorname, QString());
    QCOMPARE(mn[0].c_Ort, QStringLiteral("Köln"));  // not shifted into the first name
    QCOMPARE(mn[0].c_Zusatz, QStringLiteral("Lieferant"));
    const std::vector<TAddressDataRec> ab = env.group(QStringLiteral("AB"));
    QCOMPARE(ab.size(), std::size_t(2));
    // A doubled quote inside a quoted field becomes one quote, and the line break inside quotes
    // stays part of the extra field.
    QCOMPARE(ab[0].c_Vorname, QStringLiteral("Hans \"Hansi\""));
    QCOMPARE(ab[0].c_Zusatz, QStringLiteral("erste Zeile\r\nzweite Zeile"));
    QCOMPARE(ab[1].c_Name, QStringLiteral("Albrecht"));
}

void TestAddressImport::mapping() {
    // Two columns to "Telefonnummer": the first non-empty one wins; values
    // beyond the mapping rows are dropped.
    Env env;
    // The first data line has five values under four titles, and its fifth value has no column to
    // go to.
    const QByteArray csv =
        "Name,Telefon,Telefon 2,Notizen\r\n"
        "Adler,,030 2,x,ueberzaehlig\r\n"
        "Bach,040 1,040 2,y\r\n";
    QCOMPARE(env.import(csv), ImportSuccessText(2));
    const std::vector<TAddressDataRec> ab = env.group(QStringLiteral("AB"));
    // The first line's "Telefon" is empty, so "Telefon 2" supplies 030 2. The second line's
    // "Telefon" is filled, so its second number is ignored.
    QCOMPARE(ab[0].c_Tel, QStringLiteral("030 2"));
    QCOMPARE(ab[1].c_Tel, QStringLiteral("040 1"));
    // The "Notizen" value x does not reach the extra field.
    QCOMPARE(ab[0].c_Zusatz, QString());
}

void TestAddressImport::registerField() {
    Env env;
    // The town decides; an empty or umlaut town goes to "AB"; an empty name is
    // imported as well.
    const QByteArray csv =
        "Name;Ort\r\n"
        "Adler;Zwickau\r\n"
        ";Essen\r\n"
        "Berg;\xC3\x9C"
        "berlingen\r\n"
        "Colt;\r\n";
    // With register target 6, Zwickau sends its contact to YZ and Essen sends the nameless one to
    // EF. Both the umlaut town and the empty town land in AB.
    QCOMPARE(env.import(csv, 6), ImportSuccessText(4));
    QCOMPARE(env.names(QStringLiteral("YZ")), QStringList{"Adler"});
    // The nameless line is stored with an empty name, not skipped.
    QCOMPARE(env.names(QStringLiteral("EF")), QStringList{""});
    QCOMPARE(env.names(QStringLiteral("AB")), QStringList({"Berg", "Colt"}));
}

void TestAddressImport::onlyHeader() {
    Env env;
    // A header alone counts as a successful import of zero, with or without a final line end.
    // Neither case gets the unknown-format message.
    QCOMPARE(env.import("Name;Vorname\r\n"), ImportSuccessText(0));
    QCOMPARE(env.import("Name;Vorname"), ImportSuccessText(0));
    QCOMPARE(env.total(), 0);
    // Nothing imported means no history entries either.
    QVERIFY(env.session.history().entries().isEmpty());
}

// An empty message accepts any of the three outcomes, and an added value of -1 skips the contact
// count.
void TestAddressImport::badInput_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("added");
    QTest::newRow("empty file") << QByteArray() << ImportUnknownFormatText() << 0;
    QTest::newRow("header without separator")
        << QByteArray("Name Vorname\r\nMeier Hans\r\n") << ImportUnknownFormatText() << 0;
    // Bytes from a fixed formula, the same on every run. Whatever the header analysis makes of
    // them, the run must end in one of the known messages.
    QByteArray binary;
    for (int i = 0; i < 4096; ++i) {
        binary.append(char((i * 7919 + 13) % 256));
    }
    QTest::newRow("binary file") << binary << QString() << -1;
    // The third line opens a quote that never closes. The line before it is imported, and then the
    // broken-field message follows.
    QTest::newRow("unterminated quote")
        << QByteArray("\"Name\",\"Ort\"\r\n\"Adler\",\"Aachen\"\r\n\"Bach\",\"Bonn\r\n")
        << ImportBrokenFieldText() << 1;
    // A header with 100,001 columns is expected to be refused as an unknown format, with nothing
    // added.
    QByteArray wide = "Name";
    for (int i = 0; i < 100000; ++i) {
        wide.append(",Spalte");
    }
    QTest::newRow("100,000 columns in the header") << wide + "\r\nAdler\r\n"
                                                   << ImportUnknownFormatText() << 0;
    // The same width in a data line is accepted: the values beyond the two mapped columns are
    // dropped, and one contact is added.
    QByteArray wideLine = "Name,Ort\r\nAdler";
    for (int i = 0; i < 100000; ++i) {
        wideLine.append(",x");
    }
    QTest::newRow("100,000 columns in a line") << wideLine + "\r\n" << ImportSuccessText(1) << 1;
    // The explicit length keeps the bytes after the embedded NUL, where the const char*
    // constructor would stop.
    QTest::newRow("NUL bytes") << QByteArray("Name,Ort\r\nAd\0ler,Bonn\r\n", 22)
                               << ImportSuccessText(1) << 1;
}

void TestAddressImport::badInput() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QFETCH(int, added);
    Env env;
    const QString got = env.import(bytes);
    // Rows with a fixed message compare it exactly. The binary row only needs one of the known
    // outcomes.
    if (!message.isEmpty()) {
        QCOMPARE(got, message);
    } else {
        // Whatever the bytes say: the German message or a clean import.
        QVERIFY(got == ImportUnknownFormatText() || got == ImportBrokenFieldText() ||
                got.startsWith(QLatin1String("Es wurden ")));
    }
    // Rows with added -1 skip the count.
    if (added >= 0) {
        QCOMPARE(env.total(), added);
    }
}

void TestAddressImport::brokenLineKeepsWhatCameBefore() {
    Env env;
    // GH is made the current group first, to check that a failed import does not switch it.
    env.book.Load_Addresses(QStringLiteral("GH"));
    // The quote opened before "Bach" never closes and swallows the rest of the file. The two lines
    // before it are already stored, and the broken-field message is returned.
    QCOMPARE(env.import("Name,Ort\r\nAdler,Aachen\r\nZorn,Zell\r\n\"Bach,Bonn\r\nCoe,Celle\r\n"),
             ImportBrokenFieldText());
    QCOMPARE(env.names(QStringLiteral("AB")), QStringList{"Adler"});
    QCOMPARE(env.names(QStringLiteral("YZ")), QStringList{"Zorn"});
    // Only the two stored contacts got history entries.
    QCOMPARE(env.session.history().entries().size(), 2);
    QCOMPARE(env.book.currentGroup(), QStringLiteral("GH"));
}

void TestAddressImport::exportThenImport() {
    // Every value survives the trip, commas, quotes, line breaks and
    // characters outside Windows-1252 included.
    Env from;
    // Each list gives twelve values, with empty strings for fields left blank, and includes a
    // comma, quotes, a line break and a first name outside Windows-1252.
    const QList<QStringList> contacts = {
        {"Müller, Meier & Co.", "", "Königsallee", "12", "40212", "Düsseldorf", "0211 1", "0211 2",
         "", "https://mm.example", "info@mm.example", "Lieferant \"A\""},
        {"Nowak", "Łukasz", "", "", "", "Köln", "", "", "0170 1", "", "", "Zeile 1\r\nZeile 2"},
        {"Adler", "Eva", "Ring", "", "", "", "", "", "", "", "", ""}};
    for (const QStringList& f : contacts) {
        // After the group, Add_Address takes the list values from index 11 down to 2, so the list
        // order is the reverse of the parameter order. The group comes from the name's register
        // value.
        from.book.Add_Address(f[0], f[1], GroupForRegisterValue(f[0]), f[11], f[10], f[9], f[8],
                              f[7], f[6], f[5], f[4], f[3], f[2]);
    }
    CsvExportSettings settings = CsvExportSettings::Defaults();
    // The twelve fields as columns of their own, under the target names.
    settings.checked = {true,  true, true, true, false, true, true,
                        false, true, true, true, true,  true, true};
    // Fourteen entries, matching checked. The two unchecked ones have empty names, and the others
    // carry the target names so that the automatic mapping can find each column again on import.
    settings.names = {"Name",
                      "Vorname",
                      "Straße",
                      "Nr.",
                      "",
                      "PLZ",
                      "Ort",
                      "",
                      "Telefonnummer",
                      "Faxnummer",
                      "Mobilnummer",
                      "Internetadresse",
                      "E-Mail-Adresse",
                      "Zusatzfeld"};
    // Runs unquoted and then quoted. The second run overwrites out.csv.
    for (int quotes : {0, 1}) {
        settings.quotes = quotes;
        settings.target = from.dir.filePath(QStringLiteral("out.csv"));
        WriteExportCsv(from.session.Current_Output, settings);
        // A fresh Env per run, so the second import does not find the first run's contacts and
        // double every group.
        Env to;
        QCOMPARE(to.importFile(settings.target), ImportSuccessText(3));
        for (const QString& g : AddressGroups()) {
            // Whole records are compared group by group, and the failing group's name is printed.
            QVERIFY2(to.group(g) == from.group(g), qPrintable(g));
        }
    }
}

// Runs the tests without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestAddressImport)
#include "tst_AddressImport.moc"
