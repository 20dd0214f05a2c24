/*
 * Supplies random numbers from the operating system and turns them into passwords. OsRandomSource
 * hands out 32-bit values from a batch of 64, refills the batch when it is used up and zeroes each
 * value as it leaves. The generator draws one uniform index into the allowed characters for each
 * position of the password, using rejection sampling.
 */
#include "passwords/PasswordGenerator.h"

#include <QFile>
#include <cerrno>

#include "storage/MessageError.h"

#if defined(__linux__)
#include <sys/random.h>
#endif

namespace mw {

OsRandomSource::~OsRandomSource() {
    // The stores go through a volatile pointer, so the compiler cannot drop the wipe of values
    // still left in the batch.
    volatile std::uint32_t* p = m_batch.data();
    for (std::size_t i = 0; i < m_batch.size(); ++i) {
        p[i] = 0;
    }
}

void OsRandomSource::refill() {
    auto* p = reinterpret_cast<char*>(m_batch.data());
    const std::size_t size = sizeof m_batch;
#if defined(__linux__)
    std::size_t got = 0;
    // getrandom may return fewer bytes than requested, so the loop calls it until the whole batch
    // is filled. An interrupted call (EINTR) is retried.
    while (got < size) {
        const ssize_t n = getrandom(p + got, size - got, 0);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw MessageError(
                QStringLiteral("Der Zufallsgenerator des Systems ist nicht verfügbar."));
        }
        got += std::size_t(n);
    }
#else
    QFile f(QStringLiteral("/dev/urandom"));
    if (!f.open(QIODevice::ReadOnly) || f.read(p, qint64(size)) != qint64(size)) {
        throw MessageError(QStringLiteral("Der Zufallsgenerator des Systems ist nicht verfügbar."));
    }
#endif
    // m_next starts at 64, the batch size, so the first next32 call triggers this refill.
    m_next = 0;
}

std::uint32_t OsRandomSource::next32() {
    if (m_next >= m_batch.size()) {
        refill();
    }
    const std::uint32_t value = m_batch[m_next];
    // The value handed out is zeroed in the batch, so it is not left in memory until the next
    // refill.
    m_batch[m_next++] = 0;
    return value;
}

std::uint32_t PasswordGenerator::uniform(RandomSource& random, std::uint32_t n) {
    // 2^32 mod n values at the top of the range would make the low results
    // more likely; they are rejected.
    const std::uint32_t rejectBelow = std::uint32_t(-n) % n;  // = 2^32 mod n
    for (;;) {
        const std::uint32_t x = random.next32();
        if (x >= rejectBelow) {
            return x % n;
        }
    }
}

QString PasswordGenerator::generate(const QString& chars, int length, RandomSource& random) {
    // An empty character set returns an empty text; otherwise n would be 0 and uniform would
    // divide by zero.
    if (chars.isEmpty()) {
        return QString();
    }
    // Example: a length of 3 becomes 5, and 1000 becomes 256.
    length = qBound(kMinLength, length, kMaxLength);
    QString out;
    out.reserve(length);
    const auto n = std::uint32_t(chars.size());
    while (out.size() < length) {
        out.append(chars.at(qsizetype(uniform(random, n))));
    }
    return out;
}

}  // namespace mw
