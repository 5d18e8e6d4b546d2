/*
 * Merges keys and single-finger swipes into one set of flags per call. A swipe is measured from
 * where the touch began, and the state kept between calls makes sure that it reports one move.
 */
#include "runner/input_reader.h"

#include "engine/input/input.h"

namespace Uvro {
namespace {

constexpr float kSwipeShareOfWidth = 0.025f;

bool Held(Key arrow, Key letter) { return Input::KeyHeld(arrow) || Input::KeyHeld(letter); }
bool Pressed(Key arrow, Key letter) { return Input::KeyDown(arrow) || Input::KeyDown(letter); }

}  // namespace

InputFlags InputReader::ReadInput() {
  InputFlags flags{.up = Pressed(Key::Up, Key::W),
                   .down = Pressed(Key::Down, Key::S),
                   .left = Pressed(Key::Left, Key::A),
                   .right = Pressed(Key::Right, Key::D),
                   .holdUp = Held(Key::Up, Key::W),
                   .holdDown = Held(Key::Down, Key::S),
                   .holdLeft = Held(Key::Left, Key::A),
                   .holdRight = Held(Key::Right, Key::D)};
  // With two or more fingers, or none, the keys alone count.
  if (Input::Touches().size() != 1) return flags;

  const Touch& touch = Input::Touches().front();
  if (touch.phase == TouchPhase::Began) {
    // A swipe whose end nobody read must not be measured against this new touch.
    _startingTouch = touch.position;
    _isSwiping = true;
    return flags;
  }
  // Read before the end of the touch clears the state, so a quick flick can still count in its
  // last frame.
  if (_isSwiping) ReadSwipe(touch.position, flags);
  if (touch.phase == TouchPhase::Ended) _isSwiping = false;
  return flags;
}

void InputReader::ReadSwipe(Vec2 position, InputFlags& flags) {
  // Both axes are divided by the width, so the same distance is needed either way: over 25 pixels
  // on a screen 1000 wide.
  const Vec2 move = (position - _startingTouch) / static_cast<float>(Screen::Size().x);
  const Vec2 size = glm::abs(move);
  if (std::max(size.x, size.y) <= kSwipeShareOfWidth) return;
  if (size.y > size.x) {
    (move.y < 0 ? flags.down : flags.up) = true;
  } else {
    (move.x < 0 ? flags.left : flags.right) = true;
  }
  // The rest of this touch gives no further move.
  _isSwiping = false;
}

}  // namespace Uvro
