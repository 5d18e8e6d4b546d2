/*
 * Sets up the game's state machine and the services around it, and answers questions about the
 * chosen level. OnCreated settles which controller stays and applies the developer settings, so
 * OnStarted already sees the final debuging flag when it decides whether to start the services.
 * The state table has to be set before InitializeMachine runs, because the states come from there
 * and only the transitions are listed here. The overloads that take a GameStates value turn it
 * into its name and hand over to the base class, which works with names.
 */
#include "shell/menus_controller.h"

#include "clients/facebook.h"
#include "data/constants.h"
#include "data/save/save_load_manager.h"
#include "engine/audio/audio.h"
#include "engine/core/settings.h"
#include "engine/storage/preferences.h"
#include "services/analytics/firebase_manager.h"
#include "services/cloud/playfab_manager.h"
#include "shell/fps.h"
#include "shell/transitions.h"

namespace Uvro {
namespace {

// Null until SetStateTable is called; InitializeMachine then adds no states at all.
void (*stateTable)(UvroMenusController&) = nullptr;

void OnSuccessfulPlayFabLogin(const LoginResult&) {
  Log::Info("Player successfully logged in to PlayFab.");
  PlayFabManager::Instance->IsLoggedInToPlayFab = true;
  PlayFabManager::Instance->UpdatePlayerDisplayName();
}

// A switch that was never stored is on.
bool IsSwitchedOn(const char* key) {
  // The first question also stores the answer, so the key exists from then on. After that only a
  // stored 1 counts as on.
  if (!Preferences::HasKey(key)) Preferences::SetInt(key, 1);
  return Preferences::GetInt(key) == 1;
}

int FeathersHeld() { return SaveLoadManager::Instance->GetFeathers(); }

}  // namespace

void UvroMenusController::SetStateTable(void (*addStates)(UvroMenusController&)) { stateTable = addStates; }

void UvroMenusController::Describe(Fields& f) {
  MenusController::Describe(f);
  f("zoneList", zoneList);
  f("debuging", debuging);
  f("firstState", firstState);
  f("config", config);
  f("fpsCounter", fpsCounter);
  f("mixer", mixer);
}

void UvroMenusController::OnCreated() {
  // A later controller leaves before it touches _instance or the developer settings, so those of
  // the first one stay in force.
  if (_instance) {
    SetActive(false);
    Object().Destroy();
    return;
  }
  _instance = this;
  ApplyDeveloperSettings();
}

void UvroMenusController::ApplyDeveloperSettings() {
  const Data developer = Settings::Get("developer");
  if (!developer) return;
  // The fields are bound to the members themselves, so ReadFields writes straight into them. The
  // two that lie in config change the shared config object, and with it what every holder of that
  // object sees.
  Fields settable;
  settable("firstState", firstState);
  settable("debuging", debuging);
  settable("showDebugSettings", config->showDebugSettings);
  settable("switches", *config->debugSettings);
  ReadFields(settable, developer);
}

void UvroMenusController::OnStarted() {
  if (!debuging) Guarded("the start of the services", [this] { StartServices(); });
  InitializeAudio();
  MenusController::OnStarted();
}

void UvroMenusController::StartServices() {
  Clients::Facebook::Init(Settings::Text("facebook.appId"), Settings::Secret("facebook.clientToken"));
  if (fpsCounter) fpsCounter->SetActive(config->debugSettings->showFPS);
  if (!Preferences::HasKey(Constants::FirstPurchase)) Preferences::SetString(Constants::FirstPurchase, "YES");
  config->ctaConfig->SetupCTAValues(config->showDebugSettings);
  // The login is answered through the callback, so IsLoggedInToPlayFab is not yet set by this call
  // when the start goes on.
  PlayFabManager::Instance->Login(OnSuccessfulPlayFabLogin);
}

void UvroMenusController::InitializeAudio() {
  // A switch that is off gives -80 decibels; one that is on gives 0 for the effects and -9 for the
  // music.
  m_MasterSFXVolume = IsSwitchedOn(Constants::SfxStatus) ? _maxSFXVolume : _minVolume;
  m_MusicVolume = IsSwitchedOn(Constants::MusicStatus) ? _maxMusicVolume : _minVolume;
  mixer->SetFloat(k_MasterSFXVolumeFloatName, m_MasterSFXVolume);
  mixer->SetFloat(k_MusicVolumeFloatName, m_MusicVolume);
}

void UvroMenusController::InitializeMachine() {
  using enum GameStates;
  if (stateTable) stateTable(*this);

  // Transitions have a direction, so each way needs an entry of its own, but one object serves all
  // four. Pairs that are not listed get no transition here.
  const auto clouds = std::make_shared<CloudTransition>();
  AddTransition(MAIN_MENU, LOCATION_VIEW, clouds);
  AddTransition(LOCATION_VIEW, LEVEL_SELECT, clouds);
  AddTransition(LEVEL_SELECT, LOCATION_VIEW, clouds);
  AddTransition(LOCATION_VIEW, MAIN_MENU, clouds);

  const auto white = std::make_shared<WhiteTransition>();
  AddTransition(TITLE_SCREEN, MAIN_MENU, white);
  AddTransition(TITLE_SCREEN, LOCATION_VIEW, white);
  AddTransition(INGAME, GAME_OVER, white);
  AddTransition(ENDLESS, GAME_OVER, white);

  // INIT has to be among the states that the table added. It leads on to firstState by itself.
  SetInitialState(EnumName(INIT));
}

bool UvroMenusController::ChangeState(GameStates pState, std::any pParameter) {
  // The name selects the base's overload, which the using declarations in the header keep visible
  // beside this one.
  return ChangeState(EnumName(pState), std::move(pParameter));
}

void UvroMenusController::ForceChangeState(GameStates pState, std::any pParameter) {
  ForceChangeState(EnumName(pState), std::move(pParameter));
}

void UvroMenusController::PushSubState(GameStates pState, std::any pParameter) {
  PushSubState(EnumName(pState), std::move(pParameter));
}

void UvroMenusController::PopSubState(GameStates pState) { PopSubState(EnumName(pState)); }

bool UvroMenusController::IsSubstateActive(GameStates pState) const { return IsSubstateActive(EnumName(pState)); }

void UvroMenusController::AddTransition(GameStates pOrigin, GameStates pDestination,
                                        std::shared_ptr<PCTransition> pTransition) {
  // The base has to be named here: the overload with GameStates hides the one that takes names,
  // and the header has no using declaration for it.
  MenusController::AddTransition(EnumName(pOrigin), EnumName(pDestination), std::move(pTransition));
}

Routine UvroMenusController::LoadZoneList(std::function<void(float)> progress) {
  if (zoneList) co_return;
  const auto load = Assets::LoadAsync<ZoneList>("zoneList");
  while (!load.IsDone()) {
    if (progress) progress(load.Progress());
    co_await NextFrame();
  }
  if (const auto loaded = load.Result()) {
    // The controller keeps a copy of its own, apart from the loaded asset.
    zoneList = std::make_shared<ZoneList>(*loaded);
  } else {
    Log::Error("Could not load zone list");
  }
}

bool UvroMenusController::IsOnLastLevelOfZone() const {
  // Levels count from 0: in a zone of 10 levels the last is 9. A zone with none gives -1, which no
  // level number matches, and a zone number out of range makes at() throw.
  return currentLevel == std::ssize(zoneList->zones.at(static_cast<size_t>(currentZone))->levels) - 1;
}

bool UvroMenusController::IsOnFinalLevel() const {
  // With 4 zones this needs zone 3, and the last level within it.
  return currentZone == std::ssize(zoneList->zones) - 1 && IsOnLastLevelOfZone();
}

void UvroMenusController::OnApplicationFocus(bool hasFocus) {
  // The switch is tested first, so with Firebase turned off its manager is not touched.
  if (!config->debugSettings->useFirebase || !FirebaseManager::Instance->FirebaseInitialized) return;
  if (hasFocus) {
    StartRoutine(ReportNewSession());
  } else {
    FirebaseManager::Instance->SendSessionEvent(FeathersHeld());
  }
}

// The ids are compared only once the new one has arrived; until then they are always equal.
Routine UvroMenusController::ReportNewSession() {
  const auto firebase = FirebaseManager::Instance;
  co_await firebase->GetSessionInstanceIdAsync();
  // Equal ids mean that the session from before the focus was lost still goes on, and it gets no
  // second pair of start events.
  if (firebase->lastSessionId == firebase->CurrentSessionId) co_return;
  firebase->SendInitEvent(FeathersHeld());
  firebase->SendClientInitEvent();
}

void UvroMenusController::OnApplicationQuit() {
  if (config->debugSettings->useFirebase) FirebaseManager::Instance->SendSessionEvent(FeathersHeld());
}

// The cast is to a reference, so a controller of another type throws std::bad_cast.
UvroMenusController& UvroMenuState::UvroController() const { return dynamic_cast<UvroMenusController&>(Controller()); }

}  // namespace Uvro
