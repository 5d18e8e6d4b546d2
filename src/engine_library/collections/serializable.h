// Containers that can be described fields, and the index that a tool edits a dictionary's stored pairs through.
#pragma once

#include <any>
#include <map>
#include <set>
#include <vector>

#include "engine/engine.h"

namespace BrondelEngine {

template <class TKey, class TValue>
struct SerializedKeyValuePair {
  TKey Key{};
  TValue Value{};

  bool operator==(const SerializedKeyValuePair&) const = default;
  void Describe(Fields& f) {
    f("Key", Key);
    f("Value", Value);
  }
};

// In files a list of {"Key": ..., "Value": ...}, so that a key need not be text. Of equal keys the first holds.
template <class TKey, class TValue>
class SerializableDictionary : public std::map<TKey, TValue> {
 public:
  // Kept apart from the map: the lookup table below edits these pairs, and the map does not
  // follow.
  std::vector<SerializedKeyValuePair<TKey, TValue>> _serializedList;

  void Read(const Data& data) {
    // The pairs are read before the map is cleared, so an exception here leaves the old entries in
    // the map.
    ReadInto(_serializedList, data);
    this->clear();
    // emplace ignores a key that is there already: the pairs (1, a), (1, b) leave 1 with a. The
    // moved-from pairs are then dropped.
    for (auto& [key, value] : _serializedList) this->emplace(std::move(key), std::move(value));
    _serializedList.clear();
  }
};

template <class T>
struct SerializableList {
  std::vector<T> list;

  SerializableList() = default;
  // Not explicit, so a plain vector converts to this type, and the operator below gives the same
  // vector back by reference.
  SerializableList(std::vector<T> items) : list(std::move(items)) {}
  std::vector<T>& ToList() { return list; }
  operator std::vector<T>&() { return list; }
  void Describe(Fields& f) { f("list", list); }
};

// Keys travel as std::any, so a tool can work on a table without knowing its key type. The any
// must hold exactly that type, as no conversion takes place.
class IKeyable {
 public:
  virtual ~IKeyable() = default;
  virtual void RecalculateOccurences() = 0;
  virtual const std::vector<int>& GetOccurences(const std::any& key) const = 0;  // as last recalculated
  virtual std::vector<std::any> Keys() const = 0;
  virtual void AddKey(const std::any& key) = 0;
  virtual void RemoveKey(const std::any& key) = 0;
  virtual void RemoveAt(int index) = 0;
  virtual std::any GetKeyAt(int index) const = 0;  // the whole pair
  virtual void RemoveDuplicates() = 0;
};

// The dictionary must outlive it.
template <class TKey, class TValue>
class DictionaryLookupTable : public IKeyable {
 public:
  struct SerializedCollectionsUtility {
    // Only a handle whose object is gone is invalid.
    static bool IsValidKey(const TKey& key) {
      if constexpr (std::is_base_of_v<RefBase, TKey>) return !key.Expired();
      return true;
    }
  };
  // GetOccurences returns a reference, so it needs an empty list that outlives the call.
  static inline const std::vector<int> EmptyList;

  explicit DictionaryLookupTable(SerializableDictionary<TKey, TValue>& dictionary) : _dictionary(dictionary) {}

  // Maps each valid key to its positions among the pairs: keys a, b, a give a the list 0, 2 and b
  // the list 1. Adding or removing pairs does not update this, so call it again after an edit and
  // before GetOccurences.
  void RecalculateOccurences() override {
    _occurences.clear();
    for (int i = 0; i < std::ssize(Pairs()); ++i) {
      if (SerializedCollectionsUtility::IsValidKey(Pairs()[i].Key)) _occurences[Pairs()[i].Key].push_back(i);
    }
  }
  const std::vector<int>& GetOccurences(const std::any& key) const override {
    // The pointer form of any_cast gives null for another type instead of throwing, and the key
    // then counts as not found.
    const TKey* typed = std::any_cast<TKey>(&key);
    const auto found = typed ? _occurences.find(*typed) : _occurences.end();
    return found == _occurences.end() ? EmptyList : found->second;
  }
  std::vector<std::any> Keys() const override {
    std::vector<std::any> keys;
    // These come from the map, not from the pairs, so they are sorted, without duplicates, and
    // blind to edits of the pairs.
    for (const auto& entry : _dictionary) keys.emplace_back(entry.first);
    return keys;
  }
  // The value is a default one, and a key that exists already is added again. A key of another
  // type throws std::bad_any_cast.
  void AddKey(const std::any& key) override { Pairs().push_back({std::any_cast<TKey>(key)}); }
  void RemoveKey(const std::any& key) override {
    const TKey* typed = std::any_cast<TKey>(&key);
    std::erase_if(Pairs(), [typed](const auto& pair) { return typed && pair.Key == *typed; });
  }
  void RemoveAt(int index) override {
    if (index < 0 || index >= std::ssize(Pairs())) throw std::out_of_range("index");
    Pairs().erase(Pairs().begin() + index);
  }
  std::any GetKeyAt(int index) const override { return Pairs().at(static_cast<size_t>(index)); }
  void RemoveDuplicates() override {
    std::set<TKey> seen;
    std::erase_if(Pairs(), [&seen](const auto& pair) {
      // Validity is tested first, so an invalid key never enters the set. Of equal keys the first
      // pair stays, which is also the one that Read would keep.
      return !SerializedCollectionsUtility::IsValidKey(pair.Key) || !seen.insert(pair.Key).second;
    });
  }

 private:
  auto& Pairs() const { return _dictionary._serializedList; }

  SerializableDictionary<TKey, TValue>& _dictionary;
  std::map<TKey, std::vector<int>> _occurences;
};

}  // namespace BrondelEngine
