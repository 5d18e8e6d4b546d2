// The small enumerations that the whole game speaks in.
#pragma once

#include "data/track/zones.h"
#include "engine/core/named_enum.h"

namespace Uvro {

// The magnet, the extra life and invincibility are timed and can be upgraded; the loot egg is only picked up.
NAMED_ENUM(TorrikPowerupType, RimuSeed, OneUp, PoroporoSeed, LootEgg)

// The fixed skins of the old shop.
NAMED_ENUM(TorrikSkin, Normal, Silver, Gold)

}  // namespace Uvro
