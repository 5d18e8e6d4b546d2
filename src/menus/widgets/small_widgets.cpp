/*
 * Small components that act on their own object or on the ones they refer to. The largest,
 * SnapSwipe, runs in fixed steps: a swipe drags the object and measures its speed, the swipe's end
 * picks a resting place, and the steps without a swipe spring the object towards it.
 */
#include "menus/widgets/small_widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/tween.h"
#include "engine/backends/desktop.h"

namespace Uvro {
namespace {

// Seconds: the label stays full for 0.5, then fades for 0.5, so it is gone one second after the
// press.
constexpr float kCopiedHold = 0.5f, kCopiedFade = 0.5f;
constexpr float kSlowestFling = 0.1f;

}  // namespace

void ImageFit::OnLateFrame() {
  const Image* image = Get<Image>();
  RectTransform* rect = Get<RectTransform>();
  if (!image || !image->sprite || !rect) return;
  // Height over width of the sprite, times the current width: a 200 by 100 sprite in a rectangle
  // 300 wide becomes 150 high.
  const float height = image->sprite->Size().y / image->sprite->Size().x * rect->Size().x;
  rect->SetSizeDelta({rect->SizeDelta().x, height});
  if (RectTransform* parent = Object().Parent() ? Object().Parent()->Get<RectTransform>() : nullptr) {
    parent->SetSizeDelta({parent->SizeDelta().x, height});
  }
}

void CopyTextManager::Describe(Fields& f) {
  f("inputField", inputField);
  f("copiedText", copiedText);
}

void CopyTextManager::OnCreated() {
  if (Button* button = Get<Button>()) button->onClick.Add(this, &CopyTextManager::CopyText);
}

void CopyTextManager::CopyText() {
  App::TheDesktop().SetClipboard(inputField->text);
  // An earlier fade would otherwise go on lowering the alpha that the next line sets to full.
  Tweens::KillAllOf(*copiedText);
  copiedText->alpha = 1;
  Tweens::To(*copiedText, copiedText->alpha, 0.0f, kCopiedFade).Delay(kCopiedHold);
}

void AnimationEventForwarder::CallAnimationEvent() {
  if (const Action call = callback) call();  // a copy: it may clear the field
}

bool AnimationEventForwarder::OnAnimationEvent(std::string_view name) {
  if (name != "CallAnimationEvent") return false;
  CallAnimationEvent();
  return true;
}

void AlternateImages::ChangeImage(int index) {
  // With three sprites, -1 picks the first and 5 the last. The empty check must come first, since
  // clamp needs a lower bound that is not above the upper one.
  if (!sprites.empty()) Get<Image>()->sprite = sprites[std::clamp(index, 0, static_cast<int>(sprites.size()) - 1)];
}

void SnapSwipe::Describe(Fields& f) {
  f("movingObject", movingObject);
  f("snapPositions", snapPositions);
  f("swipeSpeed", swipeSpeed);
  f("springForce", springForce);
  f("damping", damping);
}

void SnapSwipe::OnFixedStep() {
  const Vec3 position = movingObject->Position();
  Vec2 move;
  switch (_swipeDetector.Update(move)) {
    case SwipeResult::BEGAN: _camStartingPos = _prevCameraPos = position; break;
    case SwipeResult::MOVED:
      _velocity = position.y - std::exchange(_prevCameraPos, position).y;
      // The move counts from the touch's start, so it is applied to the position saved at BEGAN
      // and does not add up from step to step.
      movingObject->SetPosition(_camStartingPos - kUp * move.y * swipeSpeed);
      break;
    case SwipeResult::ENDED: Settle(); break;
    case SwipeResult::NONE:
      // The pull grows with the distance left, taken as a share of the screen's width; damping
      // then removes a part of the speed, so the object comes to rest.
      _velocity += (_snapPosition.y - position.y) / static_cast<float>(Screen::Size().x) * springForce;
      _velocity -= _velocity * damping;
      movingObject->SetPosition(position + kUp * _velocity);
      break;
  }
}

void SnapSwipe::Settle() {
  if (snapPositions.empty()) return;
  float y = movingObject->Position().y;
  // Each step multiplies the speed by 1 - damping, which shrinks it only for a damping between 0
  // and 2. Outside that range the loop would not end, so it is skipped and the nearest place is
  // sought from the current height.
  const bool slowsDown = damping > 0 && damping < 2;
  // Adds up the glide still to come. A speed of 1 with damping 0.5 adds 0.5, 0.25, 0.125 and
  // 0.0625, so the place nearest to 0.9375 further on is chosen.
  for (float speed = _velocity; slowsDown && std::abs(speed) > kSlowestFling;) {
    speed -= speed * damping;
    y += speed;
  }
  const auto nearest = std::ranges::min_element(
      snapPositions, {}, [y](const Ref<SceneObject>& place) { return std::abs(place->Position().y - y); });
  const int index = static_cast<int>(nearest - snapPositions.begin());
  if (index == _selectedPosition) return;
  _selectedPosition = index;
  _snapPosition = (*nearest)->Position();
  onPositionChanged.Invoke(index);
}

}  // namespace Uvro
