// Pointer events. The topmost object with a PointerHandler under the pointer takes it, over its whole rectangle.
// Pictures and texts alone let it through.
#pragma once

#include "engine/scene/component.h"

namespace Engine {

struct PointerEvent {
  int fingerId = 0;
  Vec2 position;  // pixels
  Vec2 pressPosition;
  Vec2 delta;  // since the last event; for the wheel, notches
};

// A second base class for a component on a widget's object.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;

  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}     // also when another object's drag takes the finger over
  virtual void OnPointerClick(const PointerEvent&) {}  // released on this object, and not dragged

  // A drag or the wheel goes to the nearest handler, from the touched object upwards, that wants it.
  virtual bool WantsDrag(const PointerEvent&) { return false; }
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
  virtual bool OnWheel(const PointerEvent&) { return false; }

  virtual float Reach() const { return 0; }  // how far outside its rectangle it can be touched
};

// Keeps the pointer from whatever lies behind its object.
class Blocker : public Component, public PointerHandler {};

}  // namespace Engine
