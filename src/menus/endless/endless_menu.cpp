/*
 * Runs the page on which the player picks an endless environment, from the lock rules and stored
 * distances to the start of the run. On entry the state sets up each card with its lock and wires
 * its toggle to SetEndlessMode, which keeps the scene, zone and environment that PlayEndlessMode
 * later sends along with the state change. The cards, kEnvironments and EndlessModeScreen share
 * one order, so an index into one serves the others. A card fills in its own distances, first from
 * the preferences and later perhaps from the cloud.
 */
#include "menus/endless/endless_menu.h"

#include <algorithm>
#include <cmath>

#include "data/constants.h"
#include "data/save/save_load_manager.h"
#include "engine/core/utf8.h"
#include "engine/storage/preferences.h"
#include "services/cloud/playfab_manager.h"
#include "shell/common/helpers.h"
#include "shell/state_parameters.h"

namespace Uvro {
namespace {

constexpr char kEndlessScene[] = "Forest_EndlessMode";  // serves every environment

struct Environment {
  // A pointer to member, since the table is constant while the zone list is reached only at run
  // time.
  std::shared_ptr<ZoneData> ZoneList::*zone;
  const char* lockedMessage;
};
// By EndlessModeScreen.
constexpr Environment kEnvironments[] = {
    {&ZoneList::endlessForestZone, "Complete all the Forest Quest levels to unlock Forest Endless"},
    {&ZoneList::endlessCoastlineZone, "Complete all the Coastline Quest levels to unlock Coastline Endless"},
    {&ZoneList::endlessCityZone, "Complete all the City Quest levels to unlock City Endless"},
    {&ZoneList::endlessDockZone, "Get an UVRO star on every Quest level to unlock Dock Endless"},
};

// Forest gives 0 and Dock 3. None gives 4, which is past the end of kEnvironments and of
// Containers().
size_t IndexOf(EndlessModeScreen environment) { return static_cast<size_t>(environment); }
// The result is also part of the statistic's name in LoadTimes, so renaming a member of the enum
// changes which leaderboard is asked.
std::string NameOf(EndlessModeScreen environment) { return Utf8::ToUpper(EnumName(environment)); }

}  // namespace

void EnvironmentContainer::Describe(Fields& f) {
  f("environmentScreen", environmentScreen);
  f("environmentZoneName", environmentZoneName);
  f("environmentName", environmentName);
  f("environmentToggle", environmentToggle);
  f("bestDistance", bestDistance);
  f("lastDistance", lastDistance);
  f("lockedOverlayButton", lockedOverlayButton);
  f("_buttonImage", _buttonImage);
}

// The listener reports `environment`, while the title and the distances go by the card's own
// environmentScreen, so the two must name the same environment.
void EnvironmentContainer::SetupContainer(std::function<void(bool, EndlessModeScreen)> onToggled,
                                          EndlessModeScreen environment) {
  environmentName->text = NameOf(environmentScreen);
  LoadTimes();
  // Clears the toggle's listeners first, so that setting a card up again still leaves one call for
  // each change.
  RemoveListeners();
  environmentToggle->onValueChanged.Add(this, [onToggled, environment](bool isOn) { onToggled(isOn, environment); });
}

void EnvironmentContainer::LoadTimes() {
  SetBestTimes();
  if (!Helpers::InternetAvailable()) return;
  const std::string statistic = Constants::DistanceLeaderboard + NameOf(environmentScreen);
  const std::string playerId = PlayFabManager::Instance->PlayFabID;
  // The answer may come after LoadTimes has returned, so the statistic and the id are captured by
  // value. With 812.5 stored, a cloud value of 790 changes nothing, while 900 is stored and then
  // shown as 900M.
  const auto takeBest = [this, statistic, playerId](const GetLeaderboardResult& result) {
    // The rows are searched for the player's own id; if it is not among them, the stored best
    // stands.
    const auto own = std::ranges::find(result.Leaderboard, playerId, &PlayerLeaderboardEntry::PlayFabId);
    if (own == result.Leaderboard.end()) return;
    Log::Info("{} score is: {}", statistic, own->StatValue);
    // The cloud knows nothing of a best set offline, and says 0 for a player who is not on the board.
    Preferences::SetFloat(BestKey(), std::max(Preferences::GetFloat(BestKey()), static_cast<float>(own->StatValue)));
    SetBestTimes();
  };
  // The callback writes to this card's texts, so it is tied to the life of the card.
  PlayFabManager::Instance->GetScore(statistic, playerId, WhileAlive(this, takeBest));
}

void EnvironmentContainer::SetBestTimes() {
  // A key that is missing is stored as 0, so both distances have a value before they are read
  // below.
  for (const std::string& key : {BestKey(), LastKey()}) {
    if (!Preferences::HasKey(key)) Preferences::SetFloat(key, 0);
  }
  // The floor is needed because the format alone would round: 99.7 must show as 99M, not 100M.
  bestDistance->text = fmt::format("BEST: {:.0f}M", std::floor(Preferences::GetFloat(BestKey())));
  lastDistance->text = fmt::format("LAST: {:.0f}M", std::floor(Preferences::GetFloat(LastKey())));
}

void EnvironmentContainer::SetToggleText(bool shown) {
  bestDistance->SetActive(shown);
  lastDistance->SetActive(shown);
}

void EnvironmentButtonHandler::OnPointerDown(const PointerEvent&) {
  Log::Info("BG selected");
  EndlessModeMenuState::EndlessBlackboard().Broadcast<SelectMessage>();
}

void EndlessPlayButton::OnCreated() {
  Get<Button>()->onClick.Add(this, [] { EndlessModeMenuState::EndlessBlackboard().Broadcast<PlaySelectedMessage>(); });
}

void EndlessModeMenuScreen::Describe(Fields& f) {
  MenuScreen::Describe(f);
  f("forestContainer", forestContainer);
  f("coastlineContainer", coastlineContainer);
  f("cityContainer", cityContainer);
  f("dockContainer", dockContainer);
  f("toggleGroup", toggleGroup);
  f("featherCount", featherCount);
  f("rimuCount", rimuCount);
  f("playButton", playButton);
  f("rankButton", rankButton);
  f("closeButton", closeButton);
  f("wholeMenuContainer", wholeMenuContainer);
}

Blackboard& EndlessModeMenuState::EndlessBlackboard() {
  // A type local to this function, so no other code can name it and ask AppLocal for the same
  // board.
  struct EndlessBoard {
    Blackboard board;
  };
  return AppLocal<EndlessBoard>().board;
}

// Reads the mark that LevelSelectState sets once a zone's map has loaded. Those zones count from
// 1, hence the + 1: Coastline is 1 here and its map is entry 2 of SceneNames.
bool EndlessModeMenuState::StageAvailable(EndlessModeScreen stage) {
  if (stage != EndlessModeScreen::Coastline && stage != EndlessModeScreen::City) return false;
  const int reached = Preferences::GetInt(Constants::SceneNames[IndexOf(stage) + 1]);
  Log::Info("{} completed: {}", EnumName(stage), reached);
  return reached != 0;
}

bool EndlessModeMenuState::GameCompleted() { return Preferences::GetInt(Constants::GameComplete) != 0; }
bool EndlessModeMenuState::AllUvroStars() { return Preferences::GetInt(Constants::AllUvroStars) != 0; }

// Forest and Coastline open when the quest has reached the map after their own. City has no such
// map and asks for the completed game instead. The last line serves Dock, which heeds a switch of
// its own: unlockLevels alone leaves it closed.
bool EndlessModeMenuState::IsOpen(EndlessModeScreen environment) const {
  using enum EndlessModeScreen;
  const DebugSettings& switches = *UvroController().config->debugSettings;
  if (environment == Forest) return StageAvailable(Coastline) || switches.unlockLevels;
  if (environment == Coastline) return StageAvailable(City) || switches.unlockLevels;
  if (environment == City) return GameCompleted() || switches.unlockLevels;
  return AllUvroStars() || switches.unlockEndlessDock;
}

std::array<Ref<EnvironmentContainer>, 4> EndlessModeMenuState::Containers() const {
  const EndlessModeMenuScreen& screen = *_endlessSc;
  return {screen.forestContainer, screen.coastlineContainer, screen.cityContainer, screen.dockContainer};
}

void EndlessModeMenuState::OnEnter() {
  // An entry without a parameter keeps the header from an earlier visit.
  if (const auto parameters = FindParameter<EndlessModeMenuParams>()) _topContainer = parameters->locationViewHeader;
  ResetText();
  if (_topContainer) _topContainer->SetActive(false);

  for (size_t i = 0; const auto& container : Containers()) {
    const auto environment = static_cast<EndlessModeScreen>(i++);
    SetupButtonBehaviour(IsOpen(environment), *container, environment);
  }
  Wire(_endlessSc->playButton, [this] { PlayEndlessMode(); });
  Wire(_endlessSc->rankButton, [this] { ShowRank(); });
  Wire(_endlessSc->closeButton, [this] { OnCloseButton(); });
  SetFeatherAndRimuCount();
  // Cleared on each visit, because OnExit reads it to tell the start of a run from a plain close.
  _playSelected = false;
  // Must follow the loop above, since it goes by which toggles are on and interactable.
  SetDefaultStage();
  // With every environment locked no toggle can stay on, so the group must then allow that.
  _endlessSc->toggleGroup->allowSwitchOff = !HasOpenChoice();
  _endlessSc->playButton->interactable = HasOpenChoice();

  UvroController().PopSubState(GameStates::SETTINGS);
  PopupState::OnEnter();
}

void EndlessModeMenuState::OnExecute() {
  _endlessSc->playButton->interactable = HasOpenChoice();
  _endlessSc->rankButton->interactable = Helpers::InternetAvailable();
  KeepBackKey();
}

void EndlessModeMenuState::OnExit() {
  // The listeners hold this state, and a toggle that changes after the exit must not alter the
  // choice.
  for (const auto& container : Containers()) container->RemoveListeners();
  if (_topContainer) _topContainer->SetActive(true);
  if (!_playSelected) UvroController().PushSubState(GameStates::SETTINGS);
  PopupState::OnExit();
}

void EndlessModeMenuState::SetupButtonBehaviour(bool open, EnvironmentContainer& container,
                                                EndlessModeScreen environment) {
  container.SetupContainer([this](bool isOn, EndlessModeScreen chosen) { SetEndlessMode(isOn, chosen); }, environment);
  container.environmentToggle->interactable = open;
  container.lockedOverlayButton->SetActive(!open);
  if (open) return;
  container.environmentToggle->SetOnWithoutNotify(false);  // the docks can close again
  Wire(container.lockedOverlayButton, [this, environment] { ShowLockedPopup(environment); });
}

// The earlier choice if it is still open, or else the first environment that is. A toggle that is on already says
// nothing when it is set on again, so the choice is made here too.
void EndlessModeMenuState::SetDefaultStage() {
  // On the first visit the earlier choice is Forest, the initial value of _selectedScreen.
  if (HasOpenChoice()) return SetEndlessMode(true, _selectedScreen);
  // If nothing is open the loop ends without a choice, and OnEnter then disables the play button.
  for (size_t i = 0; const auto& container : Containers()) {
    const auto environment = static_cast<EndlessModeScreen>(i++);
    if (!container->environmentToggle->interactable) continue;
    container->environmentToggle->SetOn(true);
    return SetEndlessMode(true, environment);
  }
}

void EndlessModeMenuState::SetEndlessMode(bool isOn, EndlessModeScreen environment) {
  // Moving from one card to another also reports the one that went off. Dropping that report makes
  // the order of the two irrelevant.
  if (!isOn) return;
  // Hides the distances on all the cards, so that just the chosen one shows them afterwards.
  ResetText();
  _sceneName = kEndlessScene;
  // The unary * binds before .*, so this picks a member of the zone list and copies the shared
  // pointer, not the zone. For City, entry 2 of the table picks endlessCityZone.
  _zoneData = *UvroController().zoneList.*kEnvironments[IndexOf(environment)].zone;
  Containers()[IndexOf(environment)]->SetToggleText(true);
  _selectedScreen = environment;
}

// Both tests count: an open environment need not be the chosen one, and a chosen one may have
// closed since.
bool EndlessModeMenuState::HasOpenChoice() const {
  const Toggle& toggle = *Containers()[IndexOf(_selectedScreen)]->GetEnvironmentToggle();
  return toggle.IsOn() && toggle.interactable;
}

void EndlessModeMenuState::ResetText() {
  for (const auto& container : Containers()) container->SetToggleText(false);
}

void EndlessModeMenuState::SetFeatherAndRimuCount() {
  _endlessSc->featherCount->text = std::to_string(SaveLoadManager::Instance->GetFeathers());
  _endlessSc->rimuCount->text =
      std::to_string(SaveLoadManager::Instance->GetPowerupAmount(TorrikPowerupType::RimuSeed));
}

void EndlessModeMenuState::ShowLockedPopup(EndlessModeScreen environment) {
  const std::string message = Utf8::ToUpper(kEnvironments[IndexOf(environment)].lockedMessage);
  UvroController().PushSubState(GameStates::SIMPLE_POPUP, SimplePopupStateParameters(message, "OK"));
}

void EndlessModeMenuState::PlayEndlessMode() {
  // The button is only refreshed once a frame, so the press is checked against the toggles as they
  // are now.
  if (!HasOpenChoice()) return;
  // Must be set before Close(), or OnExit would push the settings overlay just as the run begins.
  _playSelected = true;
  Close();
  UvroController().ChangeState(GameStates::ENDLESS,
                               EndlessStateParameters{_sceneName, _zoneData, NameOf(_selectedScreen)});
}

void EndlessModeMenuState::ShowRank() {
  UvroController().PushSubState(GameStates::LEADERBOARDS,
                                LeaderboardsParams{_endlessSc->wholeMenuContainer, NameOf(_selectedScreen)});
}

}  // namespace Uvro
