// A list that knows whether a loop over it is under way. Copies share the elements.
#pragma once

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace BrondelEngine {

// The elements sit behind a shared pointer, but the count of running loops belongs to each
// SafeList object. A copy starts with a count of zero and does not see loops that run over the
// list it came from.
template <class T>
class SafeList {
 public:
  // Counts as an enumeration until it reaches the end or is destroyed. It must not outlive the list.
  class Enumerator {
   public:
    // The count goes up before the test for an empty list, so that Finish can take it down again.
    // An empty list thus gives an enumerator that equals end() at once.
    explicit Enumerator(const SafeList& list) : list_(&list), count_(list.Count()) {
      ++list_->_enumerationCount;
      if (count_ == 0) Finish();
    }
    // A copy would lower the count a second time. GetEnumerator and begin still return by value,
    // because the temporary is built in place.
    Enumerator(const Enumerator&) = delete;
    ~Enumerator() { Finish(); }

    const T& operator*() const { return (*list_)[index_]; }
    void operator++() {
      // Only the length is compared, and only on a step: replacing an element passes, and so does
      // leaving the loop right after a removal.
      if (list_->Count() != count_) throw std::logic_error("the list was changed during its enumeration");
      if (++index_ == count_) Finish();
    }
    bool operator==(std::default_sentinel_t) const { return !list_; }

   private:
    void Finish() {
      // The pointer is nulled as the count drops, so reaching the end and then being destroyed
      // counts once.
      if (list_) --std::exchange(list_, nullptr)->_enumerationCount;
    }
    const SafeList* list_;
    int count_;
    int index_ = 0;
  };

  SafeList() = default;
  explicit SafeList(std::shared_ptr<std::vector<T>> list) : _innerList(std::move(list)) {}
  SafeList(const SafeList& other) : _innerList(other._innerList) {}

  bool IsEnumerating() const { return _enumerationCount > 0; }
  Enumerator GetEnumerator() const { return Enumerator(*this); }
  Enumerator begin() const { return GetEnumerator(); }
  std::default_sentinel_t end() const { return {}; }

  // None of these looks at IsEnumerating. An index outside the list throws std::out_of_range.
  int Count() const { return static_cast<int>(_innerList->size()); }
  bool IsReadOnly() const { return false; }
  // A negative index becomes a huge size_t, which at() rejects.
  T& operator[](int index) const { return _innerList->at(static_cast<size_t>(index)); }
  void Add(T item) { _innerList->push_back(std::move(item)); }
  // An index equal to Count() appends. RemoveAt stops one short of that, so on an empty list it
  // rejects every index.
  void Insert(int index, T item) { _innerList->insert(At(index, Count()), std::move(item)); }
  void RemoveAt(int index) { _innerList->erase(At(index, Count() - 1)); }
  void Clear() { _innerList->clear(); }
  bool Contains(const T& item) const { return IndexOf(item) >= 0; }
  int IndexOf(const T& item) const {
    const auto found = std::find(_innerList->begin(), _innerList->end(), item);
    return found == _innerList->end() ? -1 : static_cast<int>(found - _innerList->begin());
  }
  bool Remove(const T& item) {
    const int index = IndexOf(item);
    if (index >= 0) RemoveAt(index);
    return index >= 0;
  }
  void CopyTo(std::span<T> array, int start) const {
    // The sizes are signed: with 5 places and 3 elements start may be 0 to 2, and with fewer
    // places than elements nothing passes.
    if (start < 0 || start > std::ssize(array) - Count()) throw std::out_of_range("the array is too short");
    std::ranges::copy(*_innerList, array.begin() + start);
  }
  T Find(const std::function<bool(const T&)>& match) const {
    if (!match) throw std::invalid_argument("match");
    const auto found = std::ranges::find_if(*_innerList, match);
    return found == _innerList->end() ? T() : *found;
  }

 private:
  auto At(int index, int last) const {
    if (index < 0 || index > last) throw std::out_of_range("index");
    return _innerList->begin() + index;
  }

  const std::shared_ptr<std::vector<T>> _innerList = std::make_shared<std::vector<T>>();
  mutable int _enumerationCount = 0;
};

}  // namespace BrondelEngine
