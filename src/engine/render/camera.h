// Films the scene along its object's forward axis. Screen points are pixels from the bottom left corner.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "engine/render/atmosphere.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"

namespace Engine {

class Camera : public Component {
 public:
  struct Ray {
    Vec3 origin;
    Vec3 direction;  // of length 1
  };

  // Vertical, in degrees. On a screen narrower than 9:16 it opens up, so that the same width stays in view.
  float fieldOfView = 60;
  bool orthographic = false;
  float orthographicSize = 5;  // half the height in view
  float nearClip = 0.3f;
  float farClip = 120;
  int depth = 0;       // cameras draw by rising depth
  bool clears = true;  // false draws over the cameras before it
  Color clearColor{0.55f, 0.8f, 0.95f};
  LayerMask layers = LayerMask::All();
  std::array<float, kLayerCount> layerCullDistances{};  // 0 is the far plane
  bool fog = true;
  bool curve = true;
  std::optional<Light> light;

  // With a size, it draws into Target() instead of the screen: on a transparent ground, without fog or curve, and only
  // in frames in which the interface shows that texture. The texture goes when the camera is disabled.
  Vec2 targetSize;
  const std::shared_ptr<Texture>& Target();  // null for a camera that draws to the screen
  // Where the picture is shown smaller than `targetSize`, the target is no larger than it is shown, in the same
  // proportions. Zero undoes it.
  void ShowAt(Vec2 pixels) { shownAt_ = pixels; }

  static Camera* Main();  // the first running camera whose object is tagged "MainCamera"

  Int2 PixelSize() const;
  float Aspect() const;
  Mat4 Projection() const;
  // Neither knows of the world curve.
  Ray ScreenPointToRay(Vec2 pixel) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;  // z is the depth before the camera

  void Describe(Fields& f) override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  Int2 TargetPixels() const;

  std::shared_ptr<Texture> target_;
  Vec2 shownAt_;
};

}  // namespace Engine
