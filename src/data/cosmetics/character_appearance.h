// The components of a hero model that show its outfit.
#pragma once

#include "data/cosmetics/appearance_config.h"

namespace Engine {
class MeshRenderer;
}

namespace Uvro {

// Dresses a hero model. What it spawns is replaced by the next dressing of that kind, and goes with the model.
class CharacterAppearanceSystem : public Component {
 public:
  void RefreshAppearance();  // in everything that is equipped
  void TurnOnHair();

  // The forms without an argument take the equipped item. No accessory or eyewear shows while none is equipped.
  void SetAccessory(const AccessoryPtr& pAccessory);
  void SetEyewear(const AccessoryPtr& pEyewear);
  void SetSkin(const SkinPtr& pSkin);  // null for the base skin
  void SetAccessory();
  void SetEyewear();
  void SetSkin();

  void Describe(Fields& f) override;
  void OnStarted() override;

 private:
  void Wear(Ref<SceneObject>& worn, const AccessoryPtr& item);

  Ref<SceneObject> _headTransform, _eyeTransform, _hairTransform, _additionalObjectParent;
  std::vector<Ref<MeshRenderer>> _skinRenderers;
  bool _initializeVisualsAutomatically = false;
  bool _overrideCurvedMaterial = false;
  bool _skipAccessories = false;

  Ref<SceneObject> _currentAccessory, _currentEyewear, _currentAdditionalObject;
};

// Lets the named values of the rainbow material fall one after another, and raises them all again after the last.
// The material is shared, so every model that wears it shows the same phase.
class RainbowSkinAnimatorScript : public Component {
 public:
  void SetValueToAll(float pValue);

  void Describe(Fields& f) override;
  void OnStarted() override;
  void OnFrame() override;

 private:
  std::shared_ptr<Material> _rainbowSkinMaterial;
  std::vector<std::string> _propertyNames;
  float _minTransitionValue = -2;
  float _maxTransitionValue = 2;
  float _timePerTransition = 0;

  int _currentIndex = -1;
  float _currentTransitionTime = 0;
};

// The data of an accessory in an older scheme, which no code reads.
class CharacterAccessories : public Component {
 public:
  std::string accessoryName;
  int cost = 0;
  int premiumCost = 0;
  std::shared_ptr<Sprite> accessoryIcon;

  void Describe(Fields& f) override;
};

}  // namespace Uvro
