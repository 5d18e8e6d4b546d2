/*
 * Loads a map scene for a visit and unloads it on exit, and answers for its subclasses whether a
 * zone is won; LoadMap has to finish before anything looks up the map's components.
 */
#include "menus/maps/map_state.h"

#include "data/constants.h"
#include "data/save/player_data.h"
#include "data/save/save_load_manager.h"
#include "engine/core/utf8.h"
#include "shell/common/sound_components.h"
#include "shell/state_parameters.h"

namespace Uvro {

void MapState::OnExit() {
  Scenes::Unload(std::exchange(_loadedMap, {}));
  UvroMenuState::OnExit();
}

Routine MapState::LoadMap(std::string sceneName) {
  // Noted before the wait, so that an exit during the load still knows which scene to unload.
  _loadedMap = sceneName;
  co_await Scenes::Load(sceneName);
  co_await NextFrame();
}

void MapState::ShowBars() {
  UvroController().PushSubState(GameStates::SETTINGS);
  UvroController().PushSubState(GameStates::RESOURCES);
}

bool MapState::IsZoneWon(int zone) const {
  // The tutorial is recorded as done some seconds before its level is, and once it is done it cannot be played again.
  if (zone == 0 && PlayerData::instance().tutorialDone) return true;
  // Only the last level counts: a zone with 8 levels is won when index 7 is complete, whatever the
  // others say. An index outside the zone list throws.
  const int lastLevel = static_cast<int>(UvroController().zoneList->zones.at(zone)->levels.size()) - 1;
  return PlayerData::instance().GetLevelProgress(zone, lastLevel).missionCompleted;
}

void MapState::AnnounceEndless(std::string_view environment, Action onConfirmed) {
  const std::string message =
      fmt::format("CONGRATULATIONS! YOU HAVE UNLOCKED ENDLESS MODE FOR {}!", Utf8::ToUpper(environment));
  UvroController().PushSubState(GameStates::SIMPLE_POPUP,
                                SimplePopupStateParameters(message, "OK", std::move(onConfirmed)));
  SaveLoadManager::Instance->SetCalloutMark(Constants::CALLOUT_ENDLESS, true);
}

void PlayLockedSoundOn(SceneObject& button) {
  button.GetOrAdd<ButtonInteractionSound>().SetSoundClip(AudioClips::UILocked);
}

}  // namespace Uvro
