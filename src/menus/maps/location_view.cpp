/*
 * Runs one visit to the zone map, from loading its scene to handing over to a zone, the endless
 * picker or the shop. Entry keeps a fixed order: the map loads, zones and buttons are wired, the
 * cloud requests start, and then come the end-of-game popup and the automatic move into a zone
 * that has just opened. Cloud answers arrive through callbacks, so they may find the visit at
 * another stage or already over. The lock states outlive a visit, which is how the next entry
 * notices a change.
 */
#include "menus/maps/location_view.h"

#include "data/constants.h"
#include "data/cosmetics/appearance_manager.h"
#include "data/cta/cta_manager.h"
#include "data/powerups/powerups.h"
#include "data/save/player_data.h"
#include "data/save/save_load_manager.h"
#include "engine/core/utf8.h"
#include "engine/net/web.h"
#include "engine/storage/preferences.h"
#include "menus/endless/endless_menu.h"
#include "menus/shop/cached_prices.h"
#include "menus/widgets/touch.h"
#include "services/analytics/analytics_manager.h"
#include "services/cloud/playfab_manager.h"
#include "shell/common/audio_manager.h"
#include "shell/cta_popup_location.h"
#include "shell/state_parameters.h"

namespace Uvro {
namespace {

constexpr char kMapScene[] = "UI_LocationView";
constexpr const char* kZoneIds[] = {"forest", "coastline", "city"};  // zone-list indices 1 to 3
constexpr float kUnlockDelay = 1;
constexpr float kEndOfGameDelay = 2;
// Longer than kUnlockDelay: the unlock animation starts after 1 second, which leaves about 1.5 to
// watch it before the zone is entered.
constexpr float kAutoMoveDelay = 2.5f;
constexpr float kClosedEndlessAlpha = 0.8f;

const std::string& TitleText(const GetTitleDataResult& title, const std::string& key) {
  const auto found = title.Data.find(key);
  if (found == title.Data.end()) throw ContentError(fmt::format("\"{}\" is missing", key));
  return found->second;
}

}  // namespace

void LocationButton::Describe(Fields& f) {
  f("_controller", _controller);
  f("current", current);
}

// Only a change from Locked to Unlocked counts as opening. On the first visit the old state is
// None, so a zone won in an earlier session shows as unlocked at once and gives false.
bool LocationButton::ChangeStatus(LocationState oldState, LocationState newState) {
  if (newState == LocationState::None) return false;
  const bool opens = oldState == LocationState::Locked && newState == LocationState::Unlocked;
  // A zone that opens is first put in its locked pose; PlayUnlockedAnimation moves it on a second
  // later.
  _controller->SetTrigger(opens || newState == LocationState::Locked ? "LOCKED" : "UNLOCKED");
  if (opens) StartRoutine(PlayUnlockedAnimation());
  return opens;
}

Routine LocationButton::PlayUnlockedAnimation() {
  co_await Seconds(kUnlockDelay);
  _controller->SetTrigger("GO_TO_UNLOCKED");
  AudioManager::Instance()->PlayAudio(AudioClips::LevelUnlocked);
}

void LocationViewScreen::Describe(Fields& f) {
  MenuScreen::Describe(f);
  f("topContainer", topContainer);
  f("endlessButton", endlessButton);
  f("shopButton", shopButton);
  f("inputBlocker", inputBlocker);
  f("endlessLock", endlessLock);
  f("endlessGlow", endlessGlow);
  f("endlessButtonImage", endlessButtonImage);
  f("calloutMarkers", calloutMarkers);
}

Routine LocationViewState::OnEnterAsync() {
  const auto parameters = FindParameter<LocationViewParams>();
  // SetUpZones looks for the touch detectors of the loaded map, so it cannot run before this ends.
  co_await LoadMap(kMapScene);
  RefreshCalloutMarkers();
  if (parameters) {
    _locationSc->inputBlocker->SetActive(parameters->disableInput);
    _comesFromEndgame = parameters->endGame;
  }
  SetUpZones();
  SetUpEndlessButton();
  _locationSc->topContainer->SetActive(true);
  _locationSc->shopButton->onClick.Add(this, &LocationViewState::EnterShop);
  SyncWithCloud();

  // Holds the rest of the entry until the popup is confirmed, so the bars and the move to a zone
  // come after it.
  if (_comesFromEndgame) co_await CelebrateEndOfGame();
  // With a zone to move to, the blocker is not lifted here but in OnExit, and _showCTAAsync stays
  // false, which keeps the CTA popup out of the automatic move.
  if (_autoLocation.empty()) {
    CloseInputBlocker();
    CheckAllUvroStars();
    _showCTAAsync = true;
  } else {
    StartRoutine(AutoMoveToLevel(_autoLocation));
  }
  ShowBars();
  // The game was closed between paying for a crate and taking what was in it.
  if (_autoLocation.empty() && SaveLoadManager::Instance->GetCalloutMark(Constants::UNOPENED_CRATE)) {
    UvroController().PushSubState(GameStates::LOOT_BOX);
  }
}

// The screen comes from Initialize and is reused, so click handlers left on it would pile up with
// each entry. Without the resets, a later entry would celebrate or move again. _locationStates has
// to stay, because SetUpZones compares against it.
void LocationViewState::OnExit() {
  _comesFromEndgame = false;
  _showCTAAsync = false;
  _autoLocation.clear();
  CloseInputBlocker();
  _locationSc->endlessButton->onClick.Clear();
  _locationSc->shopButton->onClick.Clear();
  MapState::OnExit();
}

void LocationViewState::SetUpZones() {
  const std::vector<DetectTouchButton*> found = FindComponents<DetectTouchButton>();
  _touchDetectors.assign(found.begin(), found.end());
  // Only grows, and new entries start as None. States are matched to detectors by position, so the
  // comparison relies on the detectors being found in the same order at each visit.
  _locationStates.resize(std::max(_locationStates.size(), _touchDetectors.size()));
  std::map<std::string, ButtonStatePair> zones;
  bool justOpened = false;

  for (size_t i = 0; i < _touchDetectors.size(); ++i) {
    DetectTouchButton& detector = *_touchDetectors[i];
    const Ref<LocationButton> button = detector.Get<LocationButton>();
    // An info point may lack a LocationButton; other detectors must have one, as it is used below
    // without a check.
    if (button) button->current->SetActive(false);
    if (detector.id == "info") {
      detector.onTouched.Add(this, &LocationViewState::InfoTouched);
      continue;
    }
    // A zone opens when the one before it is won: "city" has index 3, so it asks about zone 2, and
    // "forest" asks about zone 0.
    const bool open = IsZoneWon(GetZoneIndex(detector.id) - 1) || UvroController().config->debugSettings->unlockLevels;
    const LocationState state = open ? LocationState::Unlocked : LocationState::Locked;
    // The exchange returns the previous state and records the new one, so an opening is not
    // reported again on the next visit.
    const bool opens = button->ChangeStatus(std::exchange(_locationStates[i], state), state);
    if (open) {
      detector.onTouched.Add(this, &LocationViewState::LocationTouched);
      justOpened = opens;
      if (opens) _autoLocation = detector.id;
    } else {
      PlayLockedSoundOn(detector.Object());
    }
    zones[detector.id] = {button, state};
  }

  // The last unlocked id in list order is the furthest. With forest won and coastline not, that is
  // coastline; once the furthest zone is won, no marker shows. The at() lookups throw unless the
  // map has a detector for each of the three ids.
  std::string furthest = kZoneIds[0];
  for (const char* id : kZoneIds) {
    if (zones.at(id).state == LocationState::Unlocked) furthest = id;
  }
  if (!IsZoneWon(GetZoneIndex(furthest)) && !justOpened) zones.at(furthest).button->current->SetActive(true);
}

void LocationViewState::SetUpEndlessButton() {
  const bool open = EndlessModeMenuState::StageAvailable(EndlessModeScreen::Coastline) ||
                    UvroController().config->debugSettings->unlockLevels;
  LocationViewScreen& screen = *_locationSc;
  screen.endlessButton->onClick.Add(this,
                                    open ? &LocationViewState::EnterEndlessMode : &LocationViewState::ShowEndlessError);
  screen.endlessButtonImage->color = Color(1, 1, 1, open ? 1 : kClosedEndlessAlpha);
  screen.endlessGlow->SetEnabled(open);
  screen.endlessLock->SetActive(!open);
}

Routine LocationViewState::CelebrateEndOfGame() {
  co_await RealSeconds(kEndOfGameDelay);
  // Cleared before the popup goes up, since its OK sets the flag that the wait below looks for.
  _continueFromEndgame = false;
  AnnounceEndless("CITY", [this] { CloseInputBlockerAndContinue(); });
  co_await Until([this] { return _continueFromEndgame; });
}

void LocationViewState::CloseInputBlockerAndContinue() {
  CloseInputBlocker();
  _continueFromEndgame = true;
}

void LocationViewState::CheckAllUvroStars() {
  const auto& zones = UvroController().zoneList->zones;
  bool all = true;
  int count = 0;
  // Starting at 1 leaves out the tutorial zone, and entries with info pages are not counted
  // either.
  for (int zone = 1; zone < std::ssize(zones); ++zone) {
    for (int level = 0; level < std::ssize(zones[zone]->levels); ++level) {
      if (!zones[zone]->levels[level]->info.infoPages.empty()) continue;
      all &= PlayerData::instance().GetLevelProgress(zone, level).uvroLettersCompleted;
      ++count;
    }
  }
  Log::Info("all UVRO letters completed: {} from {} total levels.", all ? "True" : "False", count);
  Preferences::SetInt(Constants::AllUvroStars, all);

  // The announcement needs all letters, no earlier announcement, and an arrival from the end of
  // the game. The mark is set only when it is made, so letters completed on an ordinary visit
  // leave it open for a later arrival.
  if (!all || Preferences::GetInt(Constants::CheckedAllUvroStars) != 0 || !_comesFromEndgame) return;
  Preferences::SetInt(Constants::CheckedAllUvroStars, 1);
  AnnounceEndless("DOCKS", [this] { CloseInputBlocker(); });
  AnalyticsManager::Instance().SendEvent("UnlockEndlessLevels:Docks:" + PlayFabManager::Instance->PlayFabID);
}

void LocationViewState::RefreshCalloutMarkers() {
  for (const auto& marker : _locationSc->calloutMarkers) marker->RefreshState();
}

// The index is one above the id's place in kZoneIds. An unknown id is logged and treated as the
// first zone.
int LocationViewState::GetZoneIndex(const std::string& id) {
  for (int i = 0; i < std::ssize(kZoneIds); ++i) {
    if (id == kZoneIds[i]) return i + 1;
  }
  Log::Error("invalid zone id: {}", id);
  return 1;
}

void LocationViewState::LocationTouched(const std::string& id, DetectTouchButton&) { EnterZone(id, false); }

void LocationViewState::InfoTouched(const std::string&, DetectTouchButton& button) {
  UvroController().PushSubState(GameStates::LOCATION_INFO,
                                LocationInfoStateParameters{button.Get<TextData>()->data->text});
}

// The id is taken by value because OnExit clears _autoLocation, and a reference would see that
// after the wait.
Routine LocationViewState::AutoMoveToLevel(std::string id) {
  co_await RealSeconds(kAutoMoveDelay);
  EnterZone(id, true);
}

void LocationViewState::EnterZone(const std::string& id, bool disableInput) {
  UvroController().currentZone = GetZoneIndex(id);
  UvroController().ChangeState(GameStates::LEVEL_SELECT,
                               LevelSelectStateParameters{.comingFromMenus = true, .disableInput = disableInput});
}

void LocationViewState::EnterEndlessMode() {
  UvroController().PushSubState(GameStates::ENDLESS_MENU, EndlessModeMenuParams{_locationSc->topContainer});
  SaveLoadManager::Instance->SetCalloutMark(Constants::CALLOUT_ENDLESS, false);
  RefreshCalloutMarkers();
}

void LocationViewState::ShowEndlessError() {
  const std::string message = Utf8::ToUpper("Complete all the Forest Quest levels to unlock Endless Mode");
  UvroController().PushSubState(GameStates::SIMPLE_POPUP, SimplePopupStateParameters(message, "OK"));
}

void LocationViewState::EnterShop() {
  UvroController().PushSubState(GameStates::NEW_SHOP, NewShopStateParams{[this] { OnReturnFromShop(); }});
}

void LocationViewState::SyncWithCloud() {
  if (!Web::IsReachable()) {
    SaveLoadManager::Instance->GetUpToDateSave(false);
    TorrikCTAManager::Instance->RefreshConfigNoInternet();
    return;
  }
  PlayFabManager& cloud = *PlayFabManager::Instance;
  cloud.GetTitleData(WhileAlive(this, [this](const auto& result) { SetPricesFromPlayFab(result); }),
                     WhileAlive(this, [this](const PlayFabError& error) { OnFailedSetPrices(error); }));
  // Once for each account in a launch; a download that failed is asked for again at the next entry.
  SaveLoadManager& save = *SaveLoadManager::Instance;
  if (save.HasCheckedCloudCopy()) {
    save.SetUpToDateSave(true);
  } else {
    save.GetSaveForLaunch(WhileAlive(this, [this](const PlayFabError& error) { OnFailedGetPlayerTitleData(error); }));
  }
}

// Works through the title data in order and stops at the first missing key. What was applied
// before that stays: without "appearancePrices", the cached prices and the power-up settings are
// already in, while the CTA refresh is never started.
void LocationViewState::SetPricesFromPlayFab(const GetTitleDataResult& result) {
  try {
    for (const CachedPrice& price : kCachedPrices) {
      if (!result.Data.contains(price.titleKey)) throw ContentError(fmt::format("\"{}\" is missing", price.titleKey));
      if (const std::optional<int> value = price.In(result.Data)) {
        price.Store(*value);
      } else {
        price.Load();  // a refused price keeps the earlier one
      }
    }
    TorrikPowerupManager::Instance->DeserializeConfig(TitleText(result, "powerupInformation"));
    TorrikAppearanceManager::Instance->RefreshPrices(TitleText(result, "appearancePrices"));
    TorrikCTAManager::Instance->RefreshConfig(TitleText(result, "ctaConfiguration"),
                                              WhileAlive(this, [this] { OnCTAConfigRefreshFinished(); }));
  } catch (const ContentError& error) {
    Log::Error("The title data cannot be used: {}", Log::Quote(error.what()));
  }
}

void LocationViewState::OnFailedSetPrices(const PlayFabError& error) {
  Log::Warning("The title data could not be downloaded, so the prices stay as they were: {}", error.OneLineReport());
  for (const CachedPrice& price : kCachedPrices) price.Load();
}

void LocationViewState::OnCTAConfigRefreshFinished() {
  // A popup pushed while the clouds close would land on the next screen, and take the place of its parameters.
  if (Machine().CurrentState() != this) return;
  const CTAConfig& rules = *UvroController().config->ctaConfig;
  // _showCTAAsync turns true only late in an entry without an automatic move. An answer that comes
  // sooner, such as during the end-of-game popup, shows nothing and is not kept for later.
  if (!_showCTAAsync || !rules.CheckCTA(Constants::TimesAppOpened, rules.eachAppOpen, false, true)) return;
  CTAPopupLocation() = FirebaseManager::SCREEN_LOCATION::startup_screen;
  UvroController().PushSubState(GameStates::CTA_POPUP);
}

// The upload stays held until a later entry's download succeeds.
void LocationViewState::OnFailedGetPlayerTitleData(const PlayFabError& error) {
  Log::Warning("The cloud copy of the save could not be downloaded, so the local one stays: {}", error.OneLineReport());
  SaveLoadManager::Instance->GetUpToDateSave(false);
}

void LocationInfoScreen::Describe(Fields& f) {
  MenuScreen::Describe(f);
  f("locationInfoText", locationInfoText);
}

void LocationInfoState::OnEnter() {
  _infoSc->locationInfoText->text = GetParameter<LocationInfoStateParameters>().info;
  AudioManager::Instance()->PlayAudio(AudioClips::TorrikChatter);
  UvroMenuState::OnEnter();
}

// Leaving cuts the chatter off, so that it does not play on over the map.
void LocationInfoState::OnExit() {
  AudioManager::Instance()->StopAudio(AudioClips::TorrikChatter);
  UvroMenuState::OnExit();
}

}  // namespace Uvro
