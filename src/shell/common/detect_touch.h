#pragma once

#include <optional>
#include <string>

#include "engine/engine.h"

namespace Uvro {

// Makes the collider on its object tappable through the main camera. A widget in front of it takes the tap instead.
class DetectTouch : public Component {
 public:
  std::string id;
  Event<const std::string&, SceneObject&> onTouched;  // a press on the collider was released on it

  void RemoveListeners() { onTouched.Clear(); }

  void Describe(Fields& f) override { f("id", id); }
  void OnFrame() override;
  void OnDisabled() override { pressingFinger_.reset(); }

 private:
  bool IsUnder(Vec2 pixel) const;

  std::optional<int> pressingFinger_;
};

}  // namespace Uvro
