// The old shop's prices. They come with the cloud's title data, and are kept as preferences for when it is out of
// reach.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "data/constants.h"

namespace Uvro {

struct CachedPrice {
  const char* titleKey;
  const char* cacheKey;
  int fallback;

  // None unless the title data holds a whole number that is not negative; a value that is no such number is refused
  // with a warning, and the caller keeps the earlier price.
  std::optional<int> In(const std::map<std::string, std::string>& titleData) const;
  void Store(int price) const;
  int Load() const;  // stores the fallback when nothing is cached
};

inline constexpr CachedPrice kGoldPrice{"goldTorrikPrice", Constants::SavedGoldTorrikCost,
                                        Constants::DefaultGoldTorrikCost};
inline constexpr CachedPrice kSilverPrice{"silverTorrikPrice", Constants::SavedSilverTorrikCost,
                                          Constants::DefaultSilverTorrikCost};
inline constexpr CachedPrice kSeedPrice{"rimuX1Price", Constants::SavedRimuCost, Constants::DefaultRimuCost};
inline constexpr CachedPrice kThreeSeedsPrice{"rimuX3Price", Constants::SavedRimu3XCost, Constants::DefaultRimu3XCost};
inline constexpr CachedPrice kCachedPrices[] = {kGoldPrice, kSilverPrice, kSeedPrice, kThreeSeedsPrice};

}  // namespace Uvro
