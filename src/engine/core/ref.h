// Checked handles. A Ref<T> never keeps its object alive: it tests false once the object is destroyed, and throws
// when it is used then. Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace Engine {

class Tracked;

struct NullReference : std::logic_error {
  using std::logic_error::logic_error;
};

// The untyped part of a Ref.
class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(const Tracked* target);
  RefBase(const RefBase& other) : life_(other.life_) {
    if (life_) ++life_->holders;
  }
  RefBase(RefBase&& other) noexcept : life_(std::exchange(other.life_, nullptr)) {}
  RefBase& operator=(RefBase other) noexcept {
    std::swap(life_, other.life_);
    return *this;
  }
  ~RefBase() {
    if (life_) Release(life_);
  }

  explicit operator bool() const { return Target() != nullptr; }
  Tracked* Target() const { return life_ ? life_->target : nullptr; }
  bool Expired() const { return life_ && !life_->target; }  // it had an object, which is gone
  // An order for keys, which stays as it is when objects die.
  bool operator<(const RefBase& other) const { return std::less<>()(life_, other.life_); }

 protected:
  [[noreturn]] void ThrowNull(const char* user) const;

 private:
  friend class Tracked;
  struct Life {
    Tracked* target;
    int holders;
  };
  static void Release(Life* life);

  Life* life_ = nullptr;
};

// Base of whatever a Ref can point at, and so of whatever can own a subscription, a tween or a request.
class Tracked {
 public:
  Tracked();
  Tracked(const Tracked&) : Tracked() {}  // a copy is another object
  Tracked& operator=(const Tracked&) { return *this; }
  virtual ~Tracked();

  bool IsAlive() const { return life_->target != nullptr; }

 protected:
  void Expire() { life_->target = nullptr; }  // handles go null now, ahead of the destructor

 private:
  friend class RefBase;
  RefBase::Life* life_;
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : RefBase(target) {}
  Ref(T& target) : RefBase(&target) {}
  template <class U>
  requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>) Ref(const Ref<U>& other) : RefBase(other) {}

  T* Get() const { return static_cast<T*>(Target()); }
  T* operator->() const { return &**this; }
  T& operator*() const {
    if (!Target()) ThrowNull(__PRETTY_FUNCTION__);
    return *Get();
  }

  bool operator==(const Ref& other) const { return Target() == other.Target(); }
  bool operator==(const Tracked* other) const { return Target() == other; }
};

}  // namespace Engine
