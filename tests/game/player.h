// What the tests of the whole game do alike.
#pragma once

#include <cstdlib>

#include "data/config/zone_list.h"
#include "data/save/player_data.h"
#include "data/save/save_load_manager.h"
#include "drive/way_home.h"
#include "engine/storage/preferences.h"
#include "shell/menus_controller.h"
#include "support/game_app.h"

namespace Testing {

using Drive::Driver;
using namespace Uvro;

inline SaveLoadManager& Slot() { return *SaveLoadManager::Instance; }
inline const auto& AllZones() { return UvroMenusController::_instance->zoneList->zones; }

// For a longer run by hand: docs/testing.md.
inline int FromEnvironment(const char* name, int usual) {
  const char* value = std::getenv(name);
  return value ? std::atoi(value) : usual;
}

inline void TapPastPopups(Driver& player, const std::string& widget) {
  Drive::DismissPopupsUntil(
      player, [&] { return !Drive::HasPopup() && Driver::CanTap(widget); }, widget);
  player.Tap(widget);
}

// From a launch to the island, as one who has finished the tutorial and so many entries of the maps. The progress is
// written as the title comes, while its bar fills: it is there when the title starts by itself.
inline void ArriveWithProgress(Driver& player, int entries, int feathers) {
  player.Until("TITLE_SCREEN");
  const auto list = Assets::Load<ZoneList>(Assets::PathOfAddress("zoneList"));  // the title's is not loaded yet
  const auto& zones = list->zones;
  PlayerData& record = PlayerData::instance();
  record.tutorialDone = true;
  int left = entries + 1;
  for (int zone = 0; zone < std::ssize(zones); ++zone) {
    if (zone > 0 && left >= 0) Preferences::SetInt(Constants::SceneNames[zone], 1);
    for (int level = 0; level < std::ssize(zones[zone]->levels); ++level) {
      if (left-- > 0) record.SetLevelProgress(zone, level, {true, true, true}, false);
    }
  }
  record.Save();
  if (left >= 0) Preferences::SetInt(Constants::GameComplete, 1);
  Slot().SetFeatherAmount(feathers);
  Drive::GoHome(player);
}

// From a zone's map into the level's run.
inline void EnterLevel(Driver& player, int index) {
  TapPastPopups(player, fmt::format("level{}", index));
  player.Until("LEVEL_DETAILS");
  player.Wait(0.5);
  player.Tap(Driver::CanTap("playButton3") ? "playButton3" : "playButton2");
  if (Driver::State() == "LEVEL_SELECT") {  // the last level asks for a pledge
    player.Run(
        "until TWITTER_PLEDGE \n tap step1/nextButton \n wait 1 \n tap step2/nextButton \n wait 1 \n tap "
        "noThanksButton");
  }
  Drive::DismissPopupsUntil(
      player, [] { return Driver::State() == "INGAME"; }, "the run");
}

inline void EnterEndless(Driver& player, const std::string& environment) {
  TapPastPopups(player, "endlessButton");
  player.Run("until ENDLESS_MENU \n tap " + environment + "Toggle \n tap playButton");
}

// From the island to the score card: so far by skill, and from there blindly.
inline void PlayEndless(Driver& player, const std::string& environment, int metres) {
  EnterEndless(player, environment);
  player.Run(fmt::format("autoplay {}", metres));
  Drive::DismissPopupsUntil(
      player, [] { return Driver::IsIn("GAME_OVER"); }, "the score card");
}

// From the island, and back.
inline void BuySeed(Driver& player) {
  player.Run(R"(
    tap shopButton
    until NEW_SHOP
    tap powerupsButton
    wait 1
    tap buyRimuButton
    until YES_NO_SHOP_POPUP
    tap yes)");
  Drive::GoHome(player);
}

inline int Seeds() { return Slot().GetPowerupAmount(TorrikPowerupType::RimuSeed); }

}  // namespace Testing
