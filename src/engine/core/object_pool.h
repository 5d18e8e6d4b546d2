// Keeps things that are costly to make for reuse. T is a handle: a Ref or a shared_ptr.
#pragma once

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

namespace Engine {

template <class T>
class ObjectPool {
 public:
  struct Steps {
    std::function<T()> create;
    std::function<void(const T&)> take, release, discard;  // each may be empty
  };

  ObjectPool(Steps steps, int initialCapacity, int maxSize)
      : steps_(std::move(steps)), maxSize_(static_cast<size_t>(maxSize)) {
    if (maxSize <= 0) throw std::invalid_argument("a pool's maximum size must be greater than 0");
    idle_.reserve(static_cast<size_t>(std::clamp(initialCapacity, 0, maxSize)));
  }

  // The item released last, or a new one. Items that were destroyed while idle are passed over.
  T Get() {
    T item{};
    for (; !item && !idle_.empty(); idle_.pop_back()) item = idle_.back();
    if (!item) item = steps_.create();
    if (steps_.take) steps_.take(item);
    return item;
  }

  // Throws for an item that is in the pool already. One that finds the pool full is discarded.
  void Release(const T& item) {
    if (std::find(idle_.begin(), idle_.end(), item) != idle_.end()) {
      throw std::logic_error("the object has already been released to the pool");
    }
    if (steps_.release) steps_.release(item);
    if (idle_.size() < maxSize_) {
      idle_.push_back(item);
    } else if (steps_.discard) {
      steps_.discard(item);
    }
  }

 private:
  Steps steps_;
  size_t maxSize_;
  std::vector<T> idle_;
};

}  // namespace Engine
