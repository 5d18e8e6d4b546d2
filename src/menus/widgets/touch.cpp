/*
 * Turns raw touches into swipe results, and button clicks into events with an id. SwipeDetector
 * waits for a finger to go down, follows it by its id, and calls it a swipe once it has moved far
 * enough; a shorter touch gives NONE throughout.
 */
#include "menus/widgets/touch.h"

namespace Uvro {

const Touch* SwipeDetector::FindFirstTouch(const std::vector<Touch>& touches) {
  const auto found = std::ranges::find(touches, TouchPhase::Began, &Touch::phase);
  return found == touches.end() ? nullptr : &*found;
}

const Touch* SwipeDetector::FindSameTouch(const std::vector<Touch>& touches, int fingerId) {
  const auto found = std::ranges::find(touches, fingerId, &Touch::fingerId);
  return found == touches.end() ? nullptr : &*found;
}

SwipeResult SwipeDetector::Update(Vec2& move) {
  constexpr float kShortestSwipe = 0.01f;
  const std::vector<Touch>& touches = InputHelper::GetTouches();
  move = {};

  if (_state == State::NO_TOUCH) {
    if (const Touch* touch = FindFirstTouch(touches)) {
      // Position and id are copied because the touch list is good for one frame only.
      _startingTouch = touch->position;
      _fingerId = touch->fingerId;
      _state = State::TOUCH;
    }
    return SwipeResult::NONE;
  }

  const Touch* touch = FindSameTouch(touches, _fingerId);
  // A finger that has vanished, or an id that begins anew, ends the touch as a lift does.
  if (!touch || touch->phase == TouchPhase::Began || touch->phase == TouchPhase::Ended) {
    if (std::exchange(_state, State::NO_TOUCH) != State::SWIPE) return SwipeResult::NONE;
    // The finger may be gone, so the last known move is reported.
    move = _lastDiff;
    return SwipeResult::ENDED;
  }

  move = _lastDiff = (touch->position - _startingTouch) / static_cast<float>(Screen::Size().x);
  if (_state == State::SWIPE) return SwipeResult::MOVED;
  // On a screen 1000 wide, 5 pixels is 0.005 and still a tap; 20 is 0.02 and begins a swipe.
  if (glm::length(move) <= kShortestSwipe) return SwipeResult::NONE;
  _state = State::SWIPE;
  return SwipeResult::BEGAN;
}

void DetectTouchButton::OnEnabled() {
  _button->onClick.Add(this, [this] { onTouched.Invoke(id, *this); });
}

void DetectTouchButton::OnDisabled() {
  if (_button) _button->onClick.Clear();
}

}  // namespace Uvro
