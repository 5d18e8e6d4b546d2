// Starting a run without the way through the maps.
#include <sstream>

#include "data/save/player_data.h"
#include "drive/driver.h"
#include "engine/core/utf8.h"
#include "runs/states/endless_game_state.h"

namespace Drive {
namespace {

using namespace Uvro;

constexpr double kLimitSeconds = 60;

EndlessStateParameters EndlessRun(const ZoneList& list, const std::string& environment) {
  const auto known = ParseEnum<Zones>(environment);
  if (!known) throw DriveError("the endless zones are forest, coastline, city and dock");
  // Indexed by the value of the Zones enum, so the order here has to follow it; at() throws for a
  // value beyond the four.
  const std::array zones{list.endlessForestZone, list.endlessCoastlineZone, list.endlessCityZone, list.endlessDockZone};
  return {EndlessGameState::kDefaultScene, zones.at(static_cast<size_t>(*known)), environment};
}

// The position in the list becomes the controller's zone number, tutorial being 0 and city 3, so
// the order matters.
int ZoneIndex(std::string_view name) {
  constexpr std::array<std::string_view, 4> kZones{"TUTORIAL", "FOREST", "COASTLINE", "CITY"};
  const auto found = std::ranges::find(kZones, name);
  if (found == kZones.end()) throw DriveError("the zones are tutorial, forest, coastline and city");
  return static_cast<int>(found - kZones.begin());
}

}  // namespace

void Driver::Start(const std::string& run) {
  std::string zone, which;
  // A missing word leaves its string empty: "forest 3" fills both, while "tutorial" alone leaves
  // no level, which atoi later reads as 0.
  std::istringstream(Utf8::ToUpper(run)) >> zone >> which;

  const auto settled = [] { return !State().empty() && State() != "INIT" && IsIn(State()); };
  if (!WaitFor(settled, kLimitSeconds)) throw DriveError("the game did not start");
  UvroMenusController& controller = *UvroMenusController::_instance;
  const RoutineHandle loading = controller.StartRoutine(controller.LoadZoneList());
  // How the wait ended is not looked at; what counts is whether there is a list, which the next
  // line checks.
  WaitFor([&] { return !loading; }, kLimitSeconds);
  if (!controller.zoneList) throw DriveError("there is no zone list");

  if (zone != "TUTORIAL") {
    PlayerData::instance().tutorialDone = true;
    PlayerData::instance().Save();
  }
  if (zone == "ENDLESS") {
    controller.ChangeState(GameStates::ENDLESS, EndlessRun(*controller.zoneList, which));
  } else {
    controller.currentZone = ZoneIndex(zone);
    controller.currentLevel = std::atoi(which.c_str());
    controller.ChangeState(GameStates::INGAME, InGameStateParameters{true});
  }
  // The state is fetched anew at each poll, since the current one changes on the way into the run.
  // Until a RunState is current the cast gives null and the wait goes on.
  const auto underWay = [&controller] {
    const auto* state = dynamic_cast<const RunState*>(controller.CurrentState());
    return state && state->IsPlaying();
  };
  if (!WaitFor(underWay, kLimitSeconds)) throw DriveError("the run did not start");
}

}  // namespace Drive
