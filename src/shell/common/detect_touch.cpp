/*
 * Follows one finger from its press on the collider to its release, and raises onTouched if the
 * release is on the collider too.
 */
#include "shell/common/detect_touch.h"

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"

namespace Uvro {

void DetectTouch::OnFrame() {
  for (const Touch& touch : Input::Touches()) {
    // A second finger that presses the collider replaces the first, whose release then counts for
    // nothing.
    if (touch.phase == TouchPhase::Began && IsUnder(touch.position)) pressingFinger_ = touch.fingerId;
    if (touch.phase != TouchPhase::Ended || pressingFinger_ != touch.fingerId) continue;
    pressingFinger_.reset();
    if (IsUnder(touch.position)) onTouched.Invoke(id, Object());
  }
}

bool DetectTouch::IsUnder(Vec2 pixel) const {
  const Camera* camera = Camera::Main();
  if (!camera || Ui::WidgetAt(pixel)) return false;
  const Camera::Ray ray = camera->ScreenPointToRay(pixel);
  const auto hit = Physics::Raycast(ray.origin, ray.direction, camera->farClip);
  // Another collider in front takes the hit.
  return hit && &hit->collider->Object() == &Object();
}

}  // namespace Uvro
