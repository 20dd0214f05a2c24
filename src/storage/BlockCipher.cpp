#include "storage/BlockCipher.h"

#include <cryptopp/aes.h>
#include <cryptopp/ripemd.h>

#include <QHash>
#include <QMutex>
#include <cstring>
#include <vector>

namespace mw {

namespace {

using Block = std::array<uint8_t, 16>;

// What a key string derives to: the AES-128 round keys of K = RIPEMD-128(key
// bytes) and the starting feedback F0 = E(K, 16 x 0xFF).
struct DerivedKey {
    CryptoPP::AES::Encryption encryption;
    CryptoPP::AES::Decryption decryption;
    Block f0{};

    DerivedKey() = default;
    DerivedKey(const DerivedKey&) = delete;
    DerivedKey& operator=(const DerivedKey&) = delete;
    // The round keys wipe themselves (Crypto++ secure blocks); F0 is wiped here.
    ~DerivedKey() {
        volatile uint8_t* p = f0.data();
        for (std::size_t i = 0; i < f0.size(); ++i) {
            p[i] = 0;
        }
    }
};

std::shared_ptr<const DerivedKey> Derive(const QByteArray& keyBytes) {
    auto derived = std::make_shared<DerivedKey>();
    uint8_t k[CryptoPP::RIPEMD128::DIGESTSIZE];
    CryptoPP::RIPEMD128 hash;
    hash.CalculateDigest(k, reinterpret_cast<const uint8_t*>(keyBytes.constData()),
                         std::size_t(keyBytes.size()));
    derived->encryption.SetKey(k, sizeof k);
    derived->decryption.SetKey(k, sizeof k);
    Block ones;
    ones.fill(0xFF);
    derived->encryption.ProcessBlock(ones.data(), derived->f0.data());
    std::memset(k, 0, sizeof k);
    return derived;
}

// Derived keys by key bytes. Few keys are ever used (the field key and a master
// password), so the cache stays small; it is bounded all the same.
class KeyCache {
  public:
    std::shared_ptr<const DerivedKey> get(const QByteArray& keyBytes) {
        QMutexLocker lock(&m_mutex);
        auto it = m_keys.constFind(keyBytes);
        if (it != m_keys.constEnd()) {
            return *it;
        }
        if (m_keys.size() >= kMaxKeys) {
            WipeKeys();
        }
        auto derived = Derive(keyBytes);
        // A deep copy of its own, so that wiping it touches no caller's bytes.
        m_keys.insert(QByteArray(keyBytes.constData(), keyBytes.size()), derived);
        return derived;
    }

    // Forgets every derived key; the key bytes (a master password among them)
    // are overwritten before they are released.
    void clear() {
        QMutexLocker lock(&m_mutex);
        WipeKeys();
    }

  private:
    void WipeKeys() {
        for (auto it = m_keys.keyBegin(); it != m_keys.keyEnd(); ++it) {
            // The cache holds the only reference to its key copies (see get).
            volatile char* p = const_cast<char*>(it->constData());
            for (qsizetype i = 0; i < it->size(); ++i) {
                p[i] = 0;
            }
        }
        m_keys.clear();
    }

    static constexpr qsizetype kMaxKeys = 8;
    QMutex m_mutex;
    QHash<QByteArray, std::shared_ptr<const DerivedKey>> m_keys;
};

KeyCache& Cache() {
    static KeyCache cache;
    return cache;
}

inline void XorInto(uint8_t* dst, const uint8_t* a, const uint8_t* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        dst[i] = a[i] ^ b[i];
    }
}

// dst = a xor b for one whole block, a word at a time.
inline void XorBlock(uint8_t* dst, const uint8_t* a, const uint8_t* b) {
    uint64_t x[2];
    uint64_t y[2];
    std::memcpy(x, a, 16);
    std::memcpy(y, b, 16);
    x[0] ^= y[0];
    x[1] ^= y[1];
    std::memcpy(dst, x, 16);
}

}  // namespace

struct BlockCipher::Impl {
    std::shared_ptr<const DerivedKey> key;
    Block f{};
};

BlockCipher::BlockCipher() : d(std::make_unique<Impl>()) {}
BlockCipher::~BlockCipher() = default;

void BlockCipher::InitKey(const QByteArray& keyBytes) {
    d->key = Derive(keyBytes);
    d->f = d->key->f0;
}

std::unique_ptr<BlockCipher> BlockCipher::ForKey(const QByteArray& keyBytes) {
    auto cipher = std::make_unique<BlockCipher>();
    cipher->d->key = Cache().get(keyBytes);
    cipher->d->f = cipher->d->key->f0;
    return cipher;
}

void BlockCipher::Restart() {
    d->f = d->key->f0;
}

void BlockCipher::ClearKeyCache() {
    Cache().clear();
}

void BlockCipher::EncodeBuffer(uint8_t* buffer, std::size_t length) {
    const auto& enc = d->key->encryption;
    Block& f = d->f;
    std::size_t pos = 0;
    Block in;
    for (; pos + 16 <= length; pos += 16) {
        uint8_t* p = buffer + pos;
        XorBlock(in.data(), p, f.data());
        enc.ProcessBlock(in.data(), p);   // C = E(K, P xor F)
        XorBlock(f.data(), p, f.data());  // F = C xor F
    }
    if (pos < length) {
        Block s;
        enc.ProcessBlock(f.data(), s.data());
        XorInto(buffer + pos, buffer + pos, s.data(), length - pos);
    }
}

void BlockCipher::DecodeBuffer(uint8_t* buffer, std::size_t length) {
    const auto& enc = d->key->encryption;
    const auto& dec = d->key->decryption;
    Block& f = d->f;
    const std::size_t full = length / 16 * 16;
    if (full > 0) {
        // Every feedback value depends on the ciphertext only (F(i) = C(i) xor
        // F(i-1)), so all of them are known up front and the blocks decrypt in
        // one bulk call: P(i) = D(K, C(i)) xor F(i-1).
        std::vector<uint8_t> feedback(full);
        for (std::size_t pos = 0; pos < full; pos += 16) {
            std::memcpy(feedback.data() + pos, f.data(), 16);
            XorBlock(f.data(), buffer + pos, f.data());
        }
        dec.AdvancedProcessBlocks(buffer, feedback.data(), buffer, full, 0);
    }
    if (full < length) {
        Block s;
        enc.ProcessBlock(f.data(), s.data());
        XorInto(buffer + full, buffer + full, s.data(), length - full);
    }
}

}  // namespace mw
