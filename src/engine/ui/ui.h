// The interface as a whole: its two steps of the frame, and what a test or a driver asks of it. No GPU is needed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/scene_object.h"

namespace Engine {

struct DrawList;

namespace Ui {

SceneObject* WidgetAt(Vec2 pixel);  // what would take the pointer there; null where it reaches the world
bool IsTyping();                    // an input field has the keys

struct Tappable {
  Ref<SceneObject> object;
  Vec2 pixel;  // a tap here reaches it
};
// Visible, interactable and not covered, front to back. Blockers and scroll views are left out.
std::vector<Tappable> Tappables();
// Of the frontmost tappable widget of that name ("a/b" is a b below an a), which is scrolled into view if need be.
std::optional<Vec2> FindTapPoint(std::string_view name);
std::vector<std::string> VisibleTexts();  // without markup, back to front

// For Application.
void DispatchPointer();
void Draw(DrawList& list);  // appends to it

}  // namespace Ui

void RegisterWidgetTypes();

}  // namespace Engine
