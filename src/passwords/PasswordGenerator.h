#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace mw {

// Where the generator takes its random numbers from.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // 32 uniformly distributed random bits.
    virtual std::uint32_t next32() = 0;
};

// The operating system's cryptographic random source (getrandom on Linux,
// /dev/urandom otherwise). Throws MessageError when it cannot be read.
// The bytes are fetched in small batches and wiped when the source goes.
class OsRandomSource : public RandomSource {
  public:
    OsRandomSource() = default;
    ~OsRandomSource() override;
    OsRandomSource(const OsRandomSource&) = delete;
    OsRandomSource& operator=(const OsRandomSource&) = delete;
    std::uint32_t next32() override;

  private:
    void refill();
    std::array<std::uint32_t, 64> m_batch{};
    std::size_t m_next = 64;
};

// The password generator's settings and rule.
struct PasswordGenerator {
    static QString defaultChars() {
        return QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    }
    static constexpr int kDefaultLength = 16;
    static constexpr int kMinLength = 5;
    static constexpr int kMaxLength = 256;
    // More than this many allowed characters are needed to generate.
    static constexpr int kMinChars = 4;

    // True when the allowed characters suffice (more than four).
    static bool charsUsable(const QString& chars) { return chars.size() > kMinChars; }

    // A uniform number in [0, n) by rejection sampling: draws that fall into the
    // incomplete last stretch of the 32-bit range are drawn again, so every
    // value is exactly equally likely.
    static std::uint32_t uniform(RandomSource& random, std::uint32_t n);

    // A password of `length` characters (clamped to 5..256), each drawn
    // independently and uniformly from the positions of `chars` (a character
    // listed twice is twice as likely). `chars` must be usable.
    static QString generate(const QString& chars, int length, RandomSource& random);
};

}  // namespace mw
