/*
 * Turns a text into one hexadecimal line and back. build puts the text's UTF-16LE bytes after a
 * 24-byte AACS header and, when a key is set, encrypts them with a BlockCipher that is restarted
 * for every field. decodeBlock checks the header sizes, decrypts in place, inflates zlib or bzip2
 * payloads, checks the optional CRC and rebuilds the text. FieldEncoder and FieldDecoder each keep
 * one cipher and one work buffer across calls, and the fixed field key is served by one encoder
 * and one decoder per thread. Versions in the legacy list go through DecodeLegacy's
 * six-bits-per-character form instead.
 */
#include "storage/FieldCodec.h"

#include <bzlib.h>
#include <zlib.h>

#include <QStringList>
#include <QSysInfo>
#include <array>
#include <cstring>

#include "storage/Ansi.h"
#include "storage/BlockCipher.h"
#include "storage/CodecError.h"
#include "storage/Hex.h"

#ifndef MERKWERK_FIELD_KEY
#error "MERKWERK_FIELD_KEY must be set by the build"
#endif

namespace mw {

namespace {

// The payload starts after this header plus the extra length stored at offset 20, so a block is
// never shorter than this.
constexpr int kHeaderSize = 24;
// decodeBlock treats a block without these four bytes as not ok, while decode reads a line
// starting with these letters as raw bytes rather than hexadecimal.
constexpr char kMagic[4] = {'A', 'A', 'C', 'S'};

// Offsets inside the AACS header.
enum : int {
    // Bytes 0 to 3 hold the magic. Offsets 4 and 8 hold 32-bit little-endian sizes (the payload,
    // and the data after decompression), 12 holds the CRC, 16 to 19 are single flag bytes, and 20
    // holds the 32-bit count of extra bytes between the header and the payload.
    kPayloadSize = 4,
    kUncompressedSize = 8,
    kCrc = 12,
    kMode = 16,
    kCrcFlag = 17,
    kEncrypted = 18,
    kEncryptedCopy = 19,
    kExtraLength = 20,
};

// Writes the low byte first whatever the host order, so headers read the same on every machine.
void PutLE32(uint8_t* p, quint32 v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

quint32 GetLE32(const uint8_t* p) {
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

// Most bytes one field may decompress to. Real fields are a few kilobytes; a
// block that expands beyond this is treated as damaged (not ok) instead of
// growing the output without end.
constexpr qsizetype kMaxFieldBytes = qsizetype(64) << 20;

// The first output size: the stated size is only a guess; a header claiming
// gigabytes must not make a small line allocate them, so the guess is capped
// and the buffer grows only as the stream really delivers data.
qsizetype FirstGuess(quint32 expected) {
    // Example: a header stating 10 bytes gives 64, one stating 5000 gives 5000, and one stating 4
    // GiB gives 1 MiB.
    constexpr qsizetype kMaxGuess = qsizetype(1) << 20;
    return qBound<qsizetype>(64, qsizetype(expected), kMaxGuess);
}

// Makes room for more output; false once the bound is reached.
bool Grow(QByteArray& out, qsizetype used) {
    // Room is still left, so the stream stopped for another reason and the buffer stays as it is.
    if (used < out.size()) {
        return true;
    }
    if (out.size() >= kMaxFieldBytes) {
        return false;
    }
    // The size doubles, 64 to 128 to 256, capped at the bound. A full buffer at the bound cannot
    // grow, which ends the decompression loop as not ok.
    out.resize(qMin(out.size() * 2, kMaxFieldBytes));
    return true;
}

// Inflates a zlib stream; the expected size is only the first guess.
bool Inflate(const QByteArray& in, quint32 expected, QByteArray& out) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        return false;
    }
    out.resize(FirstGuess(expected));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    zs.avail_in = uInt(in.size());
    // Each pass offers the free tail of the buffer. Z_OK keeps the loop going, and any other code
    // ends it.
    int rc = Z_OK;
    while (rc == Z_OK) {
        if (!Grow(out, qsizetype(zs.total_out))) {
            break;  // more than one field may hold
        }
        zs.next_out = reinterpret_cast<Bytef*>(out.data()) + zs.total_out;
        zs.avail_out = uInt(out.size() - qsizetype(zs.total_out));
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc == Z_BUF_ERROR && zs.avail_in == 0) {
            break;  // the stream ends before its end marker
        }
    }
    // Anything short of the end marker empties the output: a cut stream, bad data or output past
    // the bound. An empty result also counts as failure, so a stream that holds zero bytes is
    // never a readable field.
    const bool ok = rc == Z_STREAM_END;
    out.resize(ok ? qsizetype(zs.total_out) : 0);
    inflateEnd(&zs);
    return ok && !out.isEmpty();
}

bool Bunzip(const QByteArray& in, quint32 expected, QByteArray& out) {
    bz_stream bs{};
    if (BZ2_bzDecompressInit(&bs, 0, 0) != BZ_OK) {
        return false;
    }
    out.resize(FirstGuess(expected));
    bs.next_in = const_cast<char*>(in.constData());
    bs.avail_in = unsigned(in.size());
    // The output count is kept here, adding on each pass how far avail_out shrank.
    qsizetype total = 0;
    int rc = BZ_OK;
    while (rc == BZ_OK) {
        if (!Grow(out, total)) {
            break;  // more than one field may hold
        }
        bs.next_out = out.data() + total;
        bs.avail_out = unsigned(out.size() - total);
        const unsigned before = bs.avail_out;
        const unsigned inBefore = bs.avail_in;
        rc = BZ2_bzDecompress(&bs);
        total += before - bs.avail_out;
        // With no input before or after the call and no output written, BZ2_bzDecompress can keep
        // answering BZ_OK, and the loop would spin without end.
        if (rc == BZ_OK && bs.avail_in == 0 && inBefore == 0 && before == bs.avail_out) {
            break;  // no progress: the stream is cut short
        }
    }
    // As in Inflate, only the end marker with some output counts as success.
    const bool ok = rc == BZ_STREAM_END;
    out.resize(ok ? total : 0);
    BZ2_bzDecompressEnd(&bs);
    return ok && !out.isEmpty();
}

const QStringList& LegacyVersions() {
    static const QStringList versions = {"[v1.0]", "[v1.1]", "[v1.2]", "[v2.0]",
                                         "[v2.1]", "[v2.2]", "[v2.3]", "[v2.4]"};
    return versions;
}

}  // namespace

QString FieldKey() {
    return QStringLiteral(MERKWERK_FIELD_KEY);
}

// Every key passes through here before it reaches the cipher; an empty result means no cipher at
// all.
QByteArray KeyBytes(const QString& key) {
    return ToAnsi(key);
}

quint32 AacsCrc(const QByteArray& data) {
    // The table is built once on first use. Entry i is the CRC of the single byte i, processed bit
    // by bit with the reflected polynomial.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
            }
            t[i] = c;
        }
        return t;
    }();
    // The register starts at 0 and is returned as is, so the CRC of an empty array is 0.
    quint32 reg = 0;
    for (char ch : data) {
        reg = (reg >> 8) ^ table[(reg ^ uint8_t(ch)) & 0xFF];
    }
    return reg;
}

QString BytesToHex(const QByteArray& bytes) {
    // Two upper-case digits per byte, so 3 bytes become 6 characters.
    QString out(bytes.size() * 2, Qt::Uninitialized);
    HexEncode(reinterpret_cast<const uint8_t*>(bytes.constData()), std::size_t(bytes.size()),
              reinterpret_cast<char16_t*>(out.data()));
    return out;
}

namespace {

[[noreturn]] void ThrowNotHex() {
    throw CodecError(
        QStringLiteral("Input is not an valid %1 Format.").arg(QStringLiteral("Hexadecimal")));
}

[[noreturn]] void ThrowBadLength() {
    throw CodecError(
        QStringLiteral("ECLDecompressAndDecryptBuffer error: Invalid length of compressed data"));
}

}  // namespace

QByteArray HexToBytes(const QString& line) {
    // Half the characters, rounded down: HexDecode checks an odd final digit, but it yields no
    // byte.
    QByteArray out(line.size() / 2, Qt::Uninitialized);
    if (!HexDecode(reinterpret_cast<const char16_t*>(line.constData()), std::size_t(line.size()),
                   reinterpret_cast<uint8_t*>(out.data()))) {
        ThrowNotHex();
    }
    return out;
}

FieldEncoder::FieldEncoder(const QString& key) {
    // An empty key text leaves m_cipher null, so build writes unencrypted blocks with both
    // encrypted flags at 0.
    const QByteArray keyBytes = KeyBytes(key);
    if (!keyBytes.isEmpty()) {
        m_cipher = BlockCipher::ForKey(keyBytes);
    }
}

// The work buffer held the last field in clear (a master password's fields
// among them): it is overwritten before it is released.
static void WipeBuffer(std::vector<uint8_t>& buffer) {
    // The volatile pointer keeps the compiler from dropping stores to memory that is about to be
    // freed.
    volatile uint8_t* p = buffer.data();
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        p[i] = 0;
    }
}

FieldEncoder::~FieldEncoder() {
    WipeBuffer(m_block);
}

void FieldEncoder::build(const QString& text) {
    // Two bytes per UTF-16 unit: "Hi" gives 4 payload bytes and a 28-byte block, written as 56 hex
    // digits.
    const auto dataSize = quint32(text.size() * 2);
    m_block.resize(kHeaderSize + std::size_t(dataSize));
    uint8_t* p = m_block.data();
    // Zeroing the header sets mode 0 (stored), no CRC, no extra bytes and not encrypted; only the
    // fields below are filled in.
    std::memset(p, 0, kHeaderSize);
    std::memcpy(p, kMagic, 4);
    PutLE32(p + kPayloadSize, dataSize);
    PutLE32(p + kUncompressedSize, dataSize);
    uint8_t* payload = p + kHeaderSize;
    const auto* units = reinterpret_cast<const char16_t*>(text.utf16());
    // QString holds UTF-16 in host order, but the payload is always little-endian, so big-endian
    // hosts write each unit low byte first.
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        std::memcpy(payload, units, dataSize);
    } else {
        for (qsizetype i = 0; i < text.size(); ++i) {
            payload[2 * i] = uint8_t(units[i]);
            payload[2 * i + 1] = uint8_t(units[i] >> 8);
        }
    }
    if (m_cipher) {
        // The cipher carries feedback from block to block, so each field starts again from the
        // initial feedback. Without this, a field's bytes would depend on every field encoded
        // before it and could not be decoded alone.
        m_cipher->Restart();
        m_cipher->EncodeBuffer(payload, dataSize);
        p[kEncrypted] = 1;
        p[kEncryptedCopy] = 1;
    }
}

void FieldEncoder::append(QByteArray& out, const QString& text) {
    // An empty text appends nothing, giving an empty line rather than a block.
    if (text.isEmpty()) {
        return;
    }
    build(text);
    const qsizetype start = out.size();
    out.resize(start + qsizetype(m_block.size()) * 2);
    HexEncode(m_block.data(), m_block.size(), out.data() + start);
}

QString FieldEncoder::encode(const QString& text) {
    // An empty text gives a null string, matching Decode64's answer for an empty line.
    if (text.isEmpty()) {
        return QString();
    }
    build(text);
    QString line(qsizetype(m_block.size()) * 2, Qt::Uninitialized);
    HexEncode(m_block.data(), m_block.size(), reinterpret_cast<char16_t*>(line.data()));
    return line;
}

QString EncodeWithKey(const QString& text, const QString& key) {
    if (text.isEmpty()) {
        return QString();
    }
    return FieldEncoder(key).encode(text);
}

FieldDecoder::FieldDecoder(const QString& key) {
    const QByteArray keyBytes = KeyBytes(key);
    if (!keyBytes.isEmpty()) {
        m_cipher = BlockCipher::ForKey(keyBytes);
    }
}

FieldDecoder::~FieldDecoder() {
    WipeBuffer(m_block);
}

bool FieldDecoder::decode(const QString& line, QString& text) {
    text.clear();
    // A line starting with the magic letters is taken as the block itself, character by character,
    // rather than as hexadecimal.
    if (line.startsWith(QLatin1String("AACS"))) {
        const QByteArray bytes = ToAnsi(line);
        m_block.assign(bytes.begin(), bytes.end());
    } else {
        // An odd-length line loses its final digit, which HexDecode still validates.
        m_block.resize(std::size_t(line.size() / 2));
        if (!HexDecode(reinterpret_cast<const char16_t*>(line.constData()),
                       std::size_t(line.size()), m_block.data())) {
            ThrowNotHex();
        }
    }
    return decodeBlock(text);
}

bool FieldDecoder::decode(QByteArrayView line, QString& text, bool* canonical) {
    text.clear();
    bool lower = false;
    if (line.startsWith("AACS")) {
        m_block.assign(line.begin(), line.end());
        lower = true;  // not the form this system writes
    } else {
        m_block.resize(std::size_t(line.size() / 2));
        if (!HexDecode(line.data(), std::size_t(line.size()), m_block.data(), &lower)) {
            ThrowNotHex();
        }
    }
    // The canonical check asks whether the header is exactly what build writes. That means an
    // even-length, upper-case line, a stored block exactly as long as the text, no CRC and no
    // extra bytes. Both encryption flags must also match whether this decoder has a key.
    const bool ok = decodeBlock(text);
    if (canonical) {
        // Exactly the line the encoder writes for the text: upper-case digits,
        // and the header of a stored block whose payload is the text's bytes.
        const uint8_t* p = m_block.data();
        *canonical =
            ok && !lower && line.size() % 2 == 0 &&
            m_block.size() == kHeaderSize + std::size_t(text.size()) * 2 && !text.isEmpty() &&
            GetLE32(p + kUncompressedSize) == GetLE32(p + kPayloadSize) && GetLE32(p + kCrc) == 0 &&
            p[kMode] == 0 && p[kCrcFlag] == 0 && p[kEncrypted] == (m_cipher ? 1 : 0) &&
            p[kEncryptedCopy] == p[kEncrypted] && GetLE32(p + kExtraLength) == 0;
    }
    return ok;
}

bool FieldDecoder::decodeBlock(QString& text) {
    const std::size_t size = m_block.size();
    // A block that is too short or lacks the magic is an unreadable field (false), not damage that
    // throws.
    if (size < std::size_t(kHeaderSize) || std::memcmp(m_block.data(), kMagic, 4) != 0) {
        return false;
    }
    uint8_t* p = m_block.data();
    const quint32 payloadSize = GetLE32(p + kPayloadSize);
    const quint32 extraLength = GetLE32(p + kExtraLength);
    // The sum is taken in 64 bits so large stated sizes cannot wrap. For a 30-byte block with no
    // extra bytes, the payload size must be 6, and any mismatch throws.
    if (quint64(kHeaderSize) + extraLength + payloadSize != quint64(size)) {
        ThrowBadLength();
    }
    // The block is our own buffer: decrypt the payload where it stands.
    uint8_t* payloadStart = p + kHeaderSize + extraLength;
    // decodeBlock reads only the flag at offset 18 to decide on decryption.
    if (p[kEncrypted] != 0) {
        if (!m_cipher) {
            return false;  // encrypted, but no key
        }
        // Restarted for the same reason as in build: each field was encrypted from the initial
        // feedback.
        m_cipher->Restart();
        m_cipher->DecodeBuffer(payloadStart, payloadSize);
    }
    const char* dataStart = reinterpret_cast<const char*>(payloadStart);
    qsizetype dataSize = qsizetype(payloadSize);
    const quint32 expected = GetLE32(p + kUncompressedSize);
    // A view over m_block rather than a copy; the decompressors read it before m_block changes.
    const QByteArray payload = QByteArray::fromRawData(dataStart, dataSize);
    QByteArray data;  // holds decompressed bytes
    // Mode 0 keeps the decrypted payload as the data, while the zlib and bzip2 modes replace it
    // with the decompressed bytes.
    switch (p[kMode]) {
        case 0:
            break;
        case 1:
        case 2:
        case 5:
            if (!Inflate(payload, expected, data)) {
                return false;
            }
            dataStart = data.constData();
            dataSize = data.size();
            break;
        case 7:
        case 8:
        case 9:
            if (!Bunzip(payload, expected, data)) {
                return false;
            }
            dataStart = data.constData();
            dataSize = data.size();
            break;
        default:  // 3, 4, 6: the AACS block compressor, not supported; above 9: unreadable
            return false;
    }
    // The CRC covers the final data, after decryption and decompression, and is checked only when
    // its flag is set.
    if (p[kCrcFlag] != 0 &&
        AacsCrc(QByteArray::fromRawData(dataStart, dataSize)) != GetLE32(p + kCrc)) {
        return false;
    }
    const qsizetype units = dataSize / 2;  // an odd final byte is dropped
    text = QString(units, Qt::Uninitialized);
    const auto* src = reinterpret_cast<const uint8_t*>(dataStart);
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        std::memcpy(text.data(), src, std::size_t(units) * 2);
    } else {
        QChar* dst = text.data();
        for (qsizetype i = 0; i < units; ++i) {
            dst[i] = QChar(char16_t(src[2 * i] | src[2 * i + 1] << 8));
        }
    }
    return true;
}

bool DecodeWithKey(const QString& line, const QString& key, QString& text) {
    return FieldDecoder(key).decode(line, text);
}

namespace {

// The field key's encoder and decoder, one per thread (each keeps a buffer).
FieldEncoder& FieldKeyEncoder() {
    // Each thread gets its own cipher state and work buffer, so concurrent calls never share the
    // restarted feedback or the buffer.
    static thread_local FieldEncoder encoder(FieldKey());
    return encoder;
}

FieldDecoder& FieldKeyDecoder() {
    static thread_local FieldDecoder decoder(FieldKey());
    return decoder;
}

}  // namespace

QString Encode64(const QString& text) {
    return FieldKeyEncoder().encode(text);
}

bool IsLegacyVersion(const QString& version) {
    // Every legacy version is six characters long ("[v1.0]").
    return version.size() == 6 && LegacyVersions().contains(version);
}

const QString& LegacyAlphabet() {
    // The legacy alphabet: upper-case letters, lower-case letters, digits, "+", "/".
    static const QString alphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    return alphabet;
}

QString DecodeLegacy(const QString& line) {
    const QString& alphabet = LegacyAlphabet();
    QString result;
    // Each character adds six bits, and each full eight bits become one character from 0 to 255.
    // Example: "QUJD" gives 16, 20, 9 and 3. Q and U make 0x41 ('A') with four bits left over, J
    // completes 0x42 ('B') and D completes 0x43 ('C'), so the result is "ABC".
    quint32 accumulator = 0;
    int bits = 0;
    for (QChar c : line) {
        const qsizetype pos = alphabet.indexOf(c);
        // The first character outside the alphabet, such as "=", ends the text, and what was read
        // so far is kept.
        if (pos < 0) {
            break;
        }
        accumulator = accumulator << 6 | quint32(pos);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            result.append(QChar(char16_t((accumulator >> bits) & 0xFF)));
            // Only bits not yet emitted stay, so the accumulator never holds more than 13 bits.
            accumulator &= (1u << bits) - 1;
        }
    }
    return result;
}

QString Decode64(const QString& line, const QString& version) {
    if (IsLegacyVersion(version)) {
        return DecodeLegacy(line);
    }
    QString text;
    // An empty line gives an empty text without touching the decoder, and a CodecError from a
    // damaged line passes on to the caller.
    if (line.isEmpty() || !FieldKeyDecoder().decode(line, text)) {
        return QString();
    }
    return text;
}

}  // namespace mw
