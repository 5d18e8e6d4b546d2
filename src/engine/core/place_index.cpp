#include "engine/core/place_index.h"

#include <atomic>
#include <bit>
#include <cstring>
#include <random>

namespace Engine {
namespace {

struct SipKey {
  uint64_t k0, k1;
};

SipKey RandomKey() {
  std::random_device device;
  const auto word = [&] { return (uint64_t{device()} << 32) | device(); };
  return {word(), word()};
}

// That of the running start, or of the program's own run before any. A hash that is made while a new one is drawn may
// take half of each, which is as good a key.
struct StartKey {
  std::atomic<uint64_t> k0, k1;

  StartKey() { Store(RandomKey()); }
  void Store(const SipKey& key) {
    k0.store(key.k0, std::memory_order_relaxed);
    k1.store(key.k1, std::memory_order_relaxed);
  }
};

StartKey& CurrentKey() {
  static StartKey key;
  return key;
}

void Round(uint64_t& v0, uint64_t& v1, uint64_t& v2, uint64_t& v3) {
  v0 += v1;
  v1 = std::rotl(v1, 13);
  v1 ^= v0;
  v0 = std::rotl(v0, 32);
  v2 += v3;
  v3 = std::rotl(v3, 16);
  v3 ^= v2;
  v0 += v3;
  v3 = std::rotl(v3, 21);
  v3 ^= v0;
  v2 += v1;
  v1 = std::rotl(v1, 17);
  v1 ^= v2;
  v2 = std::rotl(v2, 32);
}

// SipHash with one round for each word and three at the end: a keyed hash made for tables that strangers fill.
uint64_t SipHash13(const SipKey& key, std::string_view text) {
  uint64_t v0 = key.k0 ^ 0x736f6d6570736575ULL, v1 = key.k1 ^ 0x646f72616e646f6dULL;
  uint64_t v2 = key.k0 ^ 0x6c7967656e657261ULL, v3 = key.k1 ^ 0x7465646279746573ULL;
  const size_t whole = text.size() / 8 * 8;
  for (size_t at = 0; at < whole; at += 8) {
    uint64_t word = 0;
    std::memcpy(&word, text.data() + at, 8);  // little-endian machines only, which is all the game runs on
    v3 ^= word;
    Round(v0, v1, v2, v3);
    v0 ^= word;
  }
  uint64_t last = static_cast<uint64_t>(text.size()) << 56;
  for (size_t at = whole; at < text.size(); ++at) {
    last |= uint64_t{static_cast<unsigned char>(text[at])} << (8 * (at - whole));
  }
  v3 ^= last;
  Round(v0, v1, v2, v3);
  v0 ^= last;
  v2 ^= 0xff;
  for (int i = 0; i < 3; ++i) Round(v0, v1, v2, v3);
  return v0 ^ v1 ^ v2 ^ v3;
}

}  // namespace

KeyedTextHash::KeyedTextHash()
    : k0_(CurrentKey().k0.load(std::memory_order_relaxed)), k1_(CurrentKey().k1.load(std::memory_order_relaxed)) {}

size_t KeyedTextHash::operator()(std::string_view text) const { return SipHash13({k0_, k1_}, text); }

void KeyedTextHash::DrawKey() { CurrentKey().Store(RandomKey()); }

}  // namespace Engine
