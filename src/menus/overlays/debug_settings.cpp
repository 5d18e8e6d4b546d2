/*
 * Runs a small overlay whose gear opens a panel of toggles, each tied to one flag of the config's
 * debug settings. Opening wires the panel and copies the flags into the toggles; from then on a
 * changed toggle writes its flag at once. Closing unwires the panel again. The gear itself is
 * wired from entry to exit, and the FPS counter is brought in line with its flag only on exit.
 */
#include "menus/overlays/debug_settings.h"

#include "data/resources_board.h"
#include "data/save/save_load_manager.h"
#include "services/analytics/firebase_manager.h"
#include "shell/fps.h"

namespace Uvro {
namespace {

constexpr int kFeatherGrant = 1'000'000;

struct Binding {
  Ref<Toggle> DebugSettingsScreen::*toggle;
  bool DebugSettings::*value;
};

// Pairs each toggle with the flag it shows, through member pointers, so that UpdateUI and
// RemovePanelListeners can loop over them. The handlers are not part of the table: OpenSettings
// adds those one by one.
constexpr Binding kBindings[] = {
    {&DebugSettingsScreen::unlockLevels, &DebugSettings::unlockLevels},
    {&DebugSettingsScreen::unlockDocks, &DebugSettings::unlockEndlessDock},
    {&DebugSettingsScreen::disableMissions, &DebugSettings::disableMissions},
    {&DebugSettingsScreen::showFPS, &DebugSettings::showFPS},
    {&DebugSettingsScreen::showPanelNames, &DebugSettings::showPanelNames},
    {&DebugSettingsScreen::unstackPowerups, &DebugSettings::unstackPowerups},
};

}  // namespace

void DebugSettingsScreen::Describe(Fields& f) {
  MenuScreen::Describe(f);
  f("openSettingsButton", openSettingsButton);
  f("container", container);
  f("unlockLevels", unlockLevels);
  f("unlockDocks", unlockDocks);
  f("disableMissions", disableMissions);
  f("showFPS", showFPS);
  f("showPanelNames", showPanelNames);
  f("unstackPowerups", unstackPowerups);
  f("firebaseCodeArea", firebaseCodeArea);
  f("showNextCTAButton", showNextCTAButton);
  f("showRatingReviewCTAButton", showRatingReviewCTAButton);
  f("feathersButton", feathersButton);
}

void DebugSettingsState::Initialize() {
  _settingsSc = LoadScreen<DebugSettingsScreen>();
  _settingsSc->container->SetActive(false);
}

void DebugSettingsState::OnEnter() {
  UvroMenuState::OnEnter();
  _settingsSc->container->SetActive(false);
  _settingsSc->openSettingsButton->onClick.Add(this, &DebugSettingsState::OpenSettings);
  _settingsSc->firebaseCodeArea->text = FirebaseManager::Instance->FirebaseTokenId;
}

void DebugSettingsState::OnExit() {
  // OnToggleFPS only stores the flag, so this is where a change reaches the counter, if there is
  // one.
  if (const auto counter = UvroController().fpsCounter) counter->SetActive(Switches().showFPS);
  _settingsSc->openSettingsButton->onClick.Clear();
  RemovePanelListeners();
  UvroMenuState::OnExit();
}

void DebugSettingsState::OpenSettings() {
  DebugSettingsScreen& screen = *_settingsSc;
  // A second press of the gear while the panel is open must not add every listener again, or one
  // click would act twice and grant the feathers two times.
  if (screen.container->Object().ActiveSelf()) return;
  screen.container->SetActive(true);
  screen.unlockLevels->onValueChanged.Add(this, &DebugSettingsState::OnToggleUnlock);
  screen.unlockDocks->onValueChanged.Add(this, &DebugSettingsState::OnToggleUnlockDocks);
  screen.disableMissions->onValueChanged.Add(this, &DebugSettingsState::OnToggleDisableMissions);
  screen.showFPS->onValueChanged.Add(this, &DebugSettingsState::OnToggleFPS);
  screen.showPanelNames->onValueChanged.Add(this, &DebugSettingsState::OnToggleShowNames);
  screen.unstackPowerups->onValueChanged.Add(this, &DebugSettingsState::OnToggleUnstackPowerups);
  screen.showNextCTAButton->onClick.Add(this, &DebugSettingsState::ShowNextCTA);
  screen.showRatingReviewCTAButton->onClick.Add(this, &DebugSettingsState::ShowRatingReviewCTA);
  screen.feathersButton->onClick.Add(this, &DebugSettingsState::AddFeathersToPlayer);
  // Comes after the listeners are added: if setting a toggle notifies, its handler merely writes
  // back the value just read.
  UpdateUI();
}

void DebugSettingsState::UpdateUI() {
  for (const Binding& binding : kBindings) (*_settingsSc.*binding.toggle)->SetOn(Switches().*binding.value);
}

void DebugSettingsState::CloseSettings() {
  RemovePanelListeners();
  _settingsSc->container->SetActive(false);
}

void DebugSettingsState::RemovePanelListeners() {
  DebugSettingsScreen& screen = *_settingsSc;
  for (const Binding& binding : kBindings) (screen.*binding.toggle)->onValueChanged.Clear();
  for (const auto& button : {screen.showNextCTAButton, screen.showRatingReviewCTAButton, screen.feathersButton}) {
    button->onClick.Clear();
  }
}

void DebugSettingsState::AddFeathersToPlayer() {
  SaveLoadManager::Instance->UpdateFeatherAmount(kFeatherGrant);
  // The save is changed first, because the resource bar answers this message by reading its counts
  // from the save.
  resourcesBlackboard().Broadcast<UpdateFeathersAndRimuMsg>();
}

}  // namespace Uvro
