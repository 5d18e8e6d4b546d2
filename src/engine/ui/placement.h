// Where widgets are. Nothing is remembered between calls, so nothing can be stale, and hidden screens cost nothing.
#pragma once

#include <array>
#include <vector>

#include "engine/ui/widget.h"

namespace Engine {

class Canvas;
class CanvasGroup;
class Control;
class Graphic;
class Image;
class Layout;
class RectTransform;

// The enabled widgets of one object.
struct WidgetParts {
  SceneObject* object = nullptr;
  RectTransform* transform = nullptr;
  Canvas* canvas = nullptr;
  CanvasGroup* group = nullptr;
  Layout* layout = nullptr;
  Control* control = nullptr;
  Image* image = nullptr;
  std::array<Graphic*, 4> graphics{};  // null after the last
  bool masks = false;

  static WidgetParts Of(SceneObject& object);

  bool HasOwnWidth() const;  // given or fitted, as against stretched
  bool HasOwnHeight() const;
  // With its margins. The width is for when there is that much room, or any when 0.
  float WantedWidth(float room) const;
  float WantedHeight(float width) const;
};

struct Placement {
  Rect rect;  // around the pivot
  Affine toScreen;
};

Placement Locate(SceneObject& object);
Placement LocateParent(SceneObject& object);

// A widget as this frame shows it.
struct ShownWidget {
  WidgetParts parts;
  Placement place;
  Rect clip;                     // pixels
  std::pair<int, size_t> depth;  // its canvas's order, then its place in the hierarchy
  float alpha = 1;
  float press = 0;  // of its own control
  bool grey = false;
  bool touchable = true;
};

enum class Purpose { Touch, Draw };  // a pressed control shrinks for the eye, but not for the finger

std::vector<ShownWidget> ShownWidgets(Purpose purpose);  // back to front

}  // namespace Engine
