/*
 * Dresses a hero model from what the wardrobe says is equipped, and animates the rainbow material.
 * A full dressing shows the hair, then puts on the accessory, the eyewear and the skin; the forms
 * without an argument fetch the equipped item and hand it to the forms that take one. Each kind of
 * spawned object has its own reference, through which the next one replaces it. The wardrobe
 * singleton must exist before a model is dressed.
 */
#include "data/cosmetics/character_appearance.h"

#include "data/cosmetics/appearance_manager.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/sprite.h"

namespace Uvro {
namespace {

TorrikAppearanceManager& Wardrobe() { return *TorrikAppearanceManager::Instance; }

// Puts a copy of the model, if there is one, exactly on the pivot, in place of what was spawned before.
void Respawn(Ref<SceneObject>& spawned, const std::shared_ptr<Template>& model, const Ref<SceneObject>& pivot) {
  if (spawned) spawned->Destroy();
  spawned = nullptr;
  if (!model) return;
  spawned = Instantiate(*model, &*pivot);
  // Overwrites whatever offset, turn or size the template was saved with, so a model has to be
  // built around its pivot.
  spawned->SetLocalPosition(Vec3(0));
  spawned->SetLocalRotation(Quat(1, 0, 0, 0));
  spawned->SetLocalScale(Vec3(1));
}

}  // namespace

void CharacterAppearanceSystem::Describe(Fields& f) {
  f("_headTransform", _headTransform);
  f("_eyeTransform", _eyeTransform);
  f("_hairTransform", _hairTransform);
  f("_additionalObjectParent", _additionalObjectParent);
  f("_skinRenderers", _skinRenderers);
  f("_initializeVisualsAutomatically", _initializeVisualsAutomatically);
  f("_overrideCurvedMaterial", _overrideCurvedMaterial);
  f("_skipAccessories", _skipAccessories);
}

void CharacterAppearanceSystem::OnStarted() {
  if (_initializeVisualsAutomatically) RefreshAppearance();
}

void CharacterAppearanceSystem::RefreshAppearance() {
  // The hair comes first because an item with hideHair turns it off again further down. Run last,
  // this would undo that.
  TurnOnHair();
  SetAccessory();
  SetEyewear();
  SetSkin();
}

void CharacterAppearanceSystem::TurnOnHair() { _hairTransform->SetActive(true); }

void CharacterAppearanceSystem::SetAccessory() { SetAccessory(Wardrobe().GetCurrentAccessory()); }
void CharacterAppearanceSystem::SetEyewear() { SetEyewear(Wardrobe().GetCurrentEyewear()); }
void CharacterAppearanceSystem::SetSkin() { SetSkin(Wardrobe().GetCurrentSkin()); }

void CharacterAppearanceSystem::SetAccessory(const AccessoryPtr& pAccessory) {
  Wear(_currentAccessory, Wardrobe().AccessoryEquipped() ? pAccessory : nullptr);
}

void CharacterAppearanceSystem::SetEyewear(const AccessoryPtr& pEyewear) {
  Wear(_currentEyewear, Wardrobe().EyewearEquipped() ? pEyewear : nullptr);
}

void CharacterAppearanceSystem::Wear(Ref<SceneObject>& worn, const AccessoryPtr& item) {
  // Returns before Respawn, so what is already worn stays and the hair is not touched.
  if (_skipAccessories) return;
  const bool onEyes = item && item->useEyePivotInsteadOfHead;
  Respawn(worn, item ? item->accessoryPrefab : nullptr, onEyes ? _eyeTransform : _headTransform);
  // Wearing an item without hideHair does not bring the hair back; that takes TurnOnHair or a full
  // RefreshAppearance.
  if (item && item->hideHair) _hairTransform->SetActive(false);
}

void CharacterAppearanceSystem::SetSkin(const SkinPtr& pSkin) {
  const TorrikSkinAsset& skin = pSkin ? *pSkin : *Wardrobe().GetBaseSkin();
  for (const auto& renderer : _skinRenderers) {
    renderer->material = _overrideCurvedMaterial ? skin.curvedMaterial : skin.material;
  }
  Respawn(_currentAdditionalObject, skin.additionalSceneObject, _additionalObjectParent);
}

void RainbowSkinAnimatorScript::Describe(Fields& f) {
  f("_rainbowSkinMaterial", _rainbowSkinMaterial);
  f("_propertyNames", _propertyNames);
  f("_minTransitionValue", _minTransitionValue);
  f("_maxTransitionValue", _maxTransitionValue);
  f("_timePerTransition", _timePerTransition);
}

void RainbowSkinAnimatorScript::SetValueToAll(float pValue) {
  for (const std::string& name : _propertyNames) _rainbowSkinMaterial->SetFloat(name, pValue);
}

void RainbowSkinAnimatorScript::OnStarted() {
  _currentIndex = 0;
  _currentTransitionTime = 0;
  SetValueToAll(_maxTransitionValue);
}

void RainbowSkinAnimatorScript::OnFrame() {
  if (_propertyNames.empty()) return;
  _currentTransitionTime += Time::Delta();
  // With values from 2 to -2 and 4 seconds a step, 1 second gives 0.25 and so a value of 1. A step
  // time of 0 fails the comparison, which avoids dividing by it and goes straight to the lowest
  // value.
  const float fallen = _currentTransitionTime < _timePerTransition ? _currentTransitionTime / _timePerTransition : 1;
  // OnStarted has to run first: until then the index is -1, which the cast would turn into a huge
  // one.
  _rainbowSkinMaterial->SetFloat(_propertyNames[static_cast<size_t>(_currentIndex)],
                                 std::lerp(_maxTransitionValue, _minTransitionValue, fallen));
  if (_currentTransitionTime <= _timePerTransition) return;
  // The time past the end of a step is dropped, so the next value starts its fall from the top.
  _currentTransitionTime = 0;
  if (++_currentIndex == std::ssize(_propertyNames)) {
    _currentIndex = 0;
    SetValueToAll(_maxTransitionValue);
  }
}

void CharacterAccessories::Describe(Fields& f) {
  f("accessoryName", accessoryName);
  f("cost", cost);
  f("premiumCost", premiumCost);
  f("accessoryIcon", accessoryIcon);
}

}  // namespace Uvro
