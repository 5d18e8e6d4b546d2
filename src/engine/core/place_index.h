// Finds an entry of a list that its owner keeps, by a hash of its key. The index holds only the places of the entries,
// not copies of their keys, so that it costs one small table however long the keys are, and copies as one block.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace Engine {

template <class Key, class Hash = std::hash<Key>>
class PlaceIndex {
 public:
  static constexpr size_t kNone = std::numeric_limits<size_t>::max();

  // The place of the entry whose key equals `key`, or kNone. `keyAt` gives the key of the entry at a place.
  template <class KeyAt>
  size_t Find(const Key& key, const KeyAt& keyAt) const {
    if (slots_.empty()) return kNone;
    const size_t hash = Hash()(key);
    for (size_t i = hash & Mask();; i = (i + 1) & Mask()) {
      const Slot& slot = slots_[i];
      if (slot.place == kNone) return kNone;
      if (slot.hash == hash && keyAt(slot.place) == key) return slot.place;
    }
  }

  // As Find, but when there is no such entry, notes `place` as that of `key` and gives kNone.
  template <class KeyAt>
  size_t FindOrAdd(const Key& key, size_t place, const KeyAt& keyAt) {
    if (2 * (count_ + 1) > slots_.size()) Grow();
    const size_t hash = Hash()(key);
    for (size_t i = hash & Mask();; i = (i + 1) & Mask()) {
      Slot& slot = slots_[i];
      if (slot.place == kNone) {
        slot = {hash, place};
        ++count_;
        return kNone;
      }
      if (slot.hash == hash && keyAt(slot.place) == key) return slot.place;
    }
  }

  size_t size() const { return count_; }

 private:
  struct Slot {
    size_t hash = 0;
    size_t place = kNone;
  };

  size_t Mask() const { return slots_.size() - 1; }

  void Grow() {
    std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(std::max<size_t>(16, 2 * slots_.size())));
    for (const Slot& slot : old) {
      if (slot.place == kNone) continue;
      size_t i = slot.hash & Mask();
      while (slots_[i].place != kNone) i = (i + 1) & Mask();
      slots_[i] = slot;
    }
  }

  std::vector<Slot> slots_;  // a power of two of them, at most half in use
  size_t count_ = 0;
};

}  // namespace Engine
