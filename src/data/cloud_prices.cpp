/*
 * Turns a number from the cloud into a price and words the warning about the refused ones.
 * CloudPrice judges one value; a caller passes each refusal to RefusedPrices and calls Report
 * after the last.
 */
#include "data/cloud_prices.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

namespace Uvro {

std::optional<int> CloudPrice(const Data& value) {
  const Json& number = value.Raw();
  // JSON's 70.0 counts as a floating-point number, so it is refused although it is whole.
  if (!number.is_number_integer()) return std::nullopt;
  // Unsigned numbers pass the integer test too. Read as int64_t, 18446744073709551615 would become
  // -1, so they are compared unsigned: 2147483647 passes, 2147483648 gives none.
  if (number.is_number_unsigned()) {
    const auto price = number.get<uint64_t>();
    return price <= std::numeric_limits<int>::max() ? std::optional(static_cast<int>(price)) : std::nullopt;
  }
  const auto price = number.get<int64_t>();
  return std::in_range<int>(price) && price >= 0 ? std::optional(static_cast<int>(price)) : std::nullopt;
}

void RefusedPrices::Report() const {
  if (count_ == 0) return;
  if (count_ == 1) {
    Log::Warning(
        "Kept the earlier price of {}, as the title data \"{}\" holds no whole number of feathers from 0 up "
        "for it",
        first_, titleKey_);
  } else {
    // The first name is part of the count: three refusals read as that name "and 2 more".
    Log::Warning(
        "Kept the earlier prices of {} and {} more, as the title data \"{}\" holds no whole number of "
        "feathers from 0 up for them",
        first_, count_ - 1, titleKey_);
  }
}

}  // namespace Uvro
