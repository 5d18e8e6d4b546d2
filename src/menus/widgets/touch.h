// Swipes and named taps for the menus. Taps on things in the 3D world are in shell/common/detect_touch.h.
#pragma once

#include <vector>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/ui/controls.h"

namespace Uvro {

namespace InputHelper {
inline const std::vector<Touch>& GetTouches() { return Input::Touches(); }  // good for this frame
}  // namespace InputHelper

enum class SwipeResult { BEGAN, MOVED, ENDED, NONE };

// Follows one finger.
class SwipeDetector {
 public:
  // Call it every step. The move is from where the finger went down, both parts in screen widths.
  SwipeResult Update(Vec2& move);

 private:
  enum class State { NO_TOUCH, TOUCH, SWIPE };

  static const Touch* FindFirstTouch(const std::vector<Touch>& touches);
  static const Touch* FindSameTouch(const std::vector<Touch>& touches, int fingerId);

  State _state = State::NO_TOUCH;
  Vec2 _startingTouch;
  int _fingerId = -1;
  Vec2 _lastDiff;
};

// Gives the clicks of its object's button an id. Disabling it removes all of that button's listeners.
class DetectTouchButton : public Component {
 public:
  std::string id;
  Event<const std::string&, DetectTouchButton&> onTouched;

  void RemoveListeners() { onTouched.Clear(); }

  void Describe(Fields& f) override { f("id", id); }
  void OnCreated() override { _button = Get<Button>(); }
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  Ref<Button> _button;
};

}  // namespace Uvro
