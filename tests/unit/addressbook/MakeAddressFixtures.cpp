// Writes the small group files the tests read, in the layouts the reader knows.
// Run: make_address_fixtures <folder>
#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <cstdio>

#include "support/LegacyText.h"
#include "support/TestFiles.h"

namespace {

// `contacts` holds the fields of each contact in the file's order.
bool Write(const QString& path, const QString& version, const QList<QStringList>& contacts,
           int dropLastLines = 0) {
    QStringList lines{version};
    for (const QStringList& fields : contacts) {
        for (const QString& f : fields) {
            lines << mw::test::EncodeFor(version, f);
        }
    }
    lines = lines.mid(0, lines.size() - dropLastLines);
    return mw::test::WriteBytes(path, lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("Aufruf: make_address_fixtures ORDNER\n", stderr);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    bool ok = true;

    // "[v2.1]": 8 lines per contact in the legacy text form (name, street,
    // town, telephone, fax, mobile, web, e-mail).
    ok &= Write(dir.filePath(QStringLiteral("ABdata_v2_1.mwk")), QStringLiteral("[v2.1]"),
                {{"Becker", "Lindenweg 4", "80331 M\u00fcnchen", "089 123456", "089 123457", "",
                  "http://www.becker.de", "info@becker.de"},
                 {"Albers", "", "Hamburg", "", "", "0170 5555", "", ""}});

    // "[v2.4]": 9 lines per contact, the remark last; still the legacy form.
    ok &= Write(
        dir.filePath(QStringLiteral("ABdata_v2_4.mwk")), QStringLiteral("[v2.4]"),
        {{"Braun", "Am Markt 1", "Bremen", "0421 1", "", "", "", "b@braun.de", "Vereinskollege"}});

    // "[v3.3]": 12 lines per contact in the block form; characters outside
    // Windows-1252 and a line break in the remark.
    ok &= Write(dir.filePath(QStringLiteral("ABdata_v3_3.mwk")), QStringLiteral("[v3.3]"),
                {{"Bauer", "Anna", "Hauptstra\u00dfe", "12a", "10115", "Berlin", "030 1", "030 2",
                  "0151 3", "https://bauer.example", "anna@bauer.example",
                  "Zw\u00f6lf \u20ac\r\nzweite Zeile \u0141"},
                 {"Adler", "", "", "7", "", "", "", "", "", "", "", ""}});

    // "[v3.3]" ending in the middle of its second contact (after the street).
    ok &= Write(dir.filePath(QStringLiteral("ABdata_truncated.mwk")), QStringLiteral("[v3.3]"),
                {{"Arndt", "Paul", "", "", "", "", "", "", "", "", "", ""},
                 {"Anger", "Eva", "Gartenweg", "", "", "", "", "", "", "", "", ""}},
                9);

    // Export settings of an earlier export: semicolons, no quotes, street and
    // house number as columns of their own.
    {
        QStringList lines{QStringLiteral("[v3.3]"), mw::Encode64(QStringLiteral("/tmp/alt.csv"))};
        const QStringList checked = {"-1", "0",  "-1", "-1", "0", "-1", "-1",
                                     "0",  "-1", "0",  "0",  "0", "-1", "-1"};
        const QStringList names = {"Nachname", "Vorname", "Stra\u00dfe", "Hausnr.", "Adresse",
                                   "PLZ",      "Ort",     "Adresse2",    "Tel.",    "Fax",
                                   "Mobil",    "URL",     "Mail",        "Notiz"};
        for (int i = 0; i < 14; ++i) {
            lines << mw::Encode64(checked[i]) << mw::Encode64(names[i]);
        }
        lines << mw::Encode64(QStringLiteral("1")) << mw::Encode64(QStringLiteral("1"));
        ok &= mw::test::WriteBytes(dir.filePath(QStringLiteral("export.mwk")),
                                   lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    }

    if (!ok) {
        std::fputs("Fehler beim Schreiben\n", stderr);
        return 1;
    }
    return 0;
}
