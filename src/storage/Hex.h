#pragma once

#include <cstddef>
#include <cstdint>

namespace mw {

// Upper-case hexadecimal, two digits per byte, high nibble first. The vector
// forms run where the processor has SSSE3; the output is the same either way.

// Writes 2 * n characters.
void HexEncode(const uint8_t* src, std::size_t n, char* dst);
void HexEncode(const uint8_t* src, std::size_t n, char16_t* dst);

// Reads `chars` digits of either case into chars / 2 bytes; an odd final digit
// is checked but ignored. Returns false when any character is not a digit
// (`dst` is then partly written). `lowerCase`, when given, tells whether any
// digit was a lower-case letter.
bool HexDecode(const char* src, std::size_t chars, uint8_t* dst, bool* lowerCase = nullptr);
bool HexDecode(const char16_t* src, std::size_t chars, uint8_t* dst, bool* lowerCase = nullptr);

}  // namespace mw
