// The enabled components of one kind, for the system that serves them: Add in OnEnabled, Remove in OnDisabled.
#pragma once

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/core/app_local.h"

namespace Engine {

template <class T>
class Roster {
 public:
  static void Add(T& member) {
    auto& self = AppLocal<Roster>();
    if (self.places_.emplace(&member, self.members_.size()).second) self.members_.push_back(&member);
  }

  static void Remove(T& member) {
    auto& self = AppLocal<Roster>();
    if (const auto place = self.places_.extract(&member)) self.members_[place.mapped()] = nullptr;
    if (self.visitors_ == 0 && self.members_.size() > 2 * self.places_.size() + 16) self.Compact();
  }

  // In the order of adding. The visitor may add and remove members; those added wait for the next pass.
  template <class Visitor>
  static void ForEach(Visitor&& visit) {
    auto& self = AppLocal<Roster>();
    struct Pass {
      int& visitors;
      ~Pass() { --visitors; }
    } pass{++self.visitors_};
    for (size_t i = 0, count = self.members_.size(); i < count; ++i) {
      if (T* member = self.members_[i]) visit(*member);
    }
  }

 private:
  void Compact() {
    std::erase(members_, nullptr);
    for (size_t i = 0; i < members_.size(); ++i) places_[members_[i]] = i;
  }

  std::vector<T*> members_;
  std::unordered_map<T*, size_t> places_;
  int visitors_ = 0;
};

}  // namespace Engine
