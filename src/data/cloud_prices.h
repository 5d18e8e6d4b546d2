// Prices that come with the cloud's title data.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/engine.h"

namespace Uvro {

// A whole number of feathers from 0 up that fits a price; none for anything else, which would charge nothing or
// give feathers away.
std::optional<int> CloudPrice(const Data& value);

// The prices that one title data had and that were refused, to say so once however many there were.
class RefusedPrices {
 public:
  explicit RefusedPrices(std::string_view titleKey) : titleKey_(titleKey) {}

  void Refuse(std::string_view whose) {  // `whose` names an item or power-up of ours
    if (count_++ == 0) first_ = whose;
  }
  void Report() const;  // one warning, when any were refused

 private:
  std::string_view titleKey_;
  std::string first_;
  size_t count_ = 0;
};

}  // namespace Uvro
