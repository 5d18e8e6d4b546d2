// Shorter ways to build and search a tree of elements. Most give back their element, so that calls can be nested.
#pragma once

#include <algorithm>
#include <functional>
#include <map>

#include "engine/engine.h"
#include "engine/gui/element.h"
#include "engine/ui/sprite.h"

namespace BrondelEngine {

namespace UiElementExtensions {

using Classes = std::vector<std::string_view>;  // empty names are skipped

// Gives the element back as its own type T and not as a plain UiElement, so a nested call can
// still use what the derived type offers.
template <class T>
T& AddClass(T& visualElement, const Classes& classes) {
  for (const std::string_view name : classes) {
    if (!name.empty()) visualElement.AddToClassList(name);
  }
  return visualElement;
}

inline void RemoveClass(UiElement& visualElement, const Classes& classes) {
  for (const std::string_view name : classes) visualElement.RemoveFromClassList(name);
}

// The reference that comes back does not own the child; it is good only while some shared pointer
// holds the element.
template <class T>
T& AddTo(const std::shared_ptr<T>& child, UiElement& parent) {
  parent.Add(child);
  return *child;
}

inline void RemoveFrom(UiElement& child, UiElement& parent) { parent.Remove(child); }

// The shared pointer made here ends with this statement, so afterwards the parent must be what
// keeps the child alive.
template <class T = UiElement>
T& CreateChild(UiElement& parent, const Classes& classes = {}) {
  return AddClass(AddTo(std::make_shared<T>(), parent), classes);
}

template <class T>
T& WithManipulator(T& visualElement, std::shared_ptr<Manipulator> manipulator) {
  visualElement.AddManipulator(std::move(manipulator));
  return visualElement;
}

// Prefers the sprite's live texture, which is shared and not copied. Otherwise each call draws the
// sprite into a new texture of its own. With no sprite, or a picture without pixels, the old
// background stays.
inline void SetImageFromSprite(UiElement& imageContainer, const std::shared_ptr<Sprite>& sprite) {
  if (!sprite) return;
  if (sprite->LiveTexture()) {
    imageContainer.style.backgroundImage = sprite->LiveTexture();
  } else if (Bitmap picture = sprite->Rasterise(Int2(sprite->Size())); !picture.pixels.empty()) {
    imageContainer.style.backgroundImage = std::make_shared<Texture>(std::move(picture));
  }
}

}  // namespace UiElementExtensions

namespace UiQueryExtensions {

template <class T, class Predicate>
int CountWhere(const UiQuery<T>& query, Predicate predicate) {
  return static_cast<int>(std::ranges::count_if(query.ToList(), [&](const auto& each) { return predicate(*each); }));
}

// Builds the complete list even though one element is wanted. The result shares ownership of the
// element and is null when nothing matches.
template <class T>
std::shared_ptr<T> FirstOrDefault(const UiQuery<T>& query) {
  const auto found = query.ToList();
  return found.empty() ? nullptr : found.front();
}

// Equal keys keep their order.
template <class T, class KeySelector, class Less>
std::vector<std::shared_ptr<T>> OrderBy(const UiQuery<T>& query, KeySelector keySelector, Less less) {
  // The key is worked out once per element and stored by value, even if the selector returns a
  // reference. A multimap puts an equal key after those already there, which keeps the query's
  // order. Less must be a strict ordering.
  std::multimap<std::decay_t<std::invoke_result_t<KeySelector, T&>>, std::shared_ptr<T>, Less> byKey(less);
  for (const auto& each : query.ToList()) byKey.emplace(keySelector(*each), each);
  std::vector<std::shared_ptr<T>> sorted;
  for (const auto& entry : byKey) sorted.push_back(entry.second);
  return sorted;
}

// Sorts upwards and compares keys as float whatever the selector returns, so the whole numbers
// 16777216 and 16777217 count as equal and stay in query order. Keys must not be NaN, which has no
// place in the ordering.
template <class T, class KeySelector>
std::vector<std::shared_ptr<T>> SortByNumericValue(const UiQuery<T>& query, KeySelector keySelector) {
  return OrderBy(query, keySelector, std::less<float>());
}

}  // namespace UiQueryExtensions
}  // namespace BrondelEngine
