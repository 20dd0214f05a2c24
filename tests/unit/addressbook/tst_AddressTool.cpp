// The data tool on the address book: "mwk export" of group files and
// "export.mwk", "mwk csv-import" and "mwk csv-export", run as a user runs them.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include "support/TestFiles.h"

namespace {

// exitCode stays -1 when the tool does not finish in time, so a hang cannot pass as a real exit
// code.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// Starts the built tool at MWK_PATH, which must be a string literal for QStringLiteral, and waits
// at most 60 seconds.
Run Mwk(const QStringList& args) {
    QProcess mwk;
    mwk.start(QStringLiteral(MWK_PATH), args);
    Run r;
    // When the wait fails, the result keeps exitCode -1 and empty output, so every comparison
    // after it fails.
    if (!mwk.waitForFinished(60000)) {
        return r;
    }
    r.exitCode = mwk.exitCode();
    // Standard output stays raw bytes, because tests compare it byte for byte or parse it as JSON.
    // Standard error is decoded as UTF-8 for the message comparisons.
    r.out = mwk.readAllStandardOutput();
    r.err = QString::fromUtf8(mwk.readAllStandardError());
    return r;
}

// Resolves a fixture name in the addressbook test data folder. The name is read as Latin-1.
QString Fixture(const char* name) {
    return mw::test::TestDataPath(QStringLiteral("addressbook"), QString::fromLatin1(name));
}

}  // namespace

class TestAddressTool : public QObject {
    Q_OBJECT

  private slots:
    // Each fixture is copied under a group-file name. The second row copies it under a different
    // group name than the fixture's own.
    void exportGroupFile_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("count");
        QTest::newRow("v2.1") << "ABdata_v2_1.mwk"
                              << "ABdata.mwk"
                              << "[v2.1]" << 2;
        QTest::newRow("v3.3, other group") << "ABdata_v3_3.mwk"
                                           << "YZdata.mwk"
                                           << "[v3.3]" << 2;
    }
    void exportGroupFile() {
        QFETCH(QString, fixture);
        QFETCH(QString, name);
        QFETCH(QString, version);
        QFETCH(int, count);
        QTemporaryDir dir;
        const QString file = dir.filePath(name);
        // The copy goes into a fresh temporary folder, where QFile::copy does not meet an existing
        // target.
        QVERIFY(QFile::copy(Fixture(fixture.toLatin1().constData()), file));
        const Run r = Mwk({QStringLiteral("export"), file});
        QCOMPARE(r.exitCode, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(o.value("version").toString(), version);
        const QJsonArray contacts = o.value("contacts").toArray();
        QCOMPARE(contacts.size(), count);
        const QJsonObject first = contacts.at(0).toObject();
        // Every contact object has exactly twelve keys. The first contact's name starts with B.
        QCOMPARE(first.keys().size(), 12);
        QVERIFY(first.value("c_Name").toString().startsWith(QLatin1Char('B')));
        QVERIFY(first.contains("c_Zusatz"));
    }

    void exportSettingsFile() {
        const Run r = Mwk({QStringLiteral("export"), Fixture("export.mwk")});
        QCOMPARE(r.exitCode, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        // The settings file is exported as JSON: the target, the separator as a number, and
        // fourteen columns with their names.
        QCOMPARE(o.value("target").toString(), QStringLiteral("/tmp/alt.csv"));
        QCOMPARE(o.value("separator").toInt(), 1);
        QCOMPARE(o.value("columns").toArray().size(), 14);
        QCOMPARE(o.value("columns").toArray().at(0).toObject().value("name").toString(),
                 QStringLiteral("Nachname"));
    }

    void importAndExport() {
        QTemporaryDir dir;
        // csv-import takes the data folder and then the CSV file, and prints the number of
        // contacts added.
        Run r = Mwk({QStringLiteral("csv-import"), dir.path(), Fixture("tabelle_semikolon.csv")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray("5\n"));
        // The history holds one entry per contact.
        r = Mwk({QStringLiteral("export"), dir.filePath(QStringLiteral("hisdata.mwk"))});
        QCOMPARE(QJsonDocument::fromJson(r.out).object().value("entries").toArray().size(), 5);
        // By the town this time.
        r = Mwk({QStringLiteral("csv-import"), dir.path(), Fixture("firmen_komma.csv"),
                 QStringLiteral("--register"), QStringLiteral("Ort")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray("3\n"));
        r = Mwk({QStringLiteral("export"), dir.filePath(QStringLiteral("KLdata.mwk"))});
        QCOMPARE(QJsonDocument::fromJson(r.out)
                     .object()
                     .value("contacts")
                     .toArray()
                     .at(0)
                     .toObject()
                     .value("c_Name")
                     .toString(),
                 QStringLiteral("Müller, Meier & Co."));

        const QString csv = dir.filePath(QStringLiteral("alle.csv"));
        // Exports every group in the folder, the eight contacts from both imports.
        r = Mwk({QStringLiteral("csv-export"), dir.path(), csv});
        QCOMPARE(r.exitCode, 0);
        const QByteArray bytes = mw::test::ReadBytes(csv);
        // The default export quotes every title.
        QVERIFY(bytes.startsWith("\"Name\",\"Vorname\",\"Adresse\""));
        QCOMPARE(bytes.count("\r\n"), 1 + 8);  // the remarks are no default column
    }

    void importMessages_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("message");
        // A header without a separator is expected to fail with exit code 1 and this exact text,
        // line breaks included, on standard error.
        QTest::newRow("no separator")
            << QByteArray("Name\r\nMeier\r\n")
            << "Die angegebene Datei enthält eine unbekannte\nFormatierung. Der Import wurde "
               "abgebrochen!\n";
        QTest::newRow("unterminated quote")
            << QByteArray("Name,Ort\r\n\"Meier,Bonn\r\n")
            << "Die angegebene Datei enthält inkorrekte Feld-\ndaten. Der Import wurde "
               "abgebrochen!\n";
    }
    void importMessages() {
        QFETCH(QByteArray, csv);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("in.csv"));
        QVERIFY(mw::test::WriteBytes(file, csv));
        const Run r = Mwk({QStringLiteral("csv-import"), dir.path(), file});
        // Both failures end the tool with exit code 1.
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err, message);
    }

    // MNdata.mwk holds content that is not hex. The import must fail, write no AB group file for
    // the fixture's AB contacts, and leave the damaged file byte for byte as it was.
    void damagedGroupFileStopsTheImport() {
        QTemporaryDir dir;
        QVERIFY(mw::test::WriteBytes(dir.filePath(QStringLiteral("MNdata.mwk")),
                                     "[v3.3]\r\nNICHTHEX\r\n"));
        const Run r = Mwk({QStringLiteral("csv-import"), dir.path(), Fixture("firmen_komma.csv")});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("ABdata.mwk"))));
        QCOMPARE(mw::test::ReadBytes(dir.filePath(QStringLiteral("MNdata.mwk"))),
                 QByteArray("[v3.3]\r\nNICHTHEX\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestAddressTool)
#include "tst_AddressTool.moc"
