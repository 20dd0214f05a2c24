/*
 * Converts between QString and Windows-1252 bytes, one UTF-16 unit per byte, so the output is
 * always as long as the input. ToAnsi maps each unit through ToAnsiChar; FromAnsi decodes as
 * Latin-1, then replaces bytes 0x80..0x9F from kHigh.
 */
#include "storage/Ansi.h"

#include <array>

namespace mw {

namespace {

// 0x80..0x9F of Windows-1252; the five unassigned bytes map to themselves.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char ToAnsiChar(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return char(c);
    }
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == c) {
            return char(0x80 + i);
        }
    }
    return '?';
}

}  // namespace

QByteArray ToAnsi(const QString& text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        out[i] = ToAnsiChar(text[i].unicode());
    }
    return out;
}

QString FromAnsi(const QByteArray& bytes) {
    // Latin-1 everywhere but 0x80..0x9F, which are rare: convert fast, then mend.
    QString out = QString::fromLatin1(bytes);
    const auto* src = reinterpret_cast<const uint8_t*>(bytes.constData());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (src[i] >= 0x80 && src[i] < 0xA0) {
            // Byte 0x80 reads kHigh[0].
            out[i] = QChar(kHigh[src[i] - 0x80]);
        }
    }
    return out;
}

}  // namespace mw
