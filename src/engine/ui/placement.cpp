/*
 * Places widgets by two routes that must agree. Locate climbs from one object to the screen
 * through LocateParent, then places each level on the way back; ShownWidgets walks down from the
 * outermost canvases through Collect, handing alpha, clip, order and greying on to the children.
 * Both give a child its layout's cell or go by its anchors, and both end in Put, but only Collect
 * applies group alpha and the shrinking of pressed controls.
 */
#include "engine/ui/placement.h"

#include "engine/app/app.h"
#include "engine/core/roster.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"

namespace Engine {
namespace {

Rect WholeScreen() { return {{}, Vec2(Screen::Size())}; }

// The rectangle keeps the reference width while its height follows the window: at scale 0.5, a
// window 960 pixels high is 1920 units, from -960 to 960 around the centre.
Placement ScreenPlacement() {
  const float scale = Canvas::Scale();
  const Rect screen = WholeScreen();
  const Vec2 half = Vec2(Canvas::kReference.x, screen.max.y / scale) / 2.0f;
  return {{-half, half}, {{scale, 0}, {0, scale}, screen.Center()}};
}

bool Fits(const RectTransform& transform, int axis) {
  return transform.fit == Fit::Both || transform.fit == (axis == 0 ? Fit::Width : Fit::Height);
}

bool IsSized(const RectTransform* transform, int axis) {
  if (!transform || Fits(*transform, axis)) return false;
  const Anchors anchors = transform->GetAnchors();
  return anchors.min[axis] == anchors.max[axis];
}

Edges MarginOf(const WidgetParts& parts) { return parts.transform ? parts.transform->margin : Edges(); }

bool FollowsLayout(const WidgetParts& parts) {
  return parts.transform ? !parts.transform->ignoreLayout : parts.graphics[0] || parts.layout;
}

// Collect hands out cells by the same two tests in the same order, so a change to the filter here
// must be made there too, or children get each other's cells.
Layout::Children LaidOutChildren(const SceneObject& parent) {
  Layout::Children children;
  for (int i = 0; i < parent.ChildCount(); ++i) {
    if (!parent.Child(i).ActiveSelf()) continue;
    const WidgetParts child = WidgetParts::Of(parent.Child(i));
    if (FollowsLayout(child)) children.push_back(child);
  }
  return children;
}

// What its layout or graphics need on one axis, within its least and greatest size.
float ContentExtent(const WidgetParts& parts, int axis, float width) {
  float extent = 0;
  if (const Layout* layout = parts.layout) {
    const Vec2 padding = layout->padding.Total();
    // At least 1, since a 0 would ask for the size at any width.
    const float inner = width > 0 ? std::max(width - padding.x, 1.0f) : 0;
    extent = layout->Measure(LaidOutChildren(*parts.object), inner)[axis] + padding[axis];
  } else {
    for (Graphic* graphic : parts.graphics) {
      if (graphic) extent = std::max(extent, graphic->PreferredSize(width)[axis]);
    }
  }
  if (const RectTransform* transform = parts.transform) {
    // The limit comes after the given size and so wins over it: content 300, size 400 and limit
    // 350 give 350.
    extent = std::max(extent, transform->SizeDelta()[axis]);
    if (transform->limit[axis] > 0) extent = std::min(extent, transform->limit[axis]);
  }
  return extent;
}

// Puts a rectangle of that size with its pivot at a point of the parent.
Placement Put(const WidgetParts& parts, const Affine& parent, Vec2 point, Vec2 size, Vec2 pivot) {
  const SceneObject& object = *parts.object;
  const Vec2 scale(object.LocalScale());
  Affine local{{scale.x, 0}, {0, scale.y}, point + Vec2(object.LocalPosition())};
  if (const Quat& turn = object.LocalRotation(); turn != Quat()) {
    local.x = Vec2(turn * kRight) * scale.x;
    local.y = Vec2(turn * kUp) * scale.y;
  }
  // Margins wider than the parent can make a size negative, which becomes 0. With pivot (0, 1), a
  // size of 200 x 100 spans (0, -100) to (200, 0).
  size = glm::max(size, 0.0f);
  return {{-size * pivot, size * (1.0f - pivot)}, parent * local};
}

Placement PlaceByAnchors(const WidgetParts& parts, const Placement& parent) {
  const RectTransform* transform = parts.transform;
  if (!transform) return Put(parts, parent.toScreen, parent.rect.Center(), parent.rect.Size(), Vec2(0.5f));

  const Anchors anchors = transform->GetAnchors();
  Rect room = parent.rect;
  if (anchors.window) {
    const Vec2 a = parent.toScreen.Inverse({}), b = parent.toScreen.Inverse(WholeScreen().max);
    // A turned or mirrored parent can swap the window's corners, so they are sorted again on each
    // axis.
    room = {glm::min(a, b), glm::max(a, b)};
  }
  room = transform->margin.Inset(room);
  const Rect span{room.min + room.Size() * anchors.min, room.min + room.Size() * anchors.max};
  Vec2 size = span.Size() + transform->SizeDelta();
  if (Fits(*transform, 0)) size.x = ContentExtent(parts, 0, 0);
  if (Fits(*transform, 1)) size.y = ContentExtent(parts, 1, size.x);
  const Vec2 pivot = transform->Pivot();
  return Put(parts, parent.toScreen, span.min + span.Size() * pivot + transform->AnchoredPosition(), size, pivot);
}

Placement PlaceInCell(const WidgetParts& parts, const Placement& parent, const Rect& cell) {
  const Rect rect = MarginOf(parts).Inset(cell);
  const Vec2 pivot = parts.transform ? parts.transform->Pivot() : Vec2(0.5f);
  const Vec2 offset = parts.transform ? parts.transform->AnchoredPosition() : Vec2();
  return Put(parts, parent.toScreen, rect.min + rect.Size() * pivot + offset, rect.Size(), pivot);
}

bool IsOutermost(const SceneObject& object) {
  return !object.Parent() || (object.Get<Canvas>() && !object.Parent()->GetInParents<Canvas>());
}

// Takes `shown` by value: what is changed here reaches this widget's children through their
// copies, but not its siblings.
void Collect(ShownWidget shown, Purpose purpose, std::vector<ShownWidget>& all) {
  const WidgetParts& parts = shown.parts;
  if (const CanvasGroup* group = parts.group) {
    shown.alpha *= Clamp01(group->alpha);
    shown.touchable &= group->blocksPointer;
  }
  Affine& toScreen = shown.place.toScreen;
  // Nothing below could be seen either, so the whole branch is dropped, for touches too.
  if (shown.alpha <= 0 || toScreen.x == Vec2() || toScreen.y == Vec2()) return;
  if (parts.canvas && parts.canvas->order) {
    shown.depth.first = *parts.canvas->order;
    // An order of its own also frees a canvas from the masks above it; its children inherit both.
    shown.clip = WholeScreen();
  }

  shown.press = 0;
  if (const Control* control = parts.control; control && purpose == Purpose::Draw) {
    shown.grey |= !control->interactable && control->dimsWhenOff;
    shown.press = control->Press();
    // Scaled about the rectangle's centre, which maps to itself. With a pressScale of 0.9 and a
    // press of 0.5 the scale is 1 - 0.1 * 0.5 = 0.95, and the children shrink along with it.
    const float scale = 1 + (control->pressScale - 1) * shown.press;
    if (scale != 1) toScreen = toScreen * Affine{{scale, 0}, {0, scale}, shown.place.rect.Center() * (1 - scale)};
  }
  // The index is unique and a parent's is lower than its children's, so within one order the sort
  // puts children in front.
  shown.depth.second = all.size();
  all.push_back(shown);

  // From here on `shown` is changed for the children only, as the widget itself is already in the
  // list. A turned mask clips to its upright bounds.
  if (parts.masks) shown.clip = shown.clip.Intersection(toScreen.Bounds(shown.place.rect));
  if (parts.image) toScreen.origin -= toScreen.y * parts.image->Sunk(shown.press);

  const SceneObject& object = *parts.object;
  std::vector<Rect> cells;
  if (parts.layout) cells = parts.layout->Cells(LaidOutChildren(object), parts.layout->padding.Inset(shown.place.rect));
  auto cell = cells.begin();
  for (int i = 0; i < object.ChildCount(); ++i) {
    if (!object.Child(i).ActiveSelf()) continue;
    ShownWidget child = shown;
    child.parts = WidgetParts::Of(object.Child(i));
    child.place = parts.layout && FollowsLayout(child.parts) ? PlaceInCell(child.parts, shown.place, *cell++)
                                                             : PlaceByAnchors(child.parts, shown.place);
    Collect(child, purpose, all);
  }
}

}  // namespace

WidgetParts WidgetParts::Of(SceneObject& object) {
  WidgetParts parts{&object};
  for (const auto& component : object.Components()) {
    if (!component->Enabled()) continue;
    if (auto* widget = dynamic_cast<Widget*>(component.get())) widget->JoinParts(parts);
  }
  return parts;
}

bool WidgetParts::HasOwnWidth() const { return IsSized(transform, 0) || (transform && Fits(*transform, 0)); }
bool WidgetParts::HasOwnHeight() const { return IsSized(transform, 1) || (transform && Fits(*transform, 1)); }

// A given width is returned whatever the room: 300 with margins of 10 on both sides wants 320 even
// in 250, while measured content would be cut to 250.
float WidgetParts::WantedWidth(float room) const {
  const float margin = MarginOf(*this).Total().x;
  if (IsSized(transform, 0)) return transform->SizeDelta().x + margin;
  const float width = ContentExtent(*this, 0, 0) + margin;
  return room > 0 ? std::min(width, room) : width;
}

float WidgetParts::WantedHeight(float width) const {
  const Vec2 margin = MarginOf(*this).Total();
  if (IsSized(transform, 1)) return transform->SizeDelta().y + margin.y;
  return ContentExtent(*this, 1, std::max(width - margin.x, 1.0f)) + margin.y;
}

Placement LocateParent(SceneObject& object) {
  return IsOutermost(object) ? ScreenPlacement() : Locate(*object.Parent());
}

Placement Locate(SceneObject& object) {
  const WidgetParts parts = WidgetParts::Of(object);
  const Placement parent = LocateParent(object);
  const Layout* layout = object.Parent() ? WidgetParts::Of(*object.Parent()).layout : nullptr;
  if (layout) {
    const Layout::Children children = LaidOutChildren(*object.Parent());
    for (size_t i = 0; i < children.size(); ++i) {
      if (children[i].object != &object) continue;
      return PlaceInCell(parts, parent, layout->Cells(children, layout->padding.Inset(parent.rect))[i]);
    }
  }
  // Reached under a layout too, when the child is inactive or ignores the layout and so has no
  // cell.
  return PlaceByAnchors(parts, parent);
}

std::vector<ShownWidget> ShownWidgets(Purpose purpose) {
  std::vector<ShownWidget> all;
  all.reserve(256);
  Roster<Canvas>::ForEach([&](Canvas& canvas) {
    SceneObject& object = canvas.Object();
    // Inner canvases are met on the way down from the outer one and would otherwise be listed
    // twice.
    if (IsOutermost(object)) Collect({WidgetParts::Of(object), Locate(object), WholeScreen()}, purpose, all);
  });
  std::ranges::sort(all, {}, &ShownWidget::depth);
  return all;
}

}  // namespace Engine
