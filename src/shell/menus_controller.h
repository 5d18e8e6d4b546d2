// The game's one state machine, and the base of its screens and popups. The controller sits in the start scene and
// lasts as long as the application; the first one wins.
//
// For developers, a settings file may hold, each member optional:
//   "developer": {"firstState": "TITLE_SCREEN", "debuging": true, "showDebugSettings": true,
//                 "switches": {"invincible": true}}
#pragma once

#include <memory>

#include "data/config/in_game_config.h"
#include "data/config/zone_list.h"
#include "framework/menus.h"
#include "shell/game_states.h"

namespace Engine {
class AudioMixer;
}

namespace Uvro {

class Fps;

class UvroMenusController : public MenusController {
 public:
  static constexpr char k_MusicVolumeFloatName[] = "MusicVolume";
  static constexpr char k_MasterSFXVolumeFloatName[] = "MasterSFXVolume";
  static constexpr float _minVolume = -80;  // decibels
  static constexpr float _maxMusicVolume = -9;
  static constexpr float _maxSFXVolume = 0;

  static inline Ref<UvroMenusController> _instance;

  // The states belong to later layers, so the program says how to add them. It holds for the process, like a type.
  static void SetStateTable(void (*addStates)(UvroMenusController&));

  std::shared_ptr<ZoneList> zoneList;  // null until LoadZoneList has ended well
  bool debuging = false;               // skips the online and first-run part of the start
  int currentZone = 0;                 // the level chosen for the next run; zone 0 is the tutorial
  int currentLevel = 0;
  GameStates firstState = GameStates::CHARITY_LOGO;
  std::shared_ptr<InGameConfig> config;
  Ref<Fps> fpsCounter;
  std::shared_ptr<AudioMixer> mixer;

  using MenusController::ChangeState;
  using MenusController::ForceChangeState;
  using MenusController::IsSubstateActive;
  using MenusController::PopSubState;
  using MenusController::PushSubState;

  // The parameter is the state's record from shell/state_parameters.h.
  bool ChangeState(GameStates pState, std::any pParameter = {});
  void ForceChangeState(GameStates pState, std::any pParameter = {});
  void PushSubState(GameStates pState, std::any pParameter = {});
  void PopSubState(GameStates pState);
  bool IsSubstateActive(GameStates pState) const;
  template <class T>
  void AddState(GameStates pState) {
    MenusController::AddState<T>(EnumName(pState));
  }
  void AddTransition(GameStates pOrigin, GameStates pDestination, std::shared_ptr<PCTransition> pTransition);

  // Ends at once when the list is loaded already. A failure is logged, and a later call tries again.
  Routine LoadZoneList(std::function<void(float)> progress = {});
  bool IsOnLastLevelOfZone() const;  // of the chosen level; both need the zone list
  bool IsOnFinalLevel() const;
  void InitializeAudio();  // sets the mixer by the stored sound and music switches

  void Describe(Fields& f) override;
  void OnCreated() override;
  void OnStarted() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationQuit() override;

 protected:
  void InitializeMachine() override;

 private:
  void ApplyDeveloperSettings();
  void StartServices();
  Routine ReportNewSession();

  float m_MusicVolume = 0, m_MasterSFXVolume = 0;  // decibels, as last applied
};

class UvroMenuState : public MenuState {
 public:
  UvroMenusController& UvroController() const;
  virtual void StopAudio() {}  // for a state that silences its own sounds on the way out
};

}  // namespace Uvro
