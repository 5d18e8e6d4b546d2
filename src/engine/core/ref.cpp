/*
 * Keeps the small shared record through which handles learn that their object is gone; the last
 * holder deletes it.
 */
#include "engine/core/ref.h"

#include <fmt/core.h>

#include "engine/core/fields.h"

namespace Engine {

RefBase::RefBase(const Tracked* target) : life_(target ? target->life_ : nullptr) {
  if (life_) ++life_->holders;
}

void RefBase::Release(Life* life) {
  if (--life->holders == 0) delete life;
}

void RefBase::ThrowNull(const char* user) const {
  throw NullReference(
      fmt::format("used a {} that {}", Detail::TypeNameIn(user), life_ ? "has been destroyed" : "was never set"));
}

// The object counts as one holder, so its record exists before any handle does.
Tracked::Tracked() : life_(new RefBase::Life{this, 1}) {}

Tracked::~Tracked() {
  Expire();
  RefBase::Release(life_);
}

}  // namespace Engine
