#pragma once

#include "data/kinds.h"
#include "engine/engine.h"
#include "engine/ui/image.h"

namespace Uvro {

// The running power-up's icon, on a disc that empties with its time.
class DurationDisc : public Component {
 public:
  void SetVisible(bool visible) { _container->SetActive(visible); }
  void SetIconImage(TorrikPowerupType type) { _iconImage->sprite = _iconSprites.at(static_cast<size_t>(type)); }
  void SetProgress(float shareLeft) { _fillDiscImage->fillAmount = Clamp01(shareLeft); }

  void Describe(Fields& f) override {
    f("_fillDiscImage", _fillDiscImage);
    f("_iconImage", _iconImage);
    f("_container", _container);
    f("_iconSprites", _iconSprites);
  }

 private:
  Ref<Image> _fillDiscImage, _iconImage;
  Ref<SceneObject> _container;
  std::vector<std::shared_ptr<Sprite>> _iconSprites;  // by TorrikPowerupType
};

}  // namespace Uvro
