#include "storage/BlockCipher.h"

#include <cryptopp/aes.h>
#include <cryptopp/ripemd.h>

#include <QHash>
#include <QMutex>
#include <cstring>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define MW_AES_NI 1
#define MW_TARGET_AES __attribute__((target("aes,sse4.1")))
#endif

namespace mw {

namespace {

using Block = std::array<uint8_t, 16>;

// What a key string derives to: the AES-128 round keys of K = RIPEMD-128(key
// bytes) and the starting feedback F0 = E(K, 16 x 0xFF).
struct DerivedKey {
    CryptoPP::AES::Encryption encryption;
    CryptoPP::AES::Decryption decryption;
    Block f0{};
    // Round keys for the processor's AES instructions, where it has them:
    // encryption keys in order, then the decryption keys (the inverse mix
    // applied to rounds 1 to 9, in reverse order).
    bool hardware = false;
    alignas(16) uint8_t roundKeys[2][11][16]{};

    DerivedKey() = default;
    DerivedKey(const DerivedKey&) = delete;
    DerivedKey& operator=(const DerivedKey&) = delete;
    // The Crypto++ round keys wipe themselves (secure blocks); F0 and the
    // round keys of the AES instructions are wiped here.
    ~DerivedKey() {
        Wipe(f0.data(), f0.size());
        Wipe(&roundKeys[0][0][0], sizeof roundKeys);
    }

  private:
    static void Wipe(uint8_t* data, std::size_t size) {
        volatile uint8_t* p = data;
        for (std::size_t i = 0; i < size; ++i) {
            p[i] = 0;
        }
    }
};

#ifdef MW_AES_NI

bool HaveAesInstructions() {
    static const bool have = __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse4.1");
    return have;
}

MW_TARGET_AES inline __m128i ExpandStep(__m128i key, __m128i assist) {
    assist = _mm_shuffle_epi32(assist, 0xFF);
    key = _mm_xor_si128(key, _mm_slli_si128(key, 4));
    key = _mm_xor_si128(key, _mm_slli_si128(key, 4));
    key = _mm_xor_si128(key, _mm_slli_si128(key, 4));
    return _mm_xor_si128(key, assist);
}

MW_TARGET_AES void ExpandKey(const uint8_t* key, uint8_t (*out)[11][16]) {
    __m128i k[11];
    k[0] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key));
    k[1] = ExpandStep(k[0], _mm_aeskeygenassist_si128(k[0], 0x01));
    k[2] = ExpandStep(k[1], _mm_aeskeygenassist_si128(k[1], 0x02));
    k[3] = ExpandStep(k[2], _mm_aeskeygenassist_si128(k[2], 0x04));
    k[4] = ExpandStep(k[3], _mm_aeskeygenassist_si128(k[3], 0x08));
    k[5] = ExpandStep(k[4], _mm_aeskeygenassist_si128(k[4], 0x10));
    k[6] = ExpandStep(k[5], _mm_aeskeygenassist_si128(k[5], 0x20));
    k[7] = ExpandStep(k[6], _mm_aeskeygenassist_si128(k[6], 0x40));
    k[8] = ExpandStep(k[7], _mm_aeskeygenassist_si128(k[7], 0x80));
    k[9] = ExpandStep(k[8], _mm_aeskeygenassist_si128(k[8], 0x1B));
    k[10] = ExpandStep(k[9], _mm_aeskeygenassist_si128(k[9], 0x36));
    for (int i = 0; i < 11; ++i) {
        _mm_store_si128(reinterpret_cast<__m128i*>(out[0][i]), k[i]);
    }
    _mm_store_si128(reinterpret_cast<__m128i*>(out[1][0]), k[10]);
    for (int i = 1; i < 10; ++i) {
        _mm_store_si128(reinterpret_cast<__m128i*>(out[1][i]), _mm_aesimc_si128(k[10 - i]));
    }
    _mm_store_si128(reinterpret_cast<__m128i*>(out[1][10]), k[0]);
    for (auto& rk : k) {
        rk = _mm_setzero_si128();
    }
}

struct RoundKeys {
    __m128i k[11];
};

MW_TARGET_AES inline void LoadKeys(const uint8_t (*keys)[16], RoundKeys& rk) {
    for (int i = 0; i < 11; ++i) {
        rk.k[i] = _mm_load_si128(reinterpret_cast<const __m128i*>(keys[i]));
    }
}

MW_TARGET_AES inline __m128i EncryptOne(const RoundKeys& rk, __m128i x) {
    x = _mm_xor_si128(x, rk.k[0]);
    for (int r = 1; r < 10; ++r) {
        x = _mm_aesenc_si128(x, rk.k[r]);
    }
    return _mm_aesenclast_si128(x, rk.k[10]);
}

inline __m128i LoadBlock(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void StoreBlock(uint8_t* p, __m128i x) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), x);
}

// Masks the final r < 16 bytes with the first r bytes of E(K, F).
MW_TARGET_AES void MaskTail(const RoundKeys& rk, __m128i f, uint8_t* tail, std::size_t r) {
    alignas(16) uint8_t s[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(s), EncryptOne(rk, f));
    for (std::size_t i = 0; i < r; ++i) {
        tail[i] ^= s[i];
    }
}

MW_TARGET_AES void EncodeHardware(const DerivedKey& key, Block& feedback, uint8_t* buffer,
                                  std::size_t length) {
    RoundKeys rk;
    LoadKeys(key.roundKeys[0], rk);
    __m128i f = LoadBlock(feedback.data());
    std::size_t pos = 0;
    for (; pos + 16 <= length; pos += 16) {
        const __m128i c = EncryptOne(rk, _mm_xor_si128(LoadBlock(buffer + pos), f));
        StoreBlock(buffer + pos, c);
        f = _mm_xor_si128(c, f);
    }
    StoreBlock(feedback.data(), f);
    if (pos < length) {
        MaskTail(rk, f, buffer + pos, length - pos);
    }
}

MW_TARGET_AES void DecodeHardware(const DerivedKey& key, Block& feedback, uint8_t* buffer,
                                  std::size_t length) {
    RoundKeys dk;
    LoadKeys(key.roundKeys[1], dk);
    __m128i f = LoadBlock(feedback.data());
    std::size_t pos = 0;
    // The feedback depends on the ciphertext only, so several blocks decrypt
    // side by side: P(i) = D(K, C(i)) xor F(i-1), F(i) = C(i) xor F(i-1).
    constexpr std::size_t kLanes = 8;
    for (; pos + 16 * kLanes <= length; pos += 16 * kLanes) {
        __m128i c[kLanes];
        __m128i x[kLanes];
        for (std::size_t j = 0; j < kLanes; ++j) {
            c[j] = LoadBlock(buffer + pos + 16 * j);
            x[j] = _mm_xor_si128(c[j], dk.k[0]);
        }
        for (int r = 1; r < 10; ++r) {
            for (std::size_t j = 0; j < kLanes; ++j) {
                x[j] = _mm_aesdec_si128(x[j], dk.k[r]);
            }
        }
        for (std::size_t j = 0; j < kLanes; ++j) {
            x[j] = _mm_aesdeclast_si128(x[j], dk.k[10]);
            StoreBlock(buffer + pos + 16 * j, _mm_xor_si128(x[j], f));
            f = _mm_xor_si128(c[j], f);
        }
    }
    for (; pos + 16 <= length; pos += 16) {
        const __m128i c = LoadBlock(buffer + pos);
        __m128i x = _mm_xor_si128(c, dk.k[0]);
        for (int r = 1; r < 10; ++r) {
            x = _mm_aesdec_si128(x, dk.k[r]);
        }
        x = _mm_aesdeclast_si128(x, dk.k[10]);
        StoreBlock(buffer + pos, _mm_xor_si128(x, f));
        f = _mm_xor_si128(c, f);
    }
    StoreBlock(feedback.data(), f);
    if (pos < length) {
        RoundKeys rk;
        LoadKeys(key.roundKeys[0], rk);
        MaskTail(rk, f, buffer + pos, length - pos);
    }
}

#endif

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
#ifdef MW_AES_NI
    if (HaveAesInstructions()) {
        ExpandKey(k, derived->roundKeys);
        derived->hardware = true;
    }
#endif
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
#ifdef MW_AES_NI
    if (d->key->hardware) {
        EncodeHardware(*d->key, d->f, buffer, length);
        return;
    }
#endif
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
#ifdef MW_AES_NI
    if (d->key->hardware) {
        DecodeHardware(*d->key, d->f, buffer, length);
        return;
    }
#endif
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
