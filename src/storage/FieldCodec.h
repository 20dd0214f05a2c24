#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>
#include <vector>

namespace mw {

class BlockCipher;

// The field codec: every field of every record file passes through it.
// A text becomes its UTF-16LE bytes inside an AACS block (24-byte header +
// payload), the payload is encrypted with the block cipher under the key, and
// the block is written as upper-case hexadecimal, so every text is one ASCII line.

// The fixed field key (a build setting).
QString FieldKey();

// Text -> line, with the fixed field key.
QString Encode64(const QString& text);
// Line -> text. `version` is the file's version header as found ("[v3.3]",
// "[v1.0]" for a headerless file); the eight legacy versions mean the legacy
// text form, everything else means AACS blocks in hexadecimal. A line that is
// not readable gives the empty text. Throws CodecError on a foreign character in
// a hexadecimal line or on a block whose sizes do not add up.
QString Decode64(const QString& line, const QString& version);

// The same transformation with a caller's key. An empty key stores the payload
// unencrypted.
QString EncodeWithKey(const QString& text, const QString& key);
// Returns false (and an empty text) when the line holds no readable block for
// that key. Throws CodecError as Decode64 does.
bool DecodeWithKey(const QString& line, const QString& key, QString& text);

// Encodes many fields under one key: the key is derived once, and lines are
// appended to a byte buffer as ASCII (as record files are written).
class FieldEncoder {
  public:
    explicit FieldEncoder(const QString& key);
    ~FieldEncoder();
    FieldEncoder(const FieldEncoder&) = delete;
    FieldEncoder& operator=(const FieldEncoder&) = delete;

    // Appends the line of `text` (without line end) to `out`.
    void append(QByteArray& out, const QString& text);
    QString encode(const QString& text);

  private:
    void build(const QString& text);  // the encrypted AACS block of a non-empty text

    std::unique_ptr<BlockCipher> m_cipher;  // none for the empty key
    std::vector<uint8_t> m_block;
};

// Decodes many lines under one key (the key is derived once).
class FieldDecoder {
  public:
    explicit FieldDecoder(const QString& key);
    ~FieldDecoder();
    FieldDecoder(const FieldDecoder&) = delete;
    FieldDecoder& operator=(const FieldDecoder&) = delete;

    // As DecodeWithKey.
    bool decode(const QString& line, QString& text);
    // The same for a line read as bytes (the ANSI code page). `canonical`, when
    // given, tells whether the line is exactly the one the encoder writes for
    // the decoded text under this key.
    bool decode(QByteArrayView line, QString& text, bool* canonical = nullptr);

  private:
    bool decodeBlock(QString& text);  // the block in m_block

    std::unique_ptr<BlockCipher> m_cipher;  // none for the empty key
    std::vector<uint8_t> m_block;
};

// True for the eight versions whose fields are in the legacy text form.
bool IsLegacyVersion(const QString& version);

// Reads the legacy text form; stops at the first character outside the legacy
// alphabet and never fails.
QString DecodeLegacy(const QString& line);
// The legacy alphabet (64 characters in their fixed order).
const QString& LegacyAlphabet();

// Pieces of the block form, exposed for tests and the data tool.
QByteArray KeyBytes(const QString& key);     // the key text in Windows-1252
QByteArray HexToBytes(const QString& line);  // throws CodecError
QString BytesToHex(const QByteArray& bytes);
// The CRC of the AACS format: reflected 0xEDB88320, start 0, no final inversion.
quint32 AacsCrc(const QByteArray& data);

}  // namespace mw
