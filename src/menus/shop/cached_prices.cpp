/*
 * Reads a shop price from the cloud's title data and keeps the last stored one in the preferences.
 */
#include "menus/shop/cached_prices.h"

#include <charconv>

#include "engine/core/ascii.h"
#include "engine/storage/preferences.h"
#include "shell/common/helpers.h"

namespace Uvro {

std::optional<int> CachedPrice::In(const std::map<std::string, std::string>& titleData) const {
  const auto found = titleData.find(titleKey);
  if (found == titleData.end()) return std::nullopt;
  const std::string_view text = Ascii::Trimmed(found->second);
  int price = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), price);
  // The whole trimmed text must be the number: "250" passes, while "250x" stops early, "-5" is
  // negative, and an empty or overflowing text gives an error.
  if (error != std::errc() || end != text.data() + text.size() || price < 0) {
    Log::Warning("Kept the earlier price, as the title data \"{}\" is no whole number of feathers from 0 up", titleKey);
    return std::nullopt;
  }
  return price;
}

void CachedPrice::Store(int price) const { Preferences::SetInt(cacheKey, price); }

int CachedPrice::Load() const {
  const int price = Helpers::LoadCachedInt(cacheKey, fallback);
  // Written back at once, so a fallback becomes the cached price.
  Store(price);
  return price;
}

}  // namespace Uvro
