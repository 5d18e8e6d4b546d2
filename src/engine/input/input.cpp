/*
 * Events wait in a queue until BeginFrame applies them in order to the state that the queries
 * read. Presses and touches are kept in two views, one for the frame and one for fixed steps.
 * BeginFrame renews the first and merges it into the second, which EndFixedStep resets after a
 * step has seen it.
 */
#include "engine/input/input.h"

#include <bitset>
#include <deque>

#include "engine/core/app_local.h"
#include "engine/core/time.h"

namespace Engine::Input {
namespace {

using Keys = std::bitset<static_cast<size_t>(Key::F12) + 1>;
using Type = InputEvent::Type;

struct InputState {
  std::deque<InputEvent> queue;
  Keys held, down, typed, up;
  Keys downSinceStep;
  std::vector<Touch> touches;
  std::vector<Touch> touchesForStep;
  Vec2 pointer, wheel;
  std::string text;
};

InputState& State() { return AppLocal<InputState>(); }
size_t Index(Key key) { return static_cast<size_t>(key); }

Touch* FindTouch(std::vector<Touch>& touches, int fingerId) {
  const auto found = std::find_if(touches.begin(), touches.end(), [=](auto& t) { return t.fingerId == fingerId; });
  return found == touches.end() ? nullptr : &*found;
}

// False when the event has to wait for the next frame, because this one shows its finger beginning or ending.
bool ApplyFinger(InputState& input, const InputEvent& event) {
  // A refused event stays at the head of the queue and holds back all those behind it, keys
  // included, so the order is kept.
  Touch* touch = FindTouch(input.touches, event.fingerId);
  if (touch && (touch->phase == TouchPhase::Began || touch->phase == TouchPhase::Ended)) return false;
  input.pointer = event.position;
  if (touch) {
    // Adds up, since several moves can arrive in one frame: moves of 3 and 4 pixels show as 7.
    touch->delta += event.position - touch->position;
    touch->position = event.position;
    touch->phase = event.type == Type::FingerUp ? TouchPhase::Ended : TouchPhase::Moved;
  } else if (event.type == Type::FingerDown) {
    input.touches.push_back({event.fingerId, TouchPhase::Began, event.position, {}});
  }
  return true;
}

bool Apply(InputState& input, const InputEvent& event) {
  const size_t key = Index(event.key);
  switch (event.type) {
    case Type::KeyDown: input.held[key] = input.down[key] = input.typed[key] = true; break;
    case Type::KeyRepeat: input.typed[key] = true; break;
    // The press is not cleared, so a key that goes down and up within one frame reports both,
    // though it is not held.
    case Type::KeyUp:
      input.up[key] = true;
      input.held[key] = false;
      break;
    case Type::FingerDown:
    case Type::FingerMove:
    case Type::FingerUp: return ApplyFinger(input, event);
    case Type::Hover: input.pointer = event.position; break;
    case Type::Wheel: input.wheel += event.position; break;
    case Type::Text: input.text += event.text; break;
  }
  return true;
}

void SettleTouches(std::vector<Touch>& touches) {
  std::erase_if(touches, [](const Touch& touch) { return touch.phase == TouchPhase::Ended; });
  for (Touch& touch : touches) touch = {touch.fingerId, TouchPhase::Stationary, touch.position, {}};
}

}  // namespace

bool KeyDown(Key key) { return (Time::InFixedStep() ? State().downSinceStep : State().down)[Index(key)]; }
bool KeyTyped(Key key) { return State().typed[Index(key)]; }
bool KeyHeld(Key key) { return State().held[Index(key)]; }
bool KeyUp(Key key) { return State().up[Index(key)]; }
const std::vector<Touch>& Touches() { return Time::InFixedStep() ? State().touchesForStep : State().touches; }
Vec2 PointerPosition() { return State().pointer; }
Vec2 Wheel() { return State().wheel; }
const std::string& TypedText() { return State().text; }

void Send(InputEvent event) { State().queue.push_back(std::move(event)); }

void BeginFrame() {
  InputState& input = State();
  // While time stands still no step will run, and a press must not wait for one.
  if (Time::Scale() == 0) EndFixedStep();
  input.down = input.typed = input.up = {};
  input.wheel = {};
  input.text.clear();
  // Must come before the queue is read, for it ends the phases that make ApplyFinger refuse. A tap
  // whose down and up are queued together shows as Began now and Ended in the next frame, and is
  // gone in the one after.
  SettleTouches(input.touches);
  while (!input.queue.empty() && Apply(input, input.queue.front())) input.queue.pop_front();

  // Gathered over frames, since several may pass without a step.
  input.downSinceStep |= input.down;
  // A beginning that no step has seen stays as it was, even if the finger has moved since; other
  // entries are replaced by this frame's.
  std::erase_if(input.touchesForStep, [](const Touch& touch) { return touch.phase != TouchPhase::Began; });
  for (const Touch& touch : input.touches) {
    if (!FindTouch(input.touchesForStep, touch.fingerId)) input.touchesForStep.push_back(touch);
  }
}

void EndFixedStep() {
  InputState& input = State();
  input.downSinceStep = {};
  // A second step in the same frame then finds the touches stationary, with no delta, and the
  // ended ones gone.
  input.touchesForStep = input.touches;
  SettleTouches(input.touchesForStep);
}

}  // namespace Engine::Input
