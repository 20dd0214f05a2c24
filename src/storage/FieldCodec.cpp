#include "storage/FieldCodec.h"

#include <bzlib.h>
#include <zlib.h>

#include <QStringList>
#include <array>
#include <cstring>

#include "storage/Ansi.h"
#include "storage/BlockCipher.h"
#include "storage/CodecError.h"

#ifndef MERKWERK_FIELD_KEY
#error "MERKWERK_FIELD_KEY must be set by the build"
#endif

namespace mw {

namespace {

constexpr int kHeaderSize = 24;
constexpr char kMagic[4] = {'A', 'A', 'C', 'S'};

// Offsets inside the AACS header.
enum : int {
    kPayloadSize = 4,
    kUncompressedSize = 8,
    kCrc = 12,
    kMode = 16,
    kCrcFlag = 17,
    kEncrypted = 18,
    kEncryptedCopy = 19,
    kExtraLength = 20,
};

void PutLE32(uint8_t* p, quint32 v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

quint32 GetLE32(const uint8_t* p) {
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

int HexValue(char16_t c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Inflates a zlib stream; the expected size is only the first guess.
bool Inflate(const QByteArray& in, quint32 expected, QByteArray& out) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        return false;
    }
    out.resize(qMax<qsizetype>(qsizetype(qMin<quint32>(expected, 64u << 20)), 64));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    zs.avail_in = uInt(in.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        if (zs.total_out >= uLong(out.size())) {
            out.resize(out.size() * 2);
        }
        zs.next_out = reinterpret_cast<Bytef*>(out.data()) + zs.total_out;
        zs.avail_out = uInt(out.size() - qsizetype(zs.total_out));
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc == Z_BUF_ERROR && zs.avail_in == 0) {
            break;  // the stream ends before its end marker
        }
    }
    const bool ok = rc == Z_STREAM_END;
    out.resize(qsizetype(zs.total_out));
    inflateEnd(&zs);
    return ok && !out.isEmpty();
}

bool Bunzip(const QByteArray& in, quint32 expected, QByteArray& out) {
    bz_stream bs{};
    if (BZ2_bzDecompressInit(&bs, 0, 0) != BZ_OK) {
        return false;
    }
    out.resize(qMax<qsizetype>(qsizetype(qMin<quint32>(expected, 64u << 20)), 64));
    bs.next_in = const_cast<char*>(in.constData());
    bs.avail_in = unsigned(in.size());
    qsizetype total = 0;
    int rc = BZ_OK;
    while (rc == BZ_OK) {
        if (total >= out.size()) {
            out.resize(out.size() * 2);
        }
        bs.next_out = out.data() + total;
        bs.avail_out = unsigned(out.size() - total);
        const unsigned before = bs.avail_out;
        const unsigned inBefore = bs.avail_in;
        rc = BZ2_bzDecompress(&bs);
        total += before - bs.avail_out;
        if (rc == BZ_OK && bs.avail_in == 0 && inBefore == 0 && before == bs.avail_out) {
            break;  // no progress: the stream is cut short
        }
    }
    const bool ok = rc == BZ_STREAM_END;
    out.resize(total);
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

QByteArray KeyBytes(const QString& key) {
    return ToAnsi(key);
}

quint32 AacsCrc(const QByteArray& data) {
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
    quint32 reg = 0;
    for (char ch : data) {
        reg = (reg >> 8) ^ table[(reg ^ uint8_t(ch)) & 0xFF];
    }
    return reg;
}

QString BytesToHex(const QByteArray& bytes) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    QString out(bytes.size() * 2, Qt::Uninitialized);
    QChar* dst = out.data();
    for (char ch : bytes) {
        const auto b = uint8_t(ch);
        *dst++ = QChar(kDigits[b >> 4]);
        *dst++ = QChar(kDigits[b & 0xF]);
    }
    return out;
}

QByteArray HexToBytes(const QString& line) {
    const qsizetype n = line.size();
    QByteArray out(n / 2, Qt::Uninitialized);
    const QChar* src = line.constData();
    for (qsizetype i = 0; i < n; ++i) {
        if (HexValue(src[i].unicode()) < 0) {
            throw CodecError(QStringLiteral("Input is not an valid %1 Format.")
                                 .arg(QStringLiteral("Hexadecimal")));
        }
    }
    for (qsizetype i = 0; i + 1 < n; i += 2) {
        out[i / 2] = char(HexValue(src[i].unicode()) << 4 | HexValue(src[i + 1].unicode()));
    }
    return out;  // an odd final digit is ignored
}

QString EncodeWithKey(const QString& text, const QString& key) {
    if (text.isEmpty()) {
        return QString();
    }
    const auto dataSize = quint32(text.size() * 2);
    QByteArray block(kHeaderSize + qsizetype(dataSize), '\0');
    auto* p = reinterpret_cast<uint8_t*>(block.data());
    std::memcpy(p, kMagic, 4);
    PutLE32(p + kPayloadSize, dataSize);
    PutLE32(p + kUncompressedSize, dataSize);
    uint8_t* payload = p + kHeaderSize;
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    for (qsizetype i = 0; i < text.size(); ++i) {
        payload[2 * i] = uint8_t(units[i]);
        payload[2 * i + 1] = uint8_t(units[i] >> 8);
    }
    const QByteArray keyBytes = KeyBytes(key);
    if (!keyBytes.isEmpty()) {
        BlockCipher::ForKey(keyBytes)->EncodeBuffer(payload, dataSize);
        p[kEncrypted] = 1;
        p[kEncryptedCopy] = 1;
    }
    return BytesToHex(block);
}

bool DecodeWithKey(const QString& line, const QString& key, QString& text) {
    text.clear();
    const QByteArray block =
        line.startsWith(QLatin1String("AACS")) ? ToAnsi(line) : HexToBytes(line);
    if (block.size() < kHeaderSize || std::memcmp(block.constData(), kMagic, 4) != 0) {
        return false;
    }
    const auto* p = reinterpret_cast<const uint8_t*>(block.constData());
    const quint32 payloadSize = GetLE32(p + kPayloadSize);
    const quint32 extraLength = GetLE32(p + kExtraLength);
    if (quint64(kHeaderSize) + extraLength + payloadSize != quint64(block.size())) {
        throw CodecError(QStringLiteral(
            "ECLDecompressAndDecryptBuffer error: Invalid length of compressed data"));
    }
    QByteArray payload = block.mid(kHeaderSize + qsizetype(extraLength), qsizetype(payloadSize));
    if (p[kEncrypted] != 0) {
        const QByteArray keyBytes = KeyBytes(key);
        if (keyBytes.isEmpty()) {
            return false;
        }
        BlockCipher::ForKey(keyBytes)->DecodeBuffer(reinterpret_cast<uint8_t*>(payload.data()),
                                                    std::size_t(payload.size()));
    }
    const quint32 expected = GetLE32(p + kUncompressedSize);
    QByteArray data;
    switch (p[kMode]) {
        case 0:
            data = payload;
            break;
        case 1:
        case 2:
        case 5:
            if (!Inflate(payload, expected, data)) {
                return false;
            }
            break;
        case 7:
        case 8:
        case 9:
            if (!Bunzip(payload, expected, data)) {
                return false;
            }
            break;
        default:  // 3, 4, 6: the AACS block compressor, not supported; above 9: unreadable
            return false;
    }
    if (p[kCrcFlag] != 0 && AacsCrc(data) != GetLE32(p + kCrc)) {
        return false;
    }
    const qsizetype units = data.size() / 2;
    text = QString(units, Qt::Uninitialized);
    QChar* dst = text.data();
    const auto* src = reinterpret_cast<const uint8_t*>(data.constData());
    for (qsizetype i = 0; i < units; ++i) {
        dst[i] = QChar(char16_t(src[2 * i] | src[2 * i + 1] << 8));
    }
    return true;
}

QString Encode64(const QString& text) {
    return EncodeWithKey(text, FieldKey());
}

bool IsLegacyVersion(const QString& version) {
    return LegacyVersions().contains(version);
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
    quint32 accumulator = 0;
    int bits = 0;
    for (QChar c : line) {
        const qsizetype pos = alphabet.indexOf(c);
        if (pos < 0) {
            break;
        }
        accumulator = accumulator << 6 | quint32(pos);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            result.append(QChar(char16_t((accumulator >> bits) & 0xFF)));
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
    if (line.isEmpty() || !DecodeWithKey(line, FieldKey(), text)) {
        return QString();
    }
    return text;
}

}  // namespace mw
