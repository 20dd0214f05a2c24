#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>
#include <memory>

namespace mw {

// The block cipher of the field codec: AES-128 under K = RIPEMD-128(key bytes),
// feedback F starting at F0 = E(K, 16 x 0xFF). Full blocks: C = E(K, P xor F),
// F = C xor F. A final partial block of r bytes is masked with the first r
// bytes of E(K, F). The output always has the input's length.
class BlockCipher {
  public:
    BlockCipher();
    ~BlockCipher();
    BlockCipher(const BlockCipher&) = delete;
    BlockCipher& operator=(const BlockCipher&) = delete;

    // Sets up K and F = F0 from the key bytes (never empty).
    void InitKey(const QByteArray& keyBytes);
    void EncodeBuffer(uint8_t* buffer, std::size_t length);
    void DecodeBuffer(uint8_t* buffer, std::size_t length);

    // A cipher state for the key, set up from a per-key cache of the derived
    // key and starting feedback (identical output to a fresh InitKey).
    static std::unique_ptr<BlockCipher> ForKey(const QByteArray& keyBytes);
    // Starts the next buffer from F0 again (same key, fresh state).
    void Restart();

    // Forgets every derived key (called when the password safe logs out).
    static void ClearKeyCache();

  private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace mw
