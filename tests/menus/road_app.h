// The real game from the title on, for a player who has finished the tutorial. The states that the menus lead to
// are replaced by ones that only keep what they were asked for.
#pragma once

#include <gtest/gtest.h>

#include "app/states.h"
#include "data/save/player_data.h"
#include "data/save/save_load_manager.h"
#include "shell/menus_controller.h"
#include "shell/state_parameters.h"
#include "support/game_app.h"

namespace Testing {

using namespace Uvro;

template <class Parameters>
class Destination : public PCState {
 public:
  Parameters asked;

  void OnEnter() override { asked = GetParameter<Parameters>(); }
};

class Road : public testing::Test {
 protected:
  Road() { game.log.AllowError("already exists"); }

  static void AddStates(UvroMenusController& menus) {
    menus.AddState<Destination<InGameStateParameters>>(GameStates::INGAME);
    menus.AddState<Destination<EndlessStateParameters>>(GameStates::ENDLESS);
    menus.AddState<Destination<TwitterPledgeParameters>>(GameStates::TWITTER_PLEDGE);
    menus.AddState<Destination<LeaderboardsParams>>(GameStates::LEADERBOARDS);
    AddGameStates(menus);
  }
  template <class Parameters>
  static Parameters Asked() {
    return Menus().Get<Destination<Parameters>>()->asked;
  }

  static UvroMenusController& Menus() { return *UvroMenusController::_instance; }
  static SaveLoadManager& Slot() { return *SaveLoadManager::Instance; }
  static bool Shows(const std::string& text) { return Drive::Driver::Shows(text); }
  static bool CanTap(const std::string& widget) { return Drive::Driver::CanTap(widget); }
  static bool IsOpen(GameStates state) { return Menus().IsSubstateActive(state); }

  // Wins the zone's levels below that index, as if some time ago.
  static void WinUpTo(int zone, int end, bool letters = false) {
    for (int level = 0; level < end; ++level) {
      PlayerData::instance().SetLevelProgress(zone, level, {true, letters, true}, false);
    }
    PlayerData::instance().Save();
  }
  // The title starts by itself once its bar is full: a record set up as it comes is there in time.
  void ReachTitle() { game.Play("until TITLE_SCREEN"); }
  void ReachIsland() {
    ReachTitle();
    PlayerData::instance().tutorialDone = true;
    WinUpTo(0, 1);
    game.Play("until LOCATION_VIEW \n wait 1");
  }
  void EnterZone(const std::string& id) { game.Play("tap " + id + "\n until LEVEL_SELECT \n wait 1"); }

  GameApp game{R"({"developer": {"firstState": "TITLE_SCREEN"}})",
               [](AppOptions&, Backends&) { UvroMenusController::SetStateTable(AddStates); }};
};

}  // namespace Testing
