// Reading the update information and comparing versions.
#include <QtTest>

#include "core/UpdateInfo.h"

using namespace mw;

// Each slot tests one function; the slots ending in _data supply rows for the slot of the same
// name.
class UpdateInfoTest : public QObject {
    Q_OBJECT
  private slots:
    void fileVersion();
    void evaluate_data();
    void evaluate();
    void checksumLine();
    void downloadMaximum_data();
    void downloadMaximum();
};

void UpdateInfoTest::fileVersion() {
    int a = 0, b = 0, c = 0, d = 0;
    QVERIFY(GetFileVersion(a, b, c, d));
    QCOMPARE(ThisVersionText(a, b, c, d), QStringLiteral("3.303"));
    QVERIFY(GetFileVersion(QStringLiteral("4.12.0.7"), a, b, c, d));
    QCOMPARE(ThisVersionText(a, b, c, d), QStringLiteral("4.1207"));
    QVERIFY(!GetFileVersion(QStringLiteral("3.3.0"), a, b, c, d));
    QVERIFY(!GetFileVersion(QStringLiteral("3.3.x.0"), a, b, c, d));
}

// Each row is evaluated against the installed "3.303". Version and Size must follow the "[data
// shareware]" section line, and each must end in a line break. Any failure gives ok false and
// newer false.
void UpdateInfoTest::evaluate_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("newer");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("size");
    // A comment line followed by the section line, both with CRLF endings.
    const QString head = QStringLiteral("; Merkwerk\r\n[data shareware]\r\n");
    QTest::newRow("newer") << head + "Version=3.3.0.4\r\nSize=2345 KB\r\n"
                           << true << true << "3.304"
                           << "2345 KB";
    QTest::newRow("same") << head + "Version=3.3.0.3\r\nSize=2345 KB\r\n"
                          << true << false << "3.303"
                          << "2345 KB";
    QTest::newRow("older") << head + "Version=3.2.9.9\r\nSize=1 KB\r\n"
                           << true << false << "3.299"
                           << "1 KB";
    // The section line is still found with leading blanks and a trailing ";", and bare LF endings
    // are accepted.
    QTest::newRow("LF only, section inside a line")
        << "x\n  [data shareware] ;\nVersion=3.4.0.0\nSize=99 KB\n"
        << true << true << "3.400"
        << "99 KB";
    // A minor part of 10 makes the text unreadable instead of counting as a newer version.
    QTest::newRow("3.10.0.0 does not read") << head + "Version=3.10.0.0\r\nSize=1 KB\r\n"
                                            << false << false << ""
                                            << "";
    QTest::newRow("section as the last line") << "a\r\nb\r\n[data shareware]\r\n"
                                              << false << false << ""
                                              << "";
    QTest::newRow("size line missing") << "a\r\n[data shareware]\r\nVersion=3.3.0.4\r\n"
                                       << false << false << ""
                                       << "";
    // The Size line has no closing line break, so it is not read and the whole evaluation fails.
    QTest::newRow("size after the last LF is ignored")
        << "a\r\n[data shareware]\r\nVersion=3.3.0.4\r\nSize=5 KB" << false << false << ""
        << "";
    QTest::newRow("too few lines") << "[data shareware]\nVersion=3.3.0.4\n"
                                   << false << false << ""
                                   << "";
    QTest::newRow("no section") << "a\nb\nc\nd\n"
                                << false << false << ""
                                << "";
    QTest::newRow("short version") << head + "Version=3.3.0\r\nSize=1 KB\r\n"
                                   << false << false << ""
                                   << "";
    QTest::newRow("empty") << "" << false << false << ""
                           << "";
}

// Display, size and numbers are checked only for readable rows. The installed "3.303" is kept as
// ThisVersion and as the number 3303, its digits without the dot.
void UpdateInfoTest::evaluate() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(bool, newer);
    QFETCH(QString, display);
    QFETCH(QString, size);
    const UpdateVerdict v = EvaluateUpdate(text, QStringLiteral("3.303"));
    QCOMPARE(v.ok, ok);
    QCOMPARE(v.newer, newer);
    if (ok) {
        QCOMPARE(v.offeredDisplay, display);
        QCOMPARE(v.info.NetVersionSize, size);
        QCOMPARE(v.info.ThisVersion, QStringLiteral("3.303"));
        QCOMPARE(v.installedNumber, 3303);
    }
}

// The sha256 key matches in any case and its value is lowercased. The SHA256 line under the later
// [other] section does not replace it.
void UpdateInfoTest::checksumLine() {
    bool ok = false;
    const TUpdateInfo info = GetUpdateInfo(
        "[data shareware]\nVersion=3.3.0.4\nSize=10 KB\nsha256=ABCDEF\n[other]\nSHA256=00\n",
        QStringLiteral("3.303"), ok);
    QVERIFY(ok);
    QCOMPARE(info.Sha256, QStringLiteral("abcdef"));
    // Without a section the read fails, and the offered version falls back to the installed one
    // with size "0".
    const TUpdateInfo none = GetUpdateInfo("x\ny\nz\n", QStringLiteral("3.303"), ok);
    QVERIFY(!ok);
    QCOMPARE(none.NetVersion, QStringLiteral("3.303"));
    QCOMPARE(none.NetVersionSize, QStringLiteral("0"));
}

// The maximum is the number at the start of the size text, whatever unit follows, and 0 when the
// text starts with none.
void UpdateInfoTest::downloadMaximum_data() {
    QTest::addColumn<QString>("size");
    QTest::addColumn<int>("maximum");
    QTest::newRow("four digits, blank, two letters") << "2345 KB" << 2345;
    QTest::newRow("kB") << "12kB " << 12;
    QTest::newRow("no number") << "KB" << 0;
    QTest::newRow("none") << "0" << 0;
}

void UpdateInfoTest::downloadMaximum() {
    QFETCH(QString, size);
    QFETCH(int, maximum);
    QCOMPARE(DownloadMaximum(size), maximum);
}

QTEST_GUILESS_MAIN(UpdateInfoTest)
#include "tst_UpdateInfo.moc"
