/*
 * Checks HexEncode and HexDecode on 8-bit and 16-bit character buffers against QByteArray::toHex.
 * It covers lengths from 0 to 100 bytes, both letter cases, and a foreign character put at every
 * position or appended as an odd last character. The decoder's optional flag must report lower
 * case only when a letter a-f appears in lower case.
 */
#include <QtTest>
#include <algorithm>

#include "storage/Hex.h"

using namespace mw;

namespace {

// Byte i is (73·i + 5) mod 256: 5, 78, 151 and so on.
QByteArray Pattern(int n) {
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 73 + 5) & 0xFF);
    return b;
}

// Upper-case digits written one at a time.
QByteArray Reference(const QByteArray& bytes) {
    return bytes.toHex().toUpper();
}

}  // namespace

class TestHex : public QObject {
    Q_OBJECT
  private slots:
    void encodeMatchesReference();
    void decodeReadsBothCases();
    void foreignCharacterAnywhere_data();
    void foreignCharacterAnywhere();
};

// Lengths on both sides of the 16-byte steps the vector form takes.
void TestHex::encodeMatchesReference() {
    for (int n = 0; n <= 100; ++n) {
        const QByteArray bytes = Pattern(n);
        // The buffer is pre-filled with '?', so any position the encoder leaves unwritten shows up
        // in the comparison.
        QByteArray narrow(2 * n, '?');
        HexEncode(reinterpret_cast<const uint8_t*>(bytes.constData()), std::size_t(n),
                  narrow.data());
        QCOMPARE(narrow, Reference(bytes));
        QString wide(2 * n, QLatin1Char('?'));
        HexEncode(reinterpret_cast<const uint8_t*>(bytes.constData()), std::size_t(n),
                  reinterpret_cast<char16_t*>(wide.data()));
        QCOMPARE(wide, QString::fromLatin1(Reference(bytes)));
    }
}

void TestHex::decodeReadsBothCases() {
    for (int n = 0; n <= 100; ++n) {
        const QByteArray bytes = Pattern(n);
        for (bool lower : {false, true}) {
            const QByteArray text = lower ? bytes.toHex() : Reference(bytes);
            QByteArray out(n, '\0');
            // The flag starts at the opposite of the expected answer. HexDecode must therefore
            // both set it and clear it, not only raise it.
            bool sawLower = !lower;
            QVERIFY(HexDecode(text.constData(), std::size_t(text.size()),
                              reinterpret_cast<uint8_t*>(out.data()), &sawLower));
            QCOMPARE(out, bytes);
            // Only the letters a-f count; a text of digits alone is upper case.
            QCOMPARE(sawLower, lower && std::any_of(text.begin(), text.end(),
                                                    [](char c) { return c >= 'a' && c <= 'f'; }));
            const QString wide = QString::fromLatin1(text);
            out.fill('\0');
            // The wide form is called without the flag argument.
            QVERIFY(HexDecode(reinterpret_cast<const char16_t*>(wide.constData()),
                              std::size_t(wide.size()), reinterpret_cast<uint8_t*>(out.data())));
            QCOMPARE(out, bytes);
        }
    }
}

void TestHex::foreignCharacterAnywhere_data() {
    QTest::addColumn<int>("unit");
    // Neighbours of the digit ranges, a zero, and characters whose low byte is
    // a digit ("İ" is U+0130, the full-width "０" U+FF10).
    for (int c : {int('/'), int(':'), int('@'), int('G'), int('`'), int('g'), 0, int(' '), 0xC0,
                  0x130, 0xFF10, 0x4130}) {
        QTest::newRow(qPrintable(QString::number(c, 16))) << c;
    }
}

void TestHex::foreignCharacterAnywhere() {
    QFETCH(int, unit);
    // pos runs from 0 to 80. At 80 the character is appended instead of replacing a digit.
    const QByteArray text = Reference(Pattern(40));  // 80 digits
    for (int pos = 0; pos < text.size() + 1; ++pos) {
        // pos == size: an odd final character
        QString wide = QString::fromLatin1(text);
        if (pos == text.size())
            wide.append(QChar(char16_t(unit)));
        else
            wide[pos] = QChar(char16_t(unit));
        // out holds half of wide, one byte per digit pair.
        QByteArray out(wide.size() / 2, '\0');
        QVERIFY2(!HexDecode(reinterpret_cast<const char16_t*>(wide.constData()),
                            std::size_t(wide.size()), reinterpret_cast<uint8_t*>(out.data())),
                 qPrintable(QString::number(pos)));
        // Only units below 256 fit the narrow form. 0x130, 0xFF10 and 0x4130 are tested wide only,
        // where a low byte of 0x30 or 0x10 alone must not pass as a digit.
        if (unit < 256) {
            QByteArray narrow = text;
            if (pos == text.size())
                narrow.append(char(unit));
            else
                narrow[pos] = char(unit);
            QVERIFY(!HexDecode(narrow.constData(), std::size_t(narrow.size()),
                               reinterpret_cast<uint8_t*>(out.data())));
        }
    }
}

QTEST_GUILESS_MAIN(TestHex)
#include "tst_Hex.moc"
