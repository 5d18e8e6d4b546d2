// Keys, touches and typed text of this frame. Positions are pixels from the bottom left corner of the screen.
// The left mouse button is a finger. A press or a touch's beginning stays visible to fixed steps until one has run.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/named_enum.h"

namespace Engine {

// clang-format off
NAMED_ENUM(Key, None, Up, Down, Left, Right, Escape, Return, Space, Tab, Backspace, Delete, Home, End,
           LeftControl, RightControl, LeftShift, RightShift, LeftAlt, RightAlt,
           A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
           Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
           F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12)
// clang-format on

enum class TouchPhase { Began, Moved, Stationary, Ended };

// A touch shows as Began in one frame and as Ended in a later one, however quick the tap.
struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;
  Vec2 delta;
};

// What a window reports, and what a test sends in its place.
struct InputEvent {
  enum class Type { KeyDown, KeyRepeat, KeyUp, FingerDown, FingerMove, FingerUp, Hover, Wheel, Text };
  Type type;
  Key key = Key::None;
  int fingerId = 0;
  Vec2 position = {};  // for the wheel, notches
  std::string text = {};
};

namespace Input {

bool KeyDown(Key key);   // went down this frame
bool KeyTyped(Key key);  // went down or repeated this frame
bool KeyHeld(Key key);
bool KeyUp(Key key);
const std::vector<Touch>& Touches();
Vec2 PointerPosition();  // of the mouse or the latest finger
Vec2 Wheel();            // notches this frame; +y is away from the player
const std::string& TypedText();

void Send(InputEvent event);  // takes effect at the start of the next frame

// For Application.
void BeginFrame();
void EndFixedStep();

}  // namespace Input
}  // namespace Engine
