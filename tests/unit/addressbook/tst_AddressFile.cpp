// Group files in every layout, the contact view lines, the group of a name and
// the link and copy texts of the address book page.
#include <QtTest>

#include "addressbook/AddressFile.h"
#include "addressbook/AddressGroups.h"
#include "addressbook/ContactView.h"
#include "storage/RecordFile.h"
#include "support/TestFiles.h"

using namespace mw;

namespace {

// Copies list entries into fields by index, stopping at kFieldCount. A shorter list leaves the
// remaining fields at their default, and extra entries are ignored.
TAddressDataRec Rec(const QStringList& f) {
    TAddressDataRec rec;
    for (int i = 0; i < TAddressDataRec::kFieldCount && i < f.size(); ++i) {
        rec.field(i) = f[i];
    }
    return rec;
}

// Lists all kFieldCount fields in order, so a read record can be compared with a plain list.
QStringList Fields(const TAddressDataRec& rec) {
    QStringList out;
    for (int i = 0; i < TAddressDataRec::kFieldCount; ++i) {
        out << rec.field(i);
    }
    return out;
}

}  // namespace

class TestAddressFile : public QObject {
    Q_OBJECT

  private slots:
    void versions_data();
    void versions();
    void rewrittenInTheCurrentLayout();
    void viewLines_data();
    void viewLines();
    void editorGroup_data();
    void editorGroup();
    void registerGroup_data();
    void registerGroup();
    void linkTargets_data();
    void linkTargets();
    void copyTexts();
};

void TestAddressFile::versions_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QList<QStringList>>("contacts");
    // Expected fields are in the order name, first name, street, house number, postal code, town,
    // telephone, fax, mobile, web, e-mail, remark. Legacy files fill only the street and town
    // fields, and the town keeps its postal code.
    QTest::newRow("v2.1: 8 lines")
        << "ABdata_v2_1.mwk"
        << "[v2.1]"
        << QList<QStringList>{
               {"Becker", "", "Lindenweg 4", "", "", "80331 M\u00fcnchen", "089 123456",
                "089 123457", "", "http://www.becker.de", "info@becker.de", ""},
               {"Albers", "", "", "", "", "Hamburg", "", "", "0170 5555", "", "", ""}};
    QTest::newRow("v2.4: 9 lines")
        << "ABdata_v2_4.mwk"
        << "[v2.4]"
        << QList<QStringList>{{"Braun", "", "Am Markt 1", "", "", "Bremen", "0421 1", "", "", "",
                               "b@braun.de", "Vereinskollege"}};
    QTest::newRow("v3.3: 12 lines")
        << "ABdata_v3_3.mwk"
        << "[v3.3]"
        << QList<QStringList>{{"Bauer", "Anna", "Hauptstra\u00dfe", "12a", "10115", "Berlin",
                               "030 1", "030 2", "0151 3", "https://bauer.example",
                               "anna@bauer.example", "Zw\u00f6lf \u20ac\r\nzweite Zeile \u0141"},
                              {"Adler", "", "", "7", "", "", "", "", "", "", "", ""}};
    // The fixture drops the last 9 of its 25 lines, so Anger has only name, first name and street.
    // The reader still returns that contact, with its other fields empty, instead of dropping it.
    QTest::newRow("ends inside a contact")
        << "ABdata_truncated.mwk"
        << "[v3.3]"
        << QList<QStringList>{{"Arndt", "Paul", "", "", "", "", "", "", "", "", "", ""},
                              {"Anger", "Eva", "Gartenweg", "", "", "", "", "", "", "", "", ""}};
}

void TestAddressFile::versions() {
    QFETCH(QString, file);
    QFETCH(QString, version);
    QFETCH(QList<QStringList>, contacts);
    RecordReader r(test::TestDataPath(QStringLiteral("addressbook"), file), ReaderKind::Requiring);
    QCOMPARE(r.version(), version);
    std::vector<TAddressDataRec> read;
    // ReadAddresses takes the layout from the version the reader found, 8, 9 or 12 lines per
    // contact.
    ReadAddresses(r, read);
    QCOMPARE(int(read.size()), int(contacts.size()));
    for (std::size_t i = 0; i < read.size(); ++i) {
        QCOMPARE(Fields(read[i]), contacts[qsizetype(i)]);
    }
}

void TestAddressFile::rewrittenInTheCurrentLayout() {
    const std::vector<TAddressDataRec> old =
        ReadGroupFile(test::TestDataPath(QStringLiteral("addressbook"), "ABdata_v2_1.mwk"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ABdata.mwk"));
    RecordWriter w(path);
    WriteAddresses(w, old);
    w.commit(false);
    RecordReader r(path, ReaderKind::Requiring);
    QCOMPARE(r.version(), QStringLiteral("[v3.3]"));
    int lines = 0;
    while (!r.atEnd()) {
        r.rawLine();
        ++lines;
    }
    // The version line is read when the reader opens, so the 24 lines counted here are 2 contacts
    // times 12 fields.
    QCOMPARE(lines, 2 * 12);
    // Reading the rewritten file gives records equal to the v2.1 ones, so converting to the
    // current layout loses nothing.
    QVERIFY(ReadGroupFile(path) == old);
}

void TestAddressFile::viewLines_data() {
    QTest::addColumn<QStringList>("fields");
    // Icon numbers per line kind: 3 name, 4 street, 5 town, 0 telephone, 1 fax, 2 mobile, 6 web, 7
    // e-mail, 8 remark. Empty fields give no line.
    QTest::addColumn<QStringList>("lines");  // "icon:text"
    QTest::newRow("everything") << QStringList{"Bauer", "Anna", "Ring", "3", "10115", "Berlin",
                                               "t",     "f",    "m",    "w", "e",     "z"}
                                << QStringList{"3:Bauer, Anna", "4:Ring 3", "5:10115 Berlin",
                                               "0:t",           "1:f",      "2:m",
                                               "6:w",           "7:e",      "8:z"};
    QTest::newRow("name only") << QStringList{"Bauer"} << QStringList{"3:Bauer"};
    // A street line appears when street or house number is set, and a town line when postal code
    // or town is set. Both keep their joining space even when one part is empty, as in " 7" and
    // "10115 ".
    QTest::newRow("house number without street")
        << QStringList{"Bauer", "", "", "7"} << QStringList{"3:Bauer", "4: 7"};
    QTest::newRow("postal code without town")
        << QStringList{"Bauer", "", "", "", "10115"} << QStringList{"3:Bauer", "5:10115 "};
    // The ", " before the first name is written only when there is a first name, so a name alone
    // shows without a comma.
    QTest::newRow("first name without name")
        << QStringList{"", "Anna", "", "", "", "", "", "", "", "", "", "z"}
        << QStringList{"3:, Anna", "8:z"};
}

void TestAddressFile::viewLines() {
    QFETCH(QStringList, fields);
    QFETCH(QStringList, lines);
    QStringList got;
    for (const ContactLine& line : ContactView(Rec(fields))) {
        got << QString::number(line.icon) + QLatin1Char(':') + line.text;
    }
    QCOMPARE(got, lines);
}

void TestAddressFile::editorGroup_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("group");
    // Names starting with a letter A–Z, in either case, go to the two-letter group holding that
    // letter. The rows for umlauts, ß, digits, punctuation and an empty name expect KL, the value
    // passed as second argument.
    QTest::newRow("m") << "meier"
                       << "MN";
    QTest::newRow("M") << "Meier"
                       << "MN";
    QTest::newRow("a") << "adler"
                       << "AB";
    QTest::newRow("z") << "Zander"
                       << "YZ";
    QTest::newRow("upper umlaut") << "\u00d6zdemir"
                                  << "KL";
    QTest::newRow("lower umlaut") << "\u00fcbel"
                                  << "KL";
    QTest::newRow("sharp s") << "\u00dfx"
                             << "KL";
    QTest::newRow("digit") << "3M"
                           << "KL";
    QTest::newRow("punctuation") << "(Firma)"
                                 << "KL";
    QTest::newRow("empty") << ""
                           << "KL";
}

void TestAddressFile::editorGroup() {
    QFETCH(QString, name);
    QFETCH(QString, group);
    QCOMPARE(GroupForEditorName(name, QStringLiteral("KL")), group);
}

void TestAddressFile::registerGroup_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("group");
    // Register values work the same way for A–Z, but the rows for an umlaut, a digit and an empty
    // value all expect AB.
    QTest::newRow("lower") << "schmidt"
                           << "ST";
    QTest::newRow("upper") << "Yilmaz"
                           << "YZ";
    QTest::newRow("umlaut") << "\u00c4rzte"
                            << "AB";
    QTest::newRow("digit") << "1&1"
                           << "AB";
    QTest::newRow("empty") << ""
                           << "AB";
}

void TestAddressFile::registerGroup() {
    QFETCH(QString, value);
    QFETCH(QString, group);
    QCOMPARE(GroupForRegisterValue(value), group);
}

void TestAddressFile::linkTargets_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("styled");
    QTest::addColumn<QString>("target");
    // LooksLikeLink decides whether a line is styled as a link, and LinkTarget what it opens;
    // several styled lines still get no target. A target exists only when the whole line is an
    // e-mail address, which becomes mailto:, or an http or https address, which is kept as it is.
    QTest::newRow("mail") << "anna@bauer.example" << true << "mailto:anna@bauer.example";
    QTest::newRow("remark with an address") << "x@y.de" << true << "mailto:x@y.de";
    QTest::newRow("web") << "http://www.becker.de/kontakt" << true
                         << "http://www.becker.de/kontakt";
    QTest::newRow("secure web") << "https://bauer.example" << true << "https://bauer.example";
    QTest::newRow("web without scheme") << "www.becker.de" << false << "";
    QTest::newRow("text around a web address") << "siehe http://a.de oben" << true << "";
    QTest::newRow("remark with an at sign") << "Treffen @ B\u00fcro" << true << "";
    // A line with a quote and more text after the address gets no target, and neither do other
    // schemes or a mail address followed by "?" fields.
    QTest::newRow("command in a web line") << "http://a.de\" && rm -rf ~" << true << "";
    QTest::newRow("other scheme after the at sign") << "file:///etc/passwd@x.de" << true << "";
    QTest::newRow("mail with header fields") << "a@b.de?subject=x" << true << "";
    QTest::newRow("phone") << "030 123" << false << "";
}

void TestAddressFile::linkTargets() {
    QFETCH(QString, line);
    QFETCH(bool, styled);
    QFETCH(QString, target);
    QCOMPARE(LooksLikeLink(line), styled);
    QCOMPARE(LinkTarget(line), target);
}

void TestAddressFile::copyTexts() {
    // Street, telephone and remark: the remark is left out.
    const TAddressDataRec a =
        Rec({"Bauer", "Anna", "Ring", "", "", "", "030 1", "", "", "", "", "Notiz"});
    // The full contact text joins name, street and telephone with CR LF and leaves the remark out.
    QCOMPARE(CompleteContactText(a), QStringLiteral("Bauer, Anna\r\nRing\r\n030 1"));
    QCOMPARE(AddressText(a), QStringLiteral("Ring"));
    // A town line but no street line.
    const TAddressDataRec b = Rec({"Bauer", "", "", "", "10115", "Berlin"});
    // With no street line, AddressText starts with an empty line and then the town line. A contact
    // with no address fields gives an empty string.
    QCOMPARE(AddressText(b), QStringLiteral("\r\n10115 Berlin"));
    QCOMPARE(AddressText(Rec({"Bauer"})), QString());
}

QTEST_GUILESS_MAIN(TestAddressFile)
#include "tst_AddressFile.moc"
