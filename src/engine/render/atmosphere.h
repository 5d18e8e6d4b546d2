// Light, fog and the values that all materials share. They belong to the application and outlast a scene.
#pragma once

#include <optional>
#include <string_view>

#include "engine/scene/component.h"

namespace Engine {

// A face shows its colour times (ambient + sun). The ambient light goes from `ground` below to `sky` above.
struct Light {
  Vec3 direction{-0.55f, 0.75f, -0.38f};  // towards the sun
  Color sun{0.42f, 0.38f, 0.28f};
  Color sky{0.73f, 0.76f, 0.83f};
  Color ground{0.62f, 0.61f, 0.67f};

  static Light From(Vec3 viewDirection);  // the usual light, over the left shoulder of one who looks that way
  void Describe(Fields& f);
};

// Linear in the depth from the camera.
struct Fog {
  bool enabled = false;
  Color color{0.8f, 0.9f, 1};
  float start = 30;
  float end = 110;
};

Fog& SceneFog();
Light& SceneLight();  // unless the camera or the sky it sees has a light of its own

// Global shader values; 0 until set. With d the distance from the camera along z, "_CurveStrength" lowers the world by
// value * d * d and "_CurveStrengthX" moves it right likewise. "_BlinkingValue" flashes the materials that blink.
namespace ShaderGlobals {

int Id(std::string_view name);
void Set(int id, float value);
void Set(std::string_view name, float value);
float Get(std::string_view name);

}  // namespace ShaderGlobals

// For a scene whose code sets neither: sets the fog and the light while it is enabled.
class Atmosphere : public Component {
 public:
  std::optional<Color> fogColor;  // no fog without it
  float fogStart = 30;
  float fogEnd = 110;
  std::optional<Light> light;

  void Describe(Fields& f) override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  Fog fogBefore_;
  Light lightBefore_;
};

}  // namespace Engine
