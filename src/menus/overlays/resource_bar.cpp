/*
 * Keeps the bar's counts, outfit marker and pointer in step with the save and the stored
 * preferences. Counts are read afresh on entry and whenever a message on the resources blackboard
 * asks for it, while the pointer is decided again at each OnExecute. Listeners and subscriptions
 * last from OnEnter to OnExit, so the two must stay matched.
 */
#include "menus/overlays/resource_bar.h"

#include "data/constants.h"
#include "data/save/save_load_manager.h"
#include "engine/storage/preferences.h"

namespace Uvro {
namespace {

// Only the exact text SHOW makes the pointer due; another value, such as the NO that OpenOutfit
// stores, does not.
bool PointerIsDue() { return Preferences::GetString(Constants::FirstPurchase) == "SHOW"; }

}  // namespace

void ResourcesScreen::Describe(Fields& f) {
  MenuScreen::Describe(f);
  f("featherCount", featherCount);
  f("rimuCount", rimuCount);
  f("poroporoCount", poroporoCount);
  f("oneUpCount", oneUpCount);
  f("characterButton", characterButton);
  f("characterPortrait", characterPortrait);
  f("iapStoreButton", iapStoreButton);
  f("goldCharacterPortrait", goldCharacterPortrait);
  f("silverCharacterPortrait", silverCharacterPortrait);
  f("normalCharacterPortrait", normalCharacterPortrait);
  f("outfitCalloutMarker", outfitCalloutMarker);
  f("pointer", pointer);
}

void ResourcesState::OnEnter() {
  _resourcesSc->pointer->SetActive(PointerIsDue());
  UpdateCounts();
  resourcesBlackboard().Subscribe<UpdateFeathersAndRimuMsg>(this, &ResourcesState::UpdateCounts);
  resourcesBlackboard().Subscribe<UpdateCharacterPortraitMsg>(this, &ResourcesState::UpdatePortrait);
  resourcesBlackboard().Subscribe<UpdateOutfitCalloutMarkerMsg>(this, &ResourcesState::UpdateOutfitMarker);
  _resourcesSc->characterButton->onClick.Add(this, &ResourcesState::OpenOutfit);
  _resourcesSc->iapStoreButton->onClick.Add(this, &ResourcesState::OpenStore);
  UpdateOutfitMarker();
  UvroMenuState::OnEnter();
}

void ResourcesState::OnExecute() {
  // The pointer also needs a button that can be pressed. OnEnter looks at the preference alone,
  // and this settles it.
  _resourcesSc->pointer->SetActive(PointerIsDue() && _resourcesSc->characterButton->interactable);
}

void ResourcesState::OnExit() {
  _resourcesSc->characterButton->onClick.Clear();
  _resourcesSc->iapStoreButton->onClick.Clear();
  // Each message subscribed in OnEnter needs its line here, or a broadcast could still reach this
  // state after it has left.
  resourcesBlackboard().Unsubscribe<UpdateFeathersAndRimuMsg>(this);
  resourcesBlackboard().Unsubscribe<UpdateCharacterPortraitMsg>(this);
  resourcesBlackboard().Unsubscribe<UpdateOutfitCalloutMarkerMsg>(this);
  UvroMenuState::OnExit();
}

void ResourcesState::UpdateCounts() {
  SaveLoadManager& save = *SaveLoadManager::Instance;
  _resourcesSc->featherCount->text = std::to_string(save.GetFeathers());
  _resourcesSc->rimuCount->text = std::to_string(save.GetPowerupAmount(TorrikPowerupType::RimuSeed));
  _resourcesSc->poroporoCount->text = std::to_string(save.GetPowerupAmount(TorrikPowerupType::PoroporoSeed));
  _resourcesSc->oneUpCount->text = std::to_string(save.GetPowerupAmount(TorrikPowerupType::OneUp));
}

void ResourcesState::OpenOutfit() {
  // Storing NO makes the next OnExecute hide the pointer, and it stays away until SHOW is stored
  // again.
  if (PointerIsDue()) Preferences::SetString(Constants::FirstPurchase, "NO");
  UvroController().PushSubState(GameStates::CUSTOMIZE);
}

}  // namespace Uvro
