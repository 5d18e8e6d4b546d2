// A retained tree of plain elements, marked with class names and searched with queries. It is for tools: the game's
// screens are widgets (engine/ui/). A parent owns its children.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/draw_list.h"

namespace Engine {

class UiElement;

// Handles the pointer for the elements that it is attached to.
class Manipulator {
 public:
  virtual ~Manipulator() = default;
  virtual bool OnTouch(UiElement& element, const Touch& touch) = 0;  // true keeps it from the element's parents
};

class UiElement {
 public:
  struct Style {
    Rect rect;  // pixels from the bottom left corner of the screen
    std::shared_ptr<Texture> backgroundImage;
  };

  UiElement() = default;
  UiElement(const UiElement&) = delete;
  virtual ~UiElement();

  Style style;

  UiElement* Parent() const { return parent_; }
  const std::vector<std::shared_ptr<UiElement>>& Children() const { return children_; }
  void Add(std::shared_ptr<UiElement> child);  // last; takes it from any other parent. Throws for an ancestor
  void Remove(UiElement& child);               // throws for an element that is not its child

  const std::vector<std::string>& Classes() const { return classes_; }
  bool HasClass(std::string_view name) const;
  void AddToClassList(std::string_view name);  // once
  void RemoveFromClassList(std::string_view name) { std::erase(classes_, name); }

  void AddManipulator(std::shared_ptr<Manipulator> manipulator) { manipulators_.push_back(std::move(manipulator)); }
  bool SendTouch(const Touch& touch);  // to the frontmost element under it, then its parents; true when handled
  void Draw(DrawList& list) const;     // appends the backgrounds, parents first

 private:
  UiElement* parent_ = nullptr;
  std::vector<std::shared_ptr<UiElement>> children_;
  std::vector<std::string> classes_;
  std::vector<std::shared_ptr<Manipulator>> manipulators_;
};

// The elements of type T from the root down, depth first, that have the class if one is named.
template <class T = UiElement>
struct UiQuery {
  std::shared_ptr<UiElement> root;
  std::string className = {};

  std::vector<std::shared_ptr<T>> ToList() const {
    std::vector<std::shared_ptr<T>> found;
    if (root) Collect(root, found);
    return found;
  }

 private:
  void Collect(const std::shared_ptr<UiElement>& element, std::vector<std::shared_ptr<T>>& found) const {
    const auto match = std::dynamic_pointer_cast<T>(element);
    if (match && (className.empty() || element->HasClass(className))) found.push_back(match);
    for (const auto& child : element->Children()) Collect(child, found);
  }
};

}  // namespace Engine
