// What all widgets share. Their fields are plain values, read afresh whenever the interface is placed, drawn or
// touched: set one and it shows in this frame. The file forms are in docs/interface.md.
#pragma once

#include "engine/scene/component.h"

namespace Engine {

struct WidgetParts;

class Widget : public Component {
 public:
  virtual void JoinParts(WidgetParts& parts) = 0;  // says which part it plays on its object
};

// In files one number, [horizontal, vertical] or [left, top, right, bottom].
struct Edges {
  float left = 0, top = 0, right = 0, bottom = 0;

  Vec2 Total() const { return {left + right, top + bottom}; }
  Rect Inset(const Rect& rect) const { return {rect.min + Vec2(left, bottom), rect.max - Vec2(right, top)}; }
  void Read(const Data& data);
};

// A point of a rectangle, from (0, 0) at the bottom left to (1, 1). In files two numbers, or "center", "top",
// "bottom", "left", "right", "top-left", "top-right", "bottom-left" or "bottom-right".
struct Spot {
  Vec2 point{0.5f, 0.5f};

  void Read(const Data& data);
};

// A map of the plane.
struct Affine {
  Vec2 x{1, 0}, y{0, 1}, origin;

  Vec2 operator()(Vec2 p) const { return origin + x * p.x + y * p.y; }
  Affine operator*(const Affine& inner) const {
    return {x * inner.x.x + y * inner.x.y, x * inner.y.x + y * inner.y.y, (*this)(inner.origin)};
  }
  Vec2 Inverse(Vec2 p) const;  // far away when the map is flat
  Rect Bounds(const Rect& rect) const;
  bool Upright() const { return x.y == 0 && y.x == 0; }
};

}  // namespace Engine
