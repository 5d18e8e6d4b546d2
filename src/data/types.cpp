/*
 * Registers the game's data types with Engine::Types in a single function, one template call for
 * each type. The headers above it bring in the classes that the calls name.
 */
#include "data/types.h"

#include "data/config/in_game_config.h"
#include "data/config/zone_list.h"
#include "data/cosmetics/appearance_manager.h"
#include "data/cosmetics/character_appearance.h"
#include "data/cosmetics/material_switchers.h"
#include "data/cta/cta_manager.h"
#include "data/powerups/powerups.h"
#include "data/save/save_load_manager.h"
#include "data/track/theme_data.h"
#include "engine/core/fields.h"

namespace Uvro {

// One type a line, in the order of the alphabet.
void RegisterDataTypes() {
  using Engine::Types::Register;
  Register<AppearanceConfigAsset>();
  Register<CharacterAccessories>();
  Register<CharacterAppearanceSystem>();
  // The order ignores case, which puts this after the names that begin with "Ch".
  Register<CTAConfig>();
  Register<DebugSettings>();
  Register<EndlessRealtimeLadderConfig>();
  Register<GameText>();
  Register<InGameConfig>();
  Register<LevelDefinition>();
  Register<PowerupsConfigAsset>();
  Register<RainbowSkinAnimatorScript>();
  Register<SaveLoadManager>();
  Register<SegmentContents>();
  Register<TextData>();
  // ThemeZone has no line of its own, as it is a plain struct held by value inside this asset.
  Register<ThemeData>();
  Register<TorrikAccessoryAsset>();
  Register<TorrikAppearanceManager>();
  Register<TorrikCTAManager>();
  Register<TorrikMaterialHack>();
  Register<TorrikMaterialHackStandalone>();
  Register<TorrikPowerupAsset>();
  Register<TorrikPowerupManager>();
  Register<TorrikSkinAsset>();
  Register<TwitterConfig>();
  // The same goes for TemplateEquivalents, held by value in here.
  Register<ZoneConversion>();
  Register<ZoneData>();
  Register<ZoneList>();
}

}  // namespace Uvro
