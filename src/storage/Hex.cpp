/*
 * Converts between bytes and hexadecimal digits for 8-bit and 16-bit character buffers. On x86,
 * each public function first lets an SSSE3 routine, chosen at run time, handle whole 8- or 16-byte
 * chunks and report how far it got. The scalar loop then finishes the rest from that point.
 * Encoding writes upper-case digits only. Decoding accepts both cases, reports whether any
 * lower-case letter appeared, and returns false on any foreign character, though it still writes
 * bytes. Callers size the output: two characters per byte when encoding, half the characters,
 * rounded down, when decoding.
 */
#include "storage/Hex.h"

#include <array>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define MW_HEX_VECTOR 1
// Lets single functions use SSSE3 instructions while the rest of the build targets the base
// instruction set; they run only after HaveSsse3 agrees.
#define MW_TARGET_SSSE3 __attribute__((target("ssse3")))
#endif

namespace mw {

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

// Digit values by character; 0xFF marks a character outside the alphabet.
const std::array<uint8_t, 256>& Values() {
    static const std::array<uint8_t, 256> table = [] {
        std::array<uint8_t, 256> t{};
        t.fill(0xFF);
        for (int c = '0'; c <= '9'; ++c)
            t[std::size_t(c)] = uint8_t(c - '0');
        for (int c = 'A'; c <= 'F'; ++c)
            t[std::size_t(c)] = uint8_t(c - 'A' + 10);
        for (int c = 'a'; c <= 'f'; ++c)
            t[std::size_t(c)] = uint8_t(c - 'a' + 10);
        return t;
    }();
    return table;
}

template <typename Char>
void EncodeScalar(const uint8_t* src, std::size_t n, Char* dst) {
    for (std::size_t i = 0; i < n; ++i) {
        dst[2 * i] = Char(kDigits[src[i] >> 4]);
        dst[2 * i + 1] = Char(kDigits[src[i] & 0xF]);
    }
}

// Decodes from `begin` on; returns false on a foreign character.
template <typename Char>
bool DecodeScalar(const Char* src, std::size_t chars, std::size_t begin, uint8_t* dst,
                  bool& lower) {
    const auto& values = Values();
    // bad gathers the 0x80 bit of each looked-up value, so a foreign character is caught without a
    // branch. Its value is masked to four bits, and the byte written for it has no meaning.
    uint8_t bad = 0;
    auto value = [&](Char c) {
        const auto u = std::size_t(c);
        // Characters above 255 cannot be digits and count as foreign.
        const uint8_t v = u < 256 ? values[u] : 0xFF;
        bad |= v & 0x80;
        lower |= u >= 'a' && u <= 'f';
        return uint8_t(v & 0x0F);
    };
    std::size_t i = begin;
    // begin is 0 or a multiple of 16, because that is where the vector part stops, so i / 2 is the
    // matching output byte.
    for (; i + 1 < chars; i += 2) {
        const uint8_t high = value(src[i]);
        dst[i / 2] = uint8_t(high << 4 | value(src[i + 1]));
    }
    if (i < chars) {
        value(src[i]);  // an odd final digit is ignored, but must be a digit
    }
    return bad == 0;
}

#ifdef MW_HEX_VECTOR

bool HaveSsse3() {
    // Asked once, and the answer is kept for the life of the process.
    static const bool have = __builtin_cpu_supports("ssse3");
    return have;
}

// 16 bytes -> 32 ASCII digits in two registers.
MW_TARGET_SSSE3 inline void EncodeVector(__m128i bytes, __m128i& first, __m128i& second) {
    const __m128i lut = _mm_setr_epi8('0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B',
                                      'C', 'D', 'E', 'F');
    const __m128i mask = _mm_set1_epi8(0x0F);
    // The 16-bit shift pulls bits from the neighbouring byte into each lane. The mask keeps only
    // each byte's high nibble, which the shuffle turns into its digit.
    const __m128i high = _mm_shuffle_epi8(lut, _mm_and_si128(_mm_srli_epi16(bytes, 4), mask));
    const __m128i low = _mm_shuffle_epi8(lut, _mm_and_si128(bytes, mask));
    // Interleaving the high and low digits puts each byte's pair in order: first covers bytes 0 to
    // 7, second bytes 8 to 15.
    first = _mm_unpacklo_epi8(high, low);
    second = _mm_unpackhi_epi8(high, low);
}

MW_TARGET_SSSE3 std::size_t EncodeAscii(const uint8_t* src, std::size_t n, char* dst) {
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        __m128i a;
        __m128i b;
        EncodeVector(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), a, b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * i), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * i + 16), b);
    }
    // After the 16-byte loop, one 8-byte step stores only the first register (16 digits). Example:
    // 27 bytes give 16 + 8 done here and 3 left for the scalar loop.
    if (i + 8 <= n) {
        __m128i a;
        __m128i b;
        EncodeVector(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + i)), a, b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * i), a);
        i += 8;
    }
    return i;
}

MW_TARGET_SSSE3 std::size_t EncodeWide(const uint8_t* src, std::size_t n, char16_t* dst) {
    const __m128i zero = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        __m128i a;
        __m128i b;
        EncodeVector(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), a, b);
        auto* out = reinterpret_cast<__m128i*>(dst + 2 * i);
        // Interleaving with zero widens each ASCII digit to a 16-bit character, so 16 bytes take
        // four stores of eight characters.
        _mm_storeu_si128(out, _mm_unpacklo_epi8(a, zero));
        _mm_storeu_si128(out + 1, _mm_unpackhi_epi8(a, zero));
        _mm_storeu_si128(out + 2, _mm_unpacklo_epi8(b, zero));
        _mm_storeu_si128(out + 3, _mm_unpackhi_epi8(b, zero));
    }
    if (i + 8 <= n) {
        __m128i a;
        __m128i b;
        EncodeVector(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + i)), a, b);
        auto* out = reinterpret_cast<__m128i*>(dst + 2 * i);
        _mm_storeu_si128(out, _mm_unpacklo_epi8(a, zero));
        _mm_storeu_si128(out + 1, _mm_unpackhi_epi8(a, zero));
        i += 8;
    }
    return i;
}

// 16 ASCII digits -> 8 bytes in the low half; `bad` collects foreign
// characters, `lower` lower-case letters (one bit per character).
MW_TARGET_SSSE3 inline __m128i DecodeVector(__m128i chars, int& bad, int& lower) {
    // digit and letter wrap below their base, so the unsigned min equals the value only in range:
    // 0 to 9 for digits, 0 to 5 for letters.
    const __m128i digit = _mm_sub_epi8(chars, _mm_set1_epi8('0'));
    const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit);
    // Setting bit 0x20 folds "A" to "F" onto "a" to "f". A character equal to its folded form was
    // already lower case; digits pass this test too, hence the and with isLetter.
    const __m128i folded = _mm_or_si128(chars, _mm_set1_epi8(0x20));
    const __m128i letter = _mm_sub_epi8(folded, _mm_set1_epi8('a'));
    const __m128i isLetter = _mm_cmpeq_epi8(_mm_min_epu8(letter, _mm_set1_epi8(5)), letter);
    const __m128i isLower = _mm_cmpeq_epi8(chars, folded);
    bad |= ~_mm_movemask_epi8(_mm_or_si128(isDigit, isLetter)) & 0xFFFF;
    lower |= _mm_movemask_epi8(_mm_and_si128(isLetter, isLower));
    const __m128i value =
        _mm_or_si128(_mm_and_si128(isDigit, digit),
                     _mm_and_si128(isLetter, _mm_add_epi8(letter, _mm_set1_epi8(10))));
    // high * 16 + low for each pair, then the 16-bit results packed to bytes
    const __m128i pairs = _mm_maddubs_epi16(value, _mm_set1_epi16(0x0110));
    return _mm_packus_epi16(pairs, pairs);
}

MW_TARGET_SSSE3 std::size_t DecodeAscii(const char* src, std::size_t chars, uint8_t* dst, bool& ok,
                                        bool& lower) {
    int bad = 0;
    int low = 0;
    std::size_t i = 0;
    for (; i + 32 <= chars; i += 32) {
        const __m128i a =
            DecodeVector(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), bad, low);
        const __m128i b =
            DecodeVector(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 16)), bad, low);
        // The low halves of a and b hold eight bytes each, together the 16 bytes of 32 characters.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i / 2), _mm_unpacklo_epi64(a, b));
    }
    // A remaining 16-character chunk gives eight bytes; fewer than 16 characters are left to the
    // scalar loop.
    if (i + 16 <= chars) {
        const __m128i a =
            DecodeVector(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), bad, low);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i / 2), a);
        i += 16;
    }
    ok = bad == 0;
    lower = low != 0;
    return i;
}

MW_TARGET_SSSE3 std::size_t DecodeWide(const char16_t* src, std::size_t chars, uint8_t* dst,
                                       bool& ok, bool& lower) {
    int bad = 0;
    int low = 0;
    std::size_t i = 0;
    const auto narrow = [](const char16_t* p) {
        // Characters above 0xFF become 0x00 or 0xFF, neither of them a digit.
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
        return _mm_packus_epi16(x, y);
    };
    for (; i + 32 <= chars; i += 32) {
        const __m128i a = DecodeVector(narrow(src + i), bad, low);
        const __m128i b = DecodeVector(narrow(src + i + 16), bad, low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i / 2), _mm_unpacklo_epi64(a, b));
    }
    if (i + 16 <= chars) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i / 2),
                         DecodeVector(narrow(src + i), bad, low));
        i += 16;
    }
    ok = bad == 0;
    lower = low != 0;
    return i;
}

#endif

}  // namespace

void HexEncode(const uint8_t* src, std::size_t n, char* dst) {
    std::size_t done = 0;
#ifdef MW_HEX_VECTOR
    if (HaveSsse3())
        done = EncodeAscii(src, n, dst);
#endif
    // The scalar loop finishes from where the vector part stopped, or does everything without
    // SSSE3.
    EncodeScalar(src + done, n - done, dst + 2 * done);
}

void HexEncode(const uint8_t* src, std::size_t n, char16_t* dst) {
    std::size_t done = 0;
#ifdef MW_HEX_VECTOR
    if (HaveSsse3())
        done = EncodeWide(src, n, dst);
#endif
    EncodeScalar(src + done, n - done, dst + 2 * done);
}

bool HexDecode(const char* src, std::size_t chars, uint8_t* dst, bool* lowerCase) {
    bool ok = true;
    bool lower = false;
    std::size_t done = 0;
#ifdef MW_HEX_VECTOR
    if (HaveSsse3())
        done = DecodeAscii(src, chars, dst, ok, lower);
#endif
    // The scalar pass resumes at the same character and adds its own foreign and lower-case
    // findings; ok needs both passes clean.
    ok = DecodeScalar(src, chars, done, dst, lower) && ok;
    // lowerCase is optional; a null pointer skips the report.
    if (lowerCase)
        *lowerCase = lower;
    return ok;
}

bool HexDecode(const char16_t* src, std::size_t chars, uint8_t* dst, bool* lowerCase) {
    bool ok = true;
    bool lower = false;
    std::size_t done = 0;
#ifdef MW_HEX_VECTOR
    if (HaveSsse3())
        done = DecodeWide(src, chars, dst, ok, lower);
#endif
    ok = DecodeScalar(src, chars, done, dst, lower) && ok;
    if (lowerCase)
        *lowerCase = lower;
    return ok;
}

}  // namespace mw
