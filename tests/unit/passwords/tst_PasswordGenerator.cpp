// The password generator: the allowed set, the length and the uniformity of
// its characters.
#include <QtTest>
#include <array>

#include "passwords/PasswordGenerator.h"

using namespace mw;

namespace {

// The chi-square bound of 61 degrees of freedom (62 characters) at p = 0.001.
constexpr double kChiSquareBound = 100.888;
constexpr int kSamples = 1000000;

// A deliberately biased generator: one random byte modulo 62, as naive code
// does. The first 256 mod 62 = 8 characters come up 5/4 as often.
QString ByteModuloPassword(const QString& chars, int length, RandomSource& random) {
    QString out;
    for (int i = 0; i < length; ++i) {
        out.append(chars.at(qsizetype(random.next32() & 0xFF) % chars.size()));
    }
    return out;
}

template <typename Generate>
double ChiSquare(Generate generate) {
    const QString chars = PasswordGenerator::defaultChars();
    std::array<qint64, 62> counts{};
    int drawn = 0;
    while (drawn < kSamples) {
        const int length = qMin(PasswordGenerator::kMaxLength, kSamples - drawn);
        const QString password = generate(chars, qMax(length, PasswordGenerator::kMinLength));
        for (QChar c : password.left(length)) {
            const qsizetype at = chars.indexOf(c);
            Q_ASSERT(at >= 0);
            ++counts[std::size_t(at)];
        }
        drawn += length;
    }
    const double expected = double(kSamples) / 62.0;
    double chi = 0;
    for (qint64 n : counts) {
        chi += (double(n) - expected) * (double(n) - expected) / expected;
    }
    return chi;
}

// A source that returns scripted values (for the rejection rule).
struct ScriptedSource : RandomSource {
    QList<std::uint32_t> values;
    int drawn = 0;
    std::uint32_t next32() override {
        ++drawn;
        return values.takeFirst();
    }
};

}  // namespace

class tst_PasswordGenerator : public QObject {
    Q_OBJECT
  private slots:
    void lengthAndSet_data() {
        QTest::addColumn<QString>("chars");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("expected");
        QTest::newRow("default") << PasswordGenerator::defaultChars() << 16 << 16;
        QTest::newRow("five of five") << "abcde" << 5 << 5;
        QTest::newRow("longest") << "abcde" << 256 << 256;
        QTest::newRow("too short is five") << "abcde" << 1 << 5;
        QTest::newRow("too long is 256") << "abcde" << 1000 << 256;
        QTest::newRow("umlauts") << "äöüßÄ" << 40 << 40;
    }
    void lengthAndSet() {
        QFETCH(QString, chars);
        QFETCH(int, length);
        QFETCH(int, expected);
        OsRandomSource random;
        for (int i = 0; i < 50; ++i) {
            const QString p = PasswordGenerator::generate(chars, length, random);
            QCOMPARE(p.size(), expected);
            for (QChar c : p) {
                QVERIFY(chars.contains(c));
            }
        }
    }

    void usableChars_data() {
        QTest::addColumn<QString>("chars");
        QTest::addColumn<bool>("usable");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("four") << "abcd" << false;
        QTest::newRow("five") << "abcde" << true;
    }
    void usableChars() {
        QFETCH(QString, chars);
        QFETCH(bool, usable);
        QCOMPARE(PasswordGenerator::charsUsable(chars), usable);
    }

    // Draws in the incomplete top stretch of the 32-bit range are drawn again.
    void rejectsTheBiasedStretch() {
        ScriptedSource s;
        // 2^32 mod 62 = 4: the values 0..3 are rejected.
        s.values = {0, 3, 62 * 5 + 61};
        QCOMPARE(PasswordGenerator::uniform(s, 62), 61u);
        QCOMPARE(s.drawn, 3);
        ScriptedSource t;
        t.values = {0xFFFFFFFFu};
        QCOMPARE(PasswordGenerator::uniform(t, 62), 0xFFFFFFFFu % 62);
        ScriptedSource u;  // a power of two rejects nothing
        u.values = {0};
        QCOMPARE(PasswordGenerator::uniform(u, 64), 0u);
    }

    void uniformOverTheDefaultSet() {
        OsRandomSource random;
        const double chi = ChiSquare([&](const QString& chars, int length) {
            return PasswordGenerator::generate(chars, length, random);
        });
        QVERIFY2(chi < kChiSquareBound, qPrintable(QString::number(chi)));
    }

    // The test above catches a modulo-biased generator.
    void chiSquareCatchesAModuloBias() {
        OsRandomSource random;
        const double chi = ChiSquare([&](const QString& chars, int length) {
            return ByteModuloPassword(chars, length, random);
        });
        QVERIFY2(chi > kChiSquareBound, qPrintable(QString::number(chi)));
    }

    // Two generators started at the same moment give different passwords.
    void notPredictable() {
        OsRandomSource a;
        OsRandomSource b;
        const QString chars = PasswordGenerator::defaultChars();
        QVERIFY(PasswordGenerator::generate(chars, 32, a) !=
                PasswordGenerator::generate(chars, 32, b));
    }
};

QTEST_GUILESS_MAIN(tst_PasswordGenerator)
#include "tst_PasswordGenerator.moc"
