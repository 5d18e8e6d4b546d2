// Everyday operations on lists, sets, queues, arrays and sequences. Main thread only.
#pragma once

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <queue>
#include <ranges>
#include <stdexcept>
#include <vector>

#include "engine/core/random.h"

namespace BrondelEngine {

// Of a fixed length, shared, and possibly absent. What would change its length gives another array.
template <class T>
using SharedArray = std::shared_ptr<const std::vector<T>>;

namespace ListExtensions {

size_t DrawBelow(size_t count);  // from a generator of its own, so that it never changes a run

template <class T>
using Item = const std::type_identity_t<T>&;

template <class T>
concept Set = requires {
  typename T::key_type;
};

template <class T>
concept KnowsItsEnumerations = requires(T list) {
  list.IsEnumerating();
};

template <class T>
bool Contains(const SharedArray<T>& array, Item<T> item) {
  return array && std::ranges::find(*array, item) != array->end();
}

// Adding and removing say whether they changed anything.
template <class T>
bool SafeAdd(std::vector<T>& list, Item<T> item) {
  if (std::ranges::find(list, item) != list.end()) return false;
  list.push_back(item);
  return true;
}

template <Set S>
bool SafeAdd(S& set, const typename S::key_type& item) {
  return set.insert(item).second;
}

// Only the first occurrence goes.
template <class T>
bool SafeRemove(std::vector<T>& list, Item<T> item) {
  const auto found = std::ranges::find(list, item);
  if (found == list.end()) return false;
  list.erase(found);
  return true;
}

template <Set S>
bool SafeRemove(S& set, const typename S::key_type& item) {
  return set.erase(item) > 0;
}

// For a SafeList: nothing is removed while it is being walked.
template <KnowsItsEnumerations List, class T>
bool SafeRemove(List* list, const T& item) {
  return list && !list->IsEnumerating() && list->Remove(item);
}

template <class T>
[[nodiscard]] SharedArray<T> SafeAdd(const SharedArray<T>& array, Item<T> item) {
  if (Contains(array, item)) return array;
  auto longer = array ? *array : std::vector<T>();
  longer.push_back(item);
  return std::make_shared<const std::vector<T>>(std::move(longer));
}

// Every occurrence goes. No array gives an empty one.
template <class T>
[[nodiscard]] SharedArray<T> SafeRemove(const SharedArray<T>& array, Item<T> item) {
  if (array && !Contains(array, item)) return array;
  auto shorter = array ? *array : std::vector<T>();
  std::erase(shorter, item);
  return std::make_shared<const std::vector<T>>(std::move(shorter));
}

template <std::ranges::range List>
bool IsNullOrEmpty(const List* list) {
  return !list || std::ranges::begin(*list) == std::ranges::end(*list);
}

template <std::ranges::range List, class Predicate>
auto Filter(const List& source, Predicate predicate) {
  std::vector<std::ranges::range_value_t<List>> kept;
  std::ranges::copy_if(source, std::back_inserter(kept), predicate);
  return kept;
}

template <std::ranges::range List>
auto Clone(const List& list) {
  return Filter(list, [](const auto&) { return true; });
}

template <class T>
T GetRandom(const std::vector<T>& list) {
  if (list.empty()) throw std::logic_error("Cannot get a random element from a null or empty list.");
  return list[DrawBelow(list.size())];
}

template <class T>
T GetRandom(const SharedArray<T>& array) {
  if (IsNullOrEmpty(array.get())) throw std::logic_error("Cannot get a random element from a null or empty array.");
  return GetRandom(*array);
}

// Throws std::out_of_range.
template <class T>
void Swap(std::vector<T>& list, size_t indexA, size_t indexB) {
  using std::swap;
  swap(list.at(indexA), list.at(indexB));
}

template <class T>
std::vector<T>& Shuffle(std::vector<T>& list) {
  for (size_t left = list.size(); left > 1; --left) Swap(list, DrawBelow(left), left - 1);
  return list;
}

template <class T>
void Shuffle(std::queue<T>& queue) {
  std::vector<T> list;
  for (; !queue.empty(); queue.pop()) list.push_back(std::move(queue.front()));
  for (auto&& element : Shuffle(list)) queue.push(std::move(element));
}

}  // namespace ListExtensions

namespace EnumerableExtensions {

template <std::ranges::range Sequence, class Function>
void ForEach(Sequence&& sequence, Function action) {
  for (auto&& element : sequence) action(element);
}

// With the engine's generator. A sequence that cannot be indexed is walked once.
template <std::ranges::range Sequence>
std::ranges::range_value_t<Sequence> Random(Sequence&& sequence) {
  std::optional<std::ranges::range_value_t<Sequence>> chosen;
  if constexpr (std::ranges::random_access_range<Sequence>) {
    const int count = static_cast<int>(std::ranges::distance(sequence));
    if (count > 0) chosen = std::ranges::begin(sequence)[Engine::Random::Range(0, count)];
  } else {
    int seen = 0;
    for (auto&& element : sequence) {
      if (++seen == 1 || Engine::Random::Range(0, seen) == 0) chosen = element;
    }
  }
  if (!chosen) throw std::logic_error("Cannot get a random element from an empty collection.");
  return *chosen;
}

}  // namespace EnumerableExtensions

namespace EnumeratorExtensions {

// An enumerator has `bool MoveNext()` and `Current()`.
template <class Enumerator>
class Walk {
 public:
  using difference_type = std::ptrdiff_t;
  using value_type = std::remove_cvref_t<decltype(std::declval<Enumerator&>().Current())>;

  explicit Walk(Enumerator& enumerator) : enumerator_(&enumerator) { ++*this; }
  decltype(auto) operator*() const { return enumerator_->Current(); }
  Walk& operator++() {
    ended_ = !enumerator_->MoveNext();
    return *this;
  }
  void operator++(int) { ++*this; }
  bool operator==(std::default_sentinel_t) const { return ended_; }

 private:
  Enumerator* enumerator_;
  bool ended_ = false;
};

template <class Enumerator>
struct Enumerable {
  Enumerator* enumerator;
  Walk<Enumerator> begin() const { return Walk(*enumerator); }
  std::default_sentinel_t end() const { return {}; }
};

// All walks share the enumerator, which must outlive them: a second walk goes on where the first stopped.
template <class Enumerator>
Enumerable<Enumerator> ToEnumerable(Enumerator& enumerator) {
  return {&enumerator};
}

}  // namespace EnumeratorExtensions
}  // namespace BrondelEngine
