/*
 * Turns a camera's settings and its object's pose into a projection, and converts between screen
 * pixels and the world. The pixel size comes from the target texture if the camera has one, else
 * from the screen, and aspect, projection and both conversions follow from it. While enabled, the
 * camera stands in the roster that Main searches.
 */
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/app/app.h"
#include "engine/core/roster.h"

namespace Engine {

Camera* Camera::Main() {
  Camera* main = nullptr;
  Roster<Camera>::ForEach([&](Camera& camera) {
    if (!main && camera.Object().tag == "MainCamera") main = &camera;
  });
  return main;
}

Int2 Camera::TargetPixels() const {
  Vec2 size = targetSize;
  if (size.x >= 1 && size.y >= 1 && shownAt_.x > 0 && shownAt_.y > 0) {
    // The larger ratio wins, so the picture covers the shown area: 400x200 shown at 100x100 gives
    // ratios 0.25 and 0.5, hence 200x100.
    size *= std::min(1.0f, std::max(shownAt_.x / size.x, shownAt_.y / size.y));
  }
  return Int2(glm::round(size));
}

const std::shared_ptr<Texture>& Camera::Target() {
  const Int2 size = TargetPixels();
  if (size.x <= 0 || size.y <= 0) {
    target_.reset();
  } else if (!target_ || target_->Size() != size) {
    target_ = std::make_shared<Texture>(size);
  }
  return target_;
}

Int2 Camera::PixelSize() const {
  // At least one pixel each way, so that Aspect never divides by a screen height of zero.
  return targetSize.x >= 1 && targetSize.y >= 1 ? TargetPixels() : glm::max(Screen::Size(), Int2(1));
}

float Camera::Aspect() const {
  const Vec2 size(PixelSize());
  return size.x / size.y;
}

Mat4 Camera::Projection() const {
  constexpr float kUsualAspect = 9.0f / 16;
  // An aspect of 0.45 gives 0.5625 / 0.45 = 1.25; height times 1.25 keeps the width of a 9:16
  // screen.
  const float aspect = Aspect(), opening = std::max(1.0f, kUsualAspect / aspect);
  if (orthographic) {
    const Vec2 half = Vec2(aspect, 1) * orthographicSize * opening;
    return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, nearClip, farClip);
  }
  // The width in view grows with the tangent of the half angle, not with the angle, so the tangent
  // is what gets scaled.
  const float vertical = 2 * std::atan(std::tan(glm::radians(fieldOfView) / 2) * opening);
  return glm::perspectiveLH_NO(vertical, aspect, nearClip, farClip);
}

Camera::Ray Camera::ScreenPointToRay(Vec2 pixel) const {
  const Mat4 projection = Projection();
  // Pixels become -1 to 1, then the projection's scale is divided out. That leaves the sideways
  // offset at depth 1, or in world units if orthographic.
  const Vec2 across = (pixel / Vec2(PixelSize()) * 2.0f - 1.0f) / Vec2(projection[0].x, projection[1].y);
  const Vec3 direction(orthographic ? Vec2() : across, 1);
  // Uses the direction before it is normalised: its z is 1, so the ray starts exactly on the near
  // plane.
  const Vec3 origin = orthographic ? Vec3(across, nearClip) : direction * nearClip;
  const Quat rotation = Object().Rotation();
  return {Object().Position() + rotation * origin, rotation * glm::normalize(direction)};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 seen = glm::inverse(Object().Rotation()) * (world - Object().Position());
  const Vec4 clip = Projection() * Vec4(seen, 1);
  // In perspective w is the depth, which is 0 in the camera's own plane; such a point lands
  // mid-screen.
  const Vec2 across = clip.w != 0 ? Vec2(clip) / clip.w : Vec2();
  return {(across + 1.0f) / 2.0f * Vec2(PixelSize()), seen.z};
}

void Camera::Describe(Fields& f) {
  f("fieldOfView", fieldOfView);
  f("orthographic", orthographic);
  f("orthographicSize", orthographicSize);
  f("nearClip", nearClip);
  f("farClip", farClip);
  f("depth", depth);
  f("clears", clears);
  f("clearColor", clearColor);
  f("layers", layers);
  f("fog", fog);
  f("curve", curve);
  f("light", light);
  f("targetSize", targetSize);
}

void Camera::OnEnabled() { Roster<Camera>::Add(*this); }
void Camera::OnDisabled() {
  Roster<Camera>::Remove(*this);
  target_.reset();  // and with it the surfaces that the renderer keeps for it
}

}  // namespace Engine
