// Writes the small password files the tests read, in the layouts the reader
// knows. Every fixture is locked with the test master password "Kr0k0dil!".
// Run: make_password_fixtures <folder>
#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <cstdio>

#include "storage/FieldCodec.h"
#include "support/LegacyText.h"
#include "support/TestFiles.h"

namespace {

const QString kMaster = QStringLiteral("Kr0k0dil!");

struct Entry {
    QString title, description, url, user, password, group;
};

// lines: 4 (no URL, no group), 5 (no URL) or 6 per entry.
bool Write(const QString& path, const QString& version, int lines, const QList<Entry>& entries,
           const QString& masterLine = QString()) {
    const auto key = [](const QString& text) { return mw::EncodeWithKey(text, kMaster); };
    QStringList out{version, masterLine.isEmpty() ? key(kMaster) : masterLine,
                    mw::test::EncodeFor(version, QString::number(entries.size()))};
    for (const Entry& e : entries) {
        out << key(e.title) << key(e.description);
        if (lines == 6) {
            out << key(e.url);
        }
        out << key(e.user) << key(e.password);
        if (lines >= 5) {
            out << key(e.group);
        }
    }
    return mw::test::WriteBytes(path, out.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("Aufruf: make_password_fixtures ORDNER\n", stderr);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    bool ok = true;

    // "[v2.3]": four lines per entry, the count in the legacy text form.
    ok &= Write(dir.filePath(QStringLiteral("pwdata_v2_3.mwk")), QStringLiteral("[v2.3]"), 4,
                {{QStringLiteral("Webmail"),
                  QStringLiteral("Privat"),
                  {},
                  QStringLiteral("anna"),
                  QStringLiteral("w3bm@il"),
                  {}},
                 {QStringLiteral("Bank"),
                  QString(),
                  {},
                  QStringLiteral("12345678"),
                  QStringLiteral("Sp@rbuch"),
                  {}}});
    // "[v3.2]": five lines per entry, groups but no URL.
    ok &= Write(dir.filePath(QStringLiteral("pwdata_v3_2.mwk")), QStringLiteral("[v3.2]"), 5,
                {{QStringLiteral("Webmail"),
                  QStringLiteral("Privat"),
                  {},
                  QStringLiteral("anna"),
                  QStringLiteral("w3bm@il"),
                  QStringLiteral("Internet")},
                 {QStringLiteral("Bank"),
                  QString(),
                  {},
                  QStringLiteral("12345678"),
                  QStringLiteral("Sp@rbuch"),
                  QStringLiteral("Geld")},
                 {QStringLiteral("Forum"),
                  QStringLiteral("Äöü"),
                  {},
                  QStringLiteral("anna_f"),
                  QStringLiteral("f0rum"),
                  QStringLiteral("Internet")}});
    // "[v3.3]": six lines per entry.
    ok &= Write(dir.filePath(QStringLiteral("pwdata_v3_3.mwk")), QStringLiteral("[v3.3]"), 6,
                {{QStringLiteral("Webmail"), QStringLiteral("Privat"),
                  QStringLiteral("https://mail.example.org/"), QStringLiteral("anna"),
                  QStringLiteral("w3bm@il"), QStringLiteral("Internet")}});
    // A master-check line with a character outside the hexadecimal digits.
    QString damaged = mw::EncodeWithKey(kMaster, kMaster);
    damaged[30] = QLatin1Char('X');
    ok &= Write(dir.filePath(QStringLiteral("pwdata_damaged_check.mwk")), QStringLiteral("[v3.3]"),
                6, {}, damaged);
    // A file that ends after its header.
    ok &= mw::test::WriteBytes(dir.filePath(QStringLiteral("pwdata_short.mwk")), "[v3.3]\r\n");
    return ok ? 0 : 1;
}
