/*
 * Puts an overlay over a paused run and takes the player back to it, to a fresh run or to the
 * menus. Each concrete state reads its parameter in OnEnter and passes the run's display, scene
 * name and resume callback to Open, which silences the sound, stops the track and wires the
 * buttons. Resuming pops the overlay and calls the callback; restarting and leaving first ask in a
 * popup, then unload the level scene. OnExit undoes the wiring and the silence on whichever way
 * out was taken.
 */
#include "runs/states/pause_states.h"

#include "data/save/player_data.h"
#include "engine/ui/text.h"
#include "runner/track/track_manager.h"
#include "runs/states/in_game_state.h"
#include "shell/common/audio_manager.h"

namespace Uvro {

void PauseState::Open(RunScreen& hud, std::string levelScene, Action onResume) {
  _hud = hud;
  _levelScene = std::move(levelScene);
  _onResume = std::move(onResume);

  Audio::SetListenerPaused(true);
  ShowHud(false);
  TrackManager& track = *TrackManager::instance();
  // The run counts down on resuming only when its track is not moving.
  track.StopMove();

  PauseScreen& view = View();
  view.ResumeButton->onClick.Add(this, &PauseState::Resume);
  view.RestartButton->onClick.Add(this, &PauseState::Restart);
  view.HomeButton->onClick.Add(this, &PauseState::Home);
  view.distance->text = DistanceText(track);
  FillMissionInfo(track);
  UvroMenuState::OnEnter();
}

void PauseState::OnExit() {
  Audio::SetListenerPaused(false);
  // Open adds the handlers at each entry, so without this a second pause would make one press act
  // twice.
  for (const auto& button : {View().ResumeButton, View().RestartButton, View().HomeButton}) button->onClick.Clear();
  UvroMenuState::OnExit();
}

void PauseState::ShowHud(bool shown) {
  _hud->pauseButton->SetActive(shown);
  _hud->wholeUI->SetActive(shown);
}

void PauseState::Resume() {
  ShowHud(true);
  Machine().PopSubState(Id());
  // Last, so that the run starts its countdown with its display back and this overlay popped.
  if (_onResume) _onResume();
}

void PauseState::Restart() {
  UvroController().PushSubState(
      GameStates::YES_NO_POPUP,
      YesNoPopupParameters("Restart Level",
                           "Are you sure you want to restart the level?\nAll progress in this level will be lost",
                           "Restart", "Resume", [this] { ActuallyRestart(); }));
}

void PauseState::Home() {
  UvroController().PushSubState(
      GameStates::YES_NO_POPUP,
      YesNoPopupParameters("Main Menu", "Are you sure you want to exit?\nAll progress in this level will be lost",
                           "Exit", "Resume", [this] { ActuallyGoHome(); }));
}

// The display is not shown again here, because the new run's entry and WireHud switch its parts
// on.
void PauseState::ActuallyRestart() {
  Scenes::Unload(_levelScene);
  Machine().PopSubState(Id());
  StartRunAgain();
}

// The music starts last, because leaving the run stops whatever is playing.
void PauseState::ActuallyGoHome() {
  Scenes::Unload(_levelScene);
  Machine().PopSubState(Id());
  ShowMap();
  AudioManager::Instance()->StartMainMenuMusic();
}

void InGamePauseState::OnEnter() {
  const auto parameters = GetParameter<InGamePauseStateParams>();
  Open(*parameters.ingameScreen, InGameState::k_InGameScene, parameters.onResume);
}

void InGamePauseState::StartRunAgain() {
  UvroController().ForceChangeState(GameStates::INGAME, InGameStateParameters{});
}

// Only the title leads into the tutorial, and before that is done no other level can end.
void InGamePauseState::ShowMap() {
  UvroController().ChangeState(PlayerData::instance().tutorialDone ? GameStates::LEVEL_SELECT
                                                                   : GameStates::TITLE_SCREEN);
}

void EndlessGamePauseState::OnEnter() {
  const auto parameters = GetParameter<EndlessGamePauseStateParams>();
  // Kept so that a restart can hand the same scene, zone and environment to the new run.
  _run = {parameters.sceneName, parameters.zoneData, parameters.currentEnvironment};
  Open(*parameters.endlessScreen, parameters.sceneName, parameters.onResume);
}

void EndlessGamePauseState::FillMissionInfo(const TrackManager& track) {
  _pauseSc->feathers->text = std::to_string(track.FeathersCollected());
  _pauseSc->torriks->text = std::to_string(track.TorriksCollected());
}

void EndlessGamePauseState::StartRunAgain() {
  // Reads the zone's name, so the entry must have brought a zone.
  Log::Info("restarting current zone data: " + _run.zoneData->zoneName);
  UvroController().ForceChangeState(GameStates::ENDLESS, _run);
}

void EndlessGamePauseState::ShowMap() { UvroController().ChangeState(GameStates::LOCATION_VIEW, LocationViewParams{}); }

}  // namespace Uvro
