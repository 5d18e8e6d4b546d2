// Finds an entry of a list that its owner keeps, by a hash of its key. The index holds only the places of the entries,
// not copies of their keys, so that it costs one small table however long the keys are, and copies as one block.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// A hash of text under a key drawn afresh at each start, so that names picked to share a hash, which would make every
// search in a table go through all of them, cannot be picked in advance. Each hash keeps the key of the start in which
// it was made, so that an index made before a start still finds its keys after it.
struct KeyedTextHash {
  KeyedTextHash();
  size_t operator()(std::string_view text) const;

  static void DrawKey();  // for Application: from the system's source of randomness, never from the launch seed

 private:
  uint64_t k0_, k1_;
};

template <class Key>
using PlaceHash =
    std::conditional_t<std::is_convertible_v<const Key&, std::string_view>, KeyedTextHash, std::hash<Key>>;

template <class Key, class Hash = PlaceHash<Key>>
class PlaceIndex {
 public:
  static constexpr size_t kNone = std::numeric_limits<size_t>::max();

  // The place of the entry whose key equals `key`, or kNone. `keyAt` gives the key of the entry at a place.
  template <class KeyAt>
  size_t Find(const Key& key, const KeyAt& keyAt) const {
    if (slots_.empty()) return kNone;
    const Slot& slot = slots_[SlotOf(HashOf(key), key, keyAt)];
    return slot.place == kEmpty ? kNone : slot.place;
  }

  // Where a key that the index does not hold goes. It holds until the index next changes.
  class Vacancy {
    friend PlaceIndex;
    size_t slot = 0;
    uint32_t hash = 0;
  };

  // The place of the entry whose key equals `key`; or kNone and where to Add it, for which there is room already, so
  // that the owner can add its entry first and leave the index as it was when that fails.
  template <class KeyAt>
  std::pair<size_t, Vacancy> Seek(const Key& key, const KeyAt& keyAt) {
    if (2 * (count_ + 1) > slots_.size()) Grow();
    Vacancy vacancy;
    vacancy.hash = HashOf(key);
    vacancy.slot = SlotOf(vacancy.hash, key, keyAt);
    return {slots_[vacancy.slot].place == kEmpty ? kNone : slots_[vacancy.slot].place, vacancy};
  }
  // Notes `place` as that of the key that was sought. Throws length_error, and changes nothing, for too great a place.
  void Add(const Vacancy& vacancy, size_t place) {
    if (place >= kEmpty) throw std::length_error("too many entries to index");
    slots_[vacancy.slot] = {vacancy.hash, static_cast<uint32_t>(place)};
    ++count_;
  }

  // As Find, but when there is no such entry, notes `place` as that of `key` and gives kNone.
  template <class KeyAt>
  size_t FindOrAdd(const Key& key, size_t place, const KeyAt& keyAt) {
    const auto [found, vacancy] = Seek(key, keyAt);
    if (found == kNone) Add(vacancy, place);
    return found;
  }

  size_t size() const { return count_; }
  void Reserve(size_t count) {  // room for that many keys in all, without growing again
    size_t size = std::max<size_t>(16, slots_.size());
    while (2 * count > size) size *= 2;
    if (size > slots_.size()) Rehash(size);
  }

 private:
  static constexpr uint32_t kEmpty = std::numeric_limits<uint32_t>::max();

  // Half the size of a pair of words, so that twice as many share a cache line. The slot that a key starts from is
  // given by the low bits of its hash, which are all that is kept, so the table can grow without the keys.
  struct Slot {
    uint32_t hash = 0;
    uint32_t place = kEmpty;
  };

  size_t Mask() const { return slots_.size() - 1; }

  uint32_t HashOf(const Key& key) const { return static_cast<uint32_t>(hash_(key)); }

  // The slot that holds the key, or the empty one where it would go. There is always an empty one.
  template <class KeyAt>
  size_t SlotOf(uint32_t hash, const Key& key, const KeyAt& keyAt) const {
    for (size_t i = hash & Mask();; i = (i + 1) & Mask()) {
      const Slot& slot = slots_[i];
      if (slot.place == kEmpty || (slot.hash == hash && keyAt(slot.place) == key)) return i;
    }
  }

  void Grow() { Rehash(std::max<size_t>(16, 2 * slots_.size())); }

  void Rehash(size_t size) {
    std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(size));
    for (const Slot& slot : old) {
      if (slot.place == kEmpty) continue;
      size_t i = slot.hash & Mask();
      while (slots_[i].place != kEmpty) i = (i + 1) & Mask();
      slots_[i] = slot;
    }
  }

  std::vector<Slot> slots_;  // a power of two of them, at most half in use
  size_t count_ = 0;
  [[no_unique_address]] Hash hash_;
};

}  // namespace Engine
