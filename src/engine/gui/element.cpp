/*
 * Keeps a tree whose parents own their children through shared pointers, while each child points
 * back with a plain pointer that Add, Remove and the destructor maintain. Drawing and touch use
 * the same child order in opposite directions: a later child is drawn over an earlier one, so it
 * is also the first to be asked about a touch.
 */
#include "engine/gui/element.h"

#include <stdexcept>

#include "engine/core/ref.h"

namespace Engine {

// A child that is shared elsewhere outlives its parent, and would be left with a dangling pointer.
UiElement::~UiElement() {
  for (const auto& child : children_) child->parent_ = nullptr;
}

void UiElement::Add(std::shared_ptr<UiElement> child) {
  if (!child) throw NullReference("there is no element to add");
  for (const UiElement* ancestor = this; ancestor; ancestor = ancestor->parent_) {
    if (ancestor == child.get()) throw std::invalid_argument("an element cannot be added below itself");
  }
  // The argument holds a reference, so the child survives its old parent's letting go. Adding it
  // again to the same parent moves it to the end.
  if (child->parent_) child->parent_->Remove(*child);
  child->parent_ = this;
  children_.push_back(std::move(child));
}

// The tree may hold the last reference, so the caller's own reference to the child can dangle
// afterwards.
void UiElement::Remove(UiElement& child) {
  if (child.parent_ != this) throw std::invalid_argument("the element is not a child of this one");
  child.parent_ = nullptr;
  std::erase_if(children_, [removed = &child](const auto& each) { return each.get() == removed; });
}

bool UiElement::HasClass(std::string_view name) const {
  return std::find(classes_.begin(), classes_.end(), name) != classes_.end();
}

void UiElement::AddToClassList(std::string_view name) {
  if (!HasClass(name)) classes_.emplace_back(name);
}

bool UiElement::SendTouch(const Touch& touch) {
  // Only the frontmost child under the touch is asked. If it declines, this element's manipulators
  // come next, not the siblings behind it.
  const auto front = std::find_if(children_.rbegin(), children_.rend(),
                                  [&](const auto& child) { return child->style.rect.Contains(touch.position); });
  // Copies, since a manipulator may change the tree.
  if (front != children_.rend() && std::shared_ptr(*front)->SendTouch(touch)) return true;
  for (const auto& manipulator : std::vector(manipulators_)) {
    if (manipulator->OnTouch(*this, touch)) return true;
  }
  return false;
}

void UiElement::Draw(DrawList& list) const {
  if (style.backgroundImage) {
    const auto first = static_cast<uint32_t>(list.vertices.size());
    list.batches.push_back({style.backgroundImage, style.rect, false, static_cast<uint32_t>(list.indices.size()), 6});
    for (const Vec2& corner : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)}) {
      list.vertices.push_back(
          {style.rect.min + corner * style.rect.Size(), {corner.x, 1 - corner.y}, {255, 255, 255, 255}});
    }
    for (const uint32_t corner : {0, 1, 2, 0, 2, 3}) list.indices.push_back(first + corner);
  }
  for (const auto& child : children_) child->Draw(list);
}

}  // namespace Engine
