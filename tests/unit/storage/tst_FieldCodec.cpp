/*
 * Checks the field codec against inputs built by hand. The block cipher is compared with a literal
 * chaining written on the bare AES and RIPEMD-128 primitives. AACS blocks are put together byte by
 * byte, with a stored, zlib or bzip2 payload, CRC, extra bytes and an optional key, and then read
 * back through DecodeWithKey. Encode64 and Decode64 are checked for round trips, line length and
 * digits, the choice between legacy and block form by version tag, and the errors raised on bad
 * digits or sizes. Further rows check that decompression stays bounded whether the header states a
 * small or a huge size.
 */
#include <bzlib.h>
#include <cryptopp/aes.h>
#include <cryptopp/ripemd.h>
#include <zlib.h>

#include <QRegularExpression>
#include <QtTest>

#include "storage/Ansi.h"
#include "storage/BlockCipher.h"
#include "storage/CodecError.h"
#include "storage/FieldCodec.h"

using namespace mw;

namespace {

// The chaining written out literally from its description, on top of the bare
// AES and RIPEMD primitives, to check the cipher against.
QByteArray ReferenceEncrypt(const QByteArray& keyBytes, QByteArray data) {
    // The AES key is the RIPEMD-128 digest of the key bytes, so keys of any length, from the
    // 1-byte "x" to 40 bytes, all become one 16-byte AES-128 key.
    uint8_t k[16];
    CryptoPP::RIPEMD128().CalculateDigest(k, reinterpret_cast<const uint8_t*>(keyBytes.data()),
                                          std::size_t(keyBytes.size()));
    CryptoPP::AES::Encryption aes(k, 16);
    // f is the feedback block. It starts as E(K, sixteen 0xFF bytes), the F0 named in the tests
    // below.
    uint8_t f[16];
    uint8_t ones[16];
    std::memset(ones, 0xFF, 16);
    aes.ProcessBlock(ones, f);
    auto* p = reinterpret_cast<uint8_t*>(data.data());
    const int q = int(data.size()) / 16;
    // Each full block becomes C = E(K, P xor F), and the next F is C xor F, so every block depends
    // on all blocks before it.
    for (int i = 0; i < q; ++i) {
        uint8_t x[16];
        for (int j = 0; j < 16; ++j)
            x[j] = p[16 * i + j] ^ f[j];
        aes.ProcessBlock(x, p + 16 * i);
        for (int j = 0; j < 16; ++j)
            f[j] = p[16 * i + j] ^ f[j];
    }
    // A trailing partial block of r bytes is masked with the first r bytes of E(K, F). For 20
    // bytes, q = 1 and r = 4, so bytes 16 to 19 are masked. Below 16 bytes, F is still F0.
    const int r = int(data.size()) % 16;
    if (r > 0) {
        uint8_t s[16];
        aes.ProcessBlock(f, s);
        for (int j = 0; j < r; ++j)
            p[16 * q + j] ^= s[j];
    }
    return data;
}

// Byte i is (37·i + 11·seed) mod 256. Seed 1 gives 11, 48, 85, and a different seed gives
// different inputs of the same length.
QByteArray Pattern(int n, int seed = 1) {
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 37 + seed * 11) & 0xFF);
    return b;
}

// data is taken by value, so the caller's array stays unchanged. The result has the same length as
// the input.
QByteArray Encrypt(const QByteArray& key, QByteArray data) {
    BlockCipher c;
    c.InitKey(key);
    c.EncodeBuffer(reinterpret_cast<uint8_t*>(data.data()), std::size_t(data.size()));
    return data;
}

QByteArray Decrypt(const QByteArray& key, QByteArray data) {
    BlockCipher c;
    c.InitKey(key);
    c.DecodeBuffer(reinterpret_cast<uint8_t*>(data.data()), std::size_t(data.size()));
    return data;
}

// UTF-16LE, low byte first: "a" becomes the two bytes 0x61 0x00.
QByteArray Utf16(const QString& text) {
    QByteArray b;
    for (QChar c : text) {
        b.append(char(c.unicode() & 0xFF));
        b.append(char(c.unicode() >> 8));
    }
    return b;
}

// Builds an AACS block by hand, as another writer might.
QString Block(const QByteArray& payload, quint32 uncompressed, uint8_t mode, uint8_t crcFlag = 0,
              quint32 crc = 0, const QByteArray& extra = {}, const QString& key = {}) {
    // All header integers are little-endian: magic at 0, payload size at 4, uncompressed size at
    // 8, CRC at 12, mode at 16, CRC flag at 17, encryption flags at 18 and 19, extra length at 20.
    // The extra bytes follow the header, then the payload.
    QByteArray body = payload;
    // The payload is encrypted after any compression, so a reader must decrypt before it
    // decompresses. An empty key leaves the payload plain and both flag bytes 0.
    if (!key.isEmpty()) {
        body = Encrypt(KeyBytes(key), body);
    }
    QByteArray h(24, '\0');
    auto put = [&h](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            h[at + i] = char(v >> (8 * i));
    };
    h.replace(0, 4, "AACS");
    put(4, quint32(body.size()));
    put(8, uncompressed);
    put(12, crc);
    h[16] = char(mode);
    h[17] = char(crcFlag);
    h[18] = h[19] = key.isEmpty() ? 0 : 1;
    put(20, quint32(extra.size()));
    // The block goes out as a hex line, the form that Decode64 and DecodeWithKey read.
    return BytesToHex(h + extra + body);
}

QByteArray Zlib(const QByteArray& data, int level) {
    // compressBound is the largest output zlib can produce. out is then trimmed to the size that
    // compress2 writes back.
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(int(size), '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(data.data()), uLong(data.size()), level);
    out.resize(int(size));
    return out;
}

QByteArray Bzip2(const QByteArray& data, int blockSize) {
    // The output room is twice the input plus 600 bytes, and bzip2 writes the real size back into
    // size. blockSize counts 100k units: 2, 6 and 9 give the 200k, 600k and 900k of the row names.
    unsigned size = unsigned(data.size()) * 2 + 600;
    QByteArray out(int(size), '\0');
    BZ2_bzBuffToBuffCompress(out.data(), &size, const_cast<char*>(data.data()),
                             unsigned(data.size()), blockSize, 0, 0);
    out.resize(int(size));
    return out;
}

}  // namespace

class TestFieldCodec : public QObject {
    Q_OBJECT
  private slots:
    void cipherMatchesChainingForEveryLength();
    void cipherPartialBlocks();
    void cipherIsDeterministicWithPrefixProperty();
    void cipherOtherKeyGivesOtherBytes();
    void cachedKeyGivesIdenticalOutput();
    void keyBytesAreWindows1252();

    void emptyText_data();
    void emptyText();
    void roundTrip_data();
    void roundTrip();
    void blockLayout();
    void lowerCaseIsRead();
    void oddFinalDigitIsIgnored();
    void foreignCharacterRaises();
    void alteredSizesRaise_data();
    void alteredSizesRaise();
    void alteredMagicGivesEmpty();
    void keys();
    void versionChoosesForm_data();
    void versionChoosesForm();
    void legacyStopsAtForeignCharacter();
    void modes_data();
    void modes();
    void decompressionIsBounded_data();
    void decompressionIsBounded();
    void crc();
    void extraBytesAreSkipped();
    void rawAacsLine();
};

void TestFieldCodec::cipherMatchesChainingForEveryLength() {
    // Long enough for the blocks that are decrypted side by side, and with
    // several keys, whose round keys are expanded independently.
    for (const QByteArray& key : {QByteArray("pelorin"), QByteArray("x"), QByteArray(40, '\xA7')}) {
        // For each length the size is kept, the bytes equal the reference chaining, and decryption
        // restores the input. The range covers the empty input, partial blocks and many full
        // blocks.
        for (int len = 0; len <= 300; ++len) {
            const QByteArray plain = Pattern(len, len);
            const QByteArray cipher = Encrypt(key, plain);
            QCOMPARE(cipher.size(), len);
            QCOMPARE(cipher, ReferenceEncrypt(key, plain));
            QCOMPARE(Decrypt(key, cipher), plain);
        }
    }
}

void TestFieldCodec::cipherPartialBlocks() {
    const QByteArray key = "k";
    // L from 1 to 15: the input masked with E(K, F0), the same mask for every length.
    const QByteArray zeros(15, '\0');
    // Encrypting zero bytes yields the mask itself, since 0 xor mask is the mask.
    const QByteArray mask = Encrypt(key, zeros);
    for (int len = 1; len <= 15; ++len) {
        const QByteArray plain = Pattern(len, 3);
        QByteArray expected = plain;
        for (int i = 0; i < len; ++i)
            expected[i] = char(plain[i] ^ mask[i]);
        QCOMPARE(Encrypt(key, plain), expected);
    }
    // L = 17 and 31: the tail differs from the tail of a lone partial block,
    // since its mask is E(K, C1 xor F0).
    for (int len : {17, 31}) {
        const QByteArray plain = Pattern(len);
        const QByteArray cipher = Encrypt(key, plain);
        // The first 16 ciphertext bytes depend only on the first plaintext block, so they equal
        // that block encrypted alone.
        QCOMPARE(cipher.left(16), Encrypt(key, plain.left(16)));
        QVERIFY(cipher.mid(16) != Encrypt(key, plain.mid(16)));
    }
}

void TestFieldCodec::cipherIsDeterministicWithPrefixProperty() {
    const QByteArray key = "x";
    const QByteArray a = Pattern(40, 1);
    QByteArray b = a;
    // One byte in the second block is flipped. The first block's ciphertext stays the same, and
    // everything after it changes.
    b[20] = char(b[20] ^ 0x55);
    QCOMPARE(Encrypt(key, a), Encrypt(key, a));
    QCOMPARE(Encrypt(key, a).left(16), Encrypt(key, b).left(16));
    QVERIFY(Encrypt(key, a).mid(16) != Encrypt(key, b).mid(16));
}

void TestFieldCodec::cipherOtherKeyGivesOtherBytes() {
    const QByteArray plain = Pattern(33);
    const QByteArray cipher = Encrypt("one", plain);
    // The wrong key still gives bytes of the same length, but they differ from the plaintext.
    QVERIFY(Decrypt("two", cipher) != plain);
}

void TestFieldCodec::cachedKeyGivesIdenticalOutput() {
    for (int len : {0, 5, 16, 40}) {
        QByteArray data = Pattern(len);
        // The cipher from ForKey must give the same bytes as one set up fresh by InitKey. This is
        // checked for empty, partial, exact and multi-block lengths.
        BlockCipher::ForKey("cache")->EncodeBuffer(reinterpret_cast<uint8_t*>(data.data()),
                                                   std::size_t(len));
        QCOMPARE(data, Encrypt("cache", Pattern(len)));
    }
}

void TestFieldCodec::keyBytesAreWindows1252() {
    // Each character is one Windows-1252 byte: € is 0x80 and ä is 0xE4. FromAnsi maps the bytes
    // back.
    QCOMPARE(KeyBytes(QStringLiteral("€ä")), QByteArray("\x80\xE4"));
    QCOMPARE(FromAnsi(QByteArray("\x80\xE4")), QStringLiteral("€ä"));
    const QString text = QStringLiteral("Geheimnis");
    QString back;
    QVERIFY(DecodeWithKey(EncodeWithKey(text, QStringLiteral("€ä")), QStringLiteral("€ä"), back));
    QCOMPARE(back, text);
    // The Euro sign is one byte, not its UTF-8 form: another key altogether.
    QVERIFY(DecodeWithKey(EncodeWithKey(text, QStringLiteral("€ä")),
                          QString::fromLatin1("\xE2\x82\xAC\xC3\xA4"), back));
    // A wrong key still reports success, so only the decoded text shows the mismatch.
    QVERIFY(back != text);
}

void TestFieldCodec::emptyText_data() {
    QTest::addColumn<QString>("version");
    // The rows include an unknown version and an empty tag. Empty input gives empty output under
    // every one of them.
    for (const char* v : {"[v1.0]", "[v2.4]", "[v3.0]", "[v3.3]", "[v9.9]", ""}) {
        QTest::newRow(v) << QString::fromLatin1(v);
    }
}

void TestFieldCodec::emptyText() {
    QFETCH(QString, version);
    QCOMPARE(Encode64(QString()), QString());
    QCOMPARE(Decode64(QString(), version), QString());
}

void TestFieldCodec::roundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("one character") << QStringLiteral("a");
    QTest::newRow("8 units, one block") << QStringLiteral("abcdefgh");
    QTest::newRow("9 units") << QStringLiteral("abcdefghi");
    QTest::newRow("line breaks, tab, Cyrillic")
        << QStringLiteral("Zeile 1\r\nZeile\t2\r\nПривет мир – äöüß €");
    QTest::newRow("long") << QString(3000, QChar(u'ä'));
}

void TestFieldCodec::roundTrip() {
    QFETCH(QString, text);
    const QString line = Encode64(text);
    // The 24-byte header takes 48 hex digits, and each UTF-16 unit takes 2 bytes, or 4 digits. So
    // "abcdefghi" gives 48 + 36 = 84, with no padding to the 16-byte block size.
    QCOMPARE(line.size(), 48 + 4 * text.size());
    static const QRegularExpression hexOnly(QStringLiteral("^[0-9A-F]+$"));
    // The encoder writes upper-case digits only.
    QVERIFY(hexOnly.match(line).hasMatch());
    QCOMPARE(Decode64(line, QStringLiteral("[v3.3]")), text);
}

void TestFieldCodec::blockLayout() {
    const QString line = Encode64(QStringLiteral("a"));
    // 48 header digits plus 4 for the single unit gives 52.
    QCOMPARE(line.size(), 52);
    const QByteArray block = HexToBytes(line);
    QCOMPARE(block.left(4), QByteArray("AACS"));
    QCOMPARE(block.mid(4, 4), QByteArray("\x02\0\0\0", 4));             // payload size
    QCOMPARE(block.mid(8, 4), QByteArray("\x02\0\0\0", 4));             // uncompressed size
    // The CRC is 0, mode 0 means stored, the CRC flag is 0, and both encryption flags are 1.
    QCOMPARE(block.mid(12, 8), QByteArray("\0\0\0\0\0\0\x01\x01", 8));  // CRC, mode, flags
    QCOMPARE(block.mid(20, 4), QByteArray(4, '\0'));                    // extra length
    // The payload is the UTF-16LE text masked with E(K, F0).
    QCOMPARE(block.mid(24), ReferenceEncrypt(KeyBytes(FieldKey()), QByteArray("a\0", 2)));
}

void TestFieldCodec::lowerCaseIsRead() {
    const QString text = QStringLiteral("Groß und klein");
    // Lower-case digits decode to the same text.
    QCOMPARE(Decode64(Encode64(text).toLower(), QStringLiteral("[v3.3]")), text);
}

void TestFieldCodec::oddFinalDigitIsIgnored() {
    const QString text = QStringLiteral("odd");
    // The appended digit makes the count odd, and the lone last digit is dropped.
    QCOMPARE(Decode64(Encode64(text) + QLatin1Char('7'), QStringLiteral("[v3.3]")), text);
}

void TestFieldCodec::foreignCharacterRaises() {
    QString line = Encode64(QStringLiteral("x"));
    // Position 10 lies in the header digits. A non-hex character throws CodecError instead of
    // giving an empty result.
    line[10] = QLatin1Char('G');
    try {
        Decode64(line, QStringLiteral("[v3.3]"));
        QFAIL("no error raised");
    } catch (const CodecError& e) {
        QCOMPARE(e.message(), QStringLiteral("Input is not an valid Hexadecimal Format."));
    }
}

void TestFieldCodec::alteredSizesRaise_data() {
    QTest::addColumn<int>("offset");
    QTest::newRow("payload size") << 4;
    QTest::newRow("extra length") << 20;
}

void TestFieldCodec::alteredSizesRaise() {
    QFETCH(int, offset);
    QByteArray block = HexToBytes(Encode64(QStringLiteral("sizes")));
    // Adding one to the low byte of the payload size or the extra length makes the header disagree
    // with the bytes present, and Decode64 throws.
    block[offset] = char(block[offset] + 1);
    try {
        Decode64(BytesToHex(block), QStringLiteral("[v3.3]"));
        QFAIL("no error raised");
    } catch (const CodecError& e) {
        QCOMPARE(e.message(),
                 QStringLiteral(
                     "ECLDecompressAndDecryptBuffer error: Invalid length of compressed data"));
    }
}

void TestFieldCodec::alteredMagicGivesEmpty() {
    QByteArray block = HexToBytes(Encode64(QStringLiteral("magic")));
    // With the magic no longer "AACS", Decode64 returns an empty string without throwing.
    block[1] = 'B';
    QCOMPARE(Decode64(BytesToHex(block), QStringLiteral("[v3.3]")), QString());
    QString text = QStringLiteral("unchanged");
    // A 20-byte block is shorter than the 24-byte header. DecodeWithKey fails and empties the
    // output it was given.
    QVERIFY(!DecodeWithKey(BytesToHex(block.left(20)), FieldKey(), text));  // too short
    QCOMPARE(text, QString());
}

void TestFieldCodec::keys() {
    const QString text = QStringLiteral("Schlüssel");
    QString out;
    // Written with the empty key: not encrypted, read with any key.
    const QString plainLine = EncodeWithKey(text, QString());
    // Byte 18 is the encryption flag.
    QCOMPARE(HexToBytes(plainLine).at(18), '\0');
    for (const QString& key : {QString(), QStringLiteral("any"), FieldKey()}) {
        QVERIFY(DecodeWithKey(plainLine, key, out));
        QCOMPARE(out, text);
    }
    // Encrypted: not ok with the empty key, ok but meaningless with a wrong one.
    const QString line = EncodeWithKey(text, QStringLiteral("richtig"));
    // An encrypted block fails with the empty key. A wrong key succeeds and yields text of the
    // same length, since the cipher keeps the length.
    QVERIFY(!DecodeWithKey(line, QString(), out));
    QVERIFY(DecodeWithKey(line, QStringLiteral("falsch"), out));
    QVERIFY(out != text);
    QCOMPARE(out.size(), text.size());
}

void TestFieldCodec::versionChoosesForm_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("legacy");
    // Only these eight tags select the legacy form. A later version, an upper-case V, missing
    // brackets or other text all select the block form.
    for (const char* v :
         {"[v1.0]", "[v1.1]", "[v1.2]", "[v2.0]", "[v2.1]", "[v2.2]", "[v2.3]", "[v2.4]"}) {
        QTest::newRow(v) << QString::fromLatin1(v) << true;
    }
    for (const char* v : {"[v3.0]", "[v3.3]", "[v4.0]", "[V2.4]", "v2.4", "x[v"}) {
        QTest::newRow(v) << QString::fromLatin1(v) << false;
    }
}

void TestFieldCodec::versionChoosesForm() {
    QFETCH(QString, version);
    QFETCH(bool, legacy);
    // "TWVya3dlcms" is "Merkwerk" in the legacy form.
    const QString legacyLine = QStringLiteral("TWVya3dlcms");
    const QString blockLine = Encode64(QStringLiteral("Merkwerk"));
    // Each row decodes only the form that its version selects.
    if (legacy) {
        QCOMPARE(Decode64(legacyLine, version), QStringLiteral("Merkwerk"));
    } else {
        QCOMPARE(Decode64(blockLine, version), QStringLiteral("Merkwerk"));
    }
}

void TestFieldCodec::legacyStopsAtForeignCharacter() {
    // Decoding stops at the first character outside the alphabet, so the four characters before
    // '!' give three letters. The '=' padding ends "TQ==" after one letter.
    QCOMPARE(DecodeLegacy(QStringLiteral("TWVy!a3dlcms")), QStringLiteral("Mer"));
    QCOMPARE(DecodeLegacy(QStringLiteral("TQ==")), QStringLiteral("M"));
    QCOMPARE(LegacyAlphabet().size(), 64);
}

void TestFieldCodec::modes_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("ok");
    // The repeated words give the compressors something to shrink.
    const QByteArray data = Utf16(QStringLiteral("Komprimiert komprimiert komprimiert"));
    // Modes 0 (stored), 1, 2 and 5 (zlib) and 7, 8 and 9 (bzip2) decode. Truncated streams and
    // modes 3, 4, 6, 10 and 255 must fail.
    QTest::newRow("0 stored") << 0 << data << true;
    QTest::newRow("1 zlib level 1") << 1 << Zlib(data, 1) << true;
    QTest::newRow("2 zlib level 5") << 2 << Zlib(data, 5) << true;
    QTest::newRow("5 zlib level 9") << 5 << Zlib(data, 9) << true;
    QTest::newRow("1 broken zlib") << 1 << Zlib(data, 1).left(10) << false;
    QTest::newRow("7 bzip2 200k") << 7 << Bzip2(data, 2) << true;
    QTest::newRow("8 bzip2 600k") << 8 << Bzip2(data, 6) << true;
    QTest::newRow("9 bzip2 900k") << 9 << Bzip2(data, 9) << true;
    QTest::newRow("9 broken bzip2") << 9 << Bzip2(data, 9).left(20) << false;
    for (int m : {3, 4, 6, 10, 255}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 unsupported").arg(m))) << m << data << false;
    }
}

void TestFieldCodec::modes() {
    QFETCH(int, mode);
    QFETCH(QByteArray, payload);
    QFETCH(bool, ok);
    const QString expected = QStringLiteral("Komprimiert komprimiert komprimiert");
    for (const QString& key : {QString(), QStringLiteral("mode key")}) {
        QString text;
        // The uncompressed size is two bytes per character. Each row runs with no key and with a
        // key, so the encrypted path is covered as well.
        const QString line =
            Block(payload, quint32(expected.size() * 2), uint8_t(mode), 0, 0, {}, key);
        QCOMPARE(DecodeWithKey(line, key, text), ok);
        // On failure the text is left empty.
        QCOMPARE(text, ok ? expected : QString());
    }
}

void TestFieldCodec::decompressionIsBounded_data() {
    // A few kilobytes of compressed zeros that expand to far more than one
    // field may hold must be refused, not decompressed without end; the stated
    // size is only a first guess, so a wrong one neither limits nor inflates.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<quint32>("stated");
    QTest::addColumn<bool>("ok");
    // big is 64 MiB plus 2 bytes of zeros, far beyond one field. fits is 3 MiB of 'a', which
    // decodes to 1,572,864 UTF-16 units.
    const QByteArray big(qsizetype(64) << 20 | 2, '\0');
    const QByteArray fits(qsizetype(3) << 20, 'a');
    QTest::newRow("zlib beyond the bound") << 1 << Zlib(big, 9) << 16u << false;
    QTest::newRow("bzip2 beyond the bound") << 7 << Bzip2(big, 9) << 16u << false;
    QTest::newRow("bzip2 claiming 4 GiB") << 9 << Bzip2(big, 9) << 0xFFFFFFFFu << false;
    // Stated sizes of 2 or 0 are below the real size, and 0xFFFFFFFF is above it. Neither affects
    // whether fits decodes.
    QTest::newRow("zlib above the guess") << 5 << Zlib(fits, 9) << 2u << true;
    QTest::newRow("bzip2 above the guess") << 8 << Bzip2(fits, 6) << 0u << true;
    QTest::newRow("zlib claiming 4 GiB") << 2 << Zlib(fits, 5) << 0xFFFFFFFFu << true;
}

void TestFieldCodec::decompressionIsBounded() {
    QFETCH(int, mode);
    QFETCH(QByteArray, payload);
    QFETCH(quint32, stated);
    QFETCH(bool, ok);
    // Every compressed payload is under 100000 bytes, so any refusal comes from the output size.
    QVERIFY(payload.size() < 100000);
    QString text;
    QCOMPARE(DecodeWithKey(Block(payload, stated, uint8_t(mode), 0, 0), QString(), text), ok);
    // 3 MiB divided by 2 bytes per unit is 1,572,864 characters. A refused block leaves the text
    // empty.
    QCOMPARE(text.size(), ok ? (qsizetype(3) << 20) / 2 : 0);
}

void TestFieldCodec::crc() {
    // A fixed expected value for "abc" pins down the exact CRC that AacsCrc computes.
    QCOMPARE(AacsCrc("abc"), 0xCA6598D0u);
    const QByteArray data = Utf16(QStringLiteral("Prüfsumme"));
    const quint32 sum = AacsCrc(data);
    QString text;
    // With flag 1, a matching sum passes, and a sum one bit off fails.
    QVERIFY(DecodeWithKey(Block(data, quint32(data.size()), 0, 1, sum), QString(), text));
    QCOMPARE(text, QStringLiteral("Prüfsumme"));
    QVERIFY(!DecodeWithKey(Block(data, quint32(data.size()), 0, 1, sum ^ 1), QString(), text));
    // Compared over the data after decompression.
    QVERIFY(DecodeWithKey(Block(Zlib(data, 9), quint32(data.size()), 5, 1, sum), QString(), text));
    // Without the flag the field is not consulted.
    QVERIFY(DecodeWithKey(Block(data, quint32(data.size()), 0, 0, 12345), QString(), text));
}

void TestFieldCodec::extraBytesAreSkipped() {
    const QByteArray data = Utf16(QStringLiteral("extra"));
    QString text;
    // The three extra bytes after the header must be skipped. The uncompressed size 10 is 5
    // characters at 2 bytes. The block is unencrypted, so the key "k" is ignored.
    QVERIFY(DecodeWithKey(Block(data, 10, 0, 0, 0, "XYZ"), QStringLiteral("k"), text));
    QCOMPARE(text, QStringLiteral("extra"));
    // An odd final byte of the data is dropped.
    QVERIFY(DecodeWithKey(Block(data + 'Q', 11, 0), QString(), text));
    QCOMPARE(text, QStringLiteral("extra"));
}

void TestFieldCodec::rawAacsLine() {
    // A line starting with "AACS" is the block itself, one ANSI byte per character.
    QByteArray block = HexToBytes(Block(Utf16(QStringLiteral("roh")), 6, 0));
    QString text;
    QVERIFY(DecodeWithKey(FromAnsi(block), QString(), text));
    QCOMPARE(text, QStringLiteral("roh"));
}

QTEST_GUILESS_MAIN(TestFieldCodec)
#include "tst_FieldCodec.moc"
