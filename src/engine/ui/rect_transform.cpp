/*
 * Reads margins, spots and anchors from data, and keeps a rectangle's settings consistent as they
 * change. Anchors with stretchUnsized set are provisional: GetAnchors settles them from size and
 * fit, and SetSizeDelta and Place store the settled form. Questions about the actual rectangle go
 * through Locate, so each one costs a climb to the outermost object.
 */
#include "engine/ui/rect_transform.h"

#include "engine/ui/placement.h"

namespace Engine {

void Edges::Read(const Data& data) {
  const bool pair = data.IsList() && data.Items().size() == 2;
  const Vec4 sides = pair ? Vec4(data.Vector2(), data.Vector2()) : data.Vector4();
  *this = {sides.x, sides.y, sides.z, sides.w};
}

void Spot::Read(const Data& data) {
  static constexpr std::string_view kNames[] = {"bottom-left", "bottom",   "bottom-right", "left",     "center",
                                                "right",       "top-left", "top",          "top-right"};
  if (!data.IsText()) {
    point = data.Vector2();
    return;
  }
  const auto index = std::ranges::find(kNames, data.Text()) - std::begin(kNames);
  if (index == std::ssize(kNames)) data.Fail("expected a spot such as \"center\", \"top\" or \"bottom-left\"");
  // The names run in rows of three from the bottom: "right" is index 5, so column 2 and row 1,
  // halved to (1, 0.5).
  point = Vec2(index % 3, index / 3) / 2.0f;
}

Vec2 Affine::Inverse(Vec2 p) const {
  const float determinant = x.x * y.y - x.y * y.x;
  // Flattened axes have no inverse, so the answer is a point far from ordinary rectangles, which a
  // hit test then misses.
  if (determinant == 0) return Vec2(1e9f);
  p -= origin;
  return Vec2(p.x * y.y - p.y * y.x, p.y * x.x - p.x * x.y) / determinant;
}

Rect Affine::Bounds(const Rect& rect) const {
  const Vec2 center = (*this)(rect.Center()), half = rect.Size() / 2.0f;
  const Vec2 extent = glm::abs(x) * half.x + glm::abs(y) * half.y;
  return {center - extent, center + extent};
}

void Anchors::Read(const Data& data) {
  if (data.IsText() && data.Text() == "window") {
    *this = {Vec2(0), Vec2(1), false, true};
  } else if (data.IsList() && data.Items().size() == 4) {
    const Vec4 corners = data.Vector4();
    *this = {{corners.x, corners.y}, {corners.z, corners.w}, false};
  } else {
    const Vec2 point = ReadAs<Spot>(data).point;
    *this = {point, point};
  }
}

Anchors RectTransform::GetAnchors() const {
  Anchors anchors = anchors_;
  // The flag is cleared in the copy alone. A "top" spot with size (0, 120) becomes a bar: anchors
  // 0 to 1 across, 1 to 1 upwards.
  if (!std::exchange(anchors.stretchUnsized, false)) return anchors;
  const bool fitted[] = {fit == Fit::Width || fit == Fit::Both, fit == Fit::Height || fit == Fit::Both};
  for (int axis = 0; axis < 2; ++axis) {
    if (size_[axis] != 0 || fitted[axis]) continue;
    anchors.min[axis] = 0;
    anchors.max[axis] = 1;
  }
  return anchors;
}

void RectTransform::SetSizeDelta(Vec2 size) {
  // Settled with the old size, or a later size of 0 would make a fixed axis stretch.
  anchors_ = GetAnchors();
  size_ = size;
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  // Pins the pivot first, as an unset one would follow the new anchors.
  SetPivot(Pivot());
  anchors_ = {min, max, false};
}

Vec2 RectTransform::Pivot() const {
  if (pivot_) return pivot_->point;
  const Anchors anchors = GetAnchors();
  return glm::mix(Vec2(0.5f), anchors.min, glm::equal(anchors.min, anchors.max));
}

void RectTransform::SetOffsetMin(Vec2 offset) {
  const Vec2 growth = at_ - size_ * Pivot() - offset;
  // With size 100, pivot 0.5 and position 0, an offset of -70 grows the size by 20 to 120 and
  // moves the pivot to -10, so the far edge stays at 50.
  SetSizeDelta(size_ + growth);
  at_ -= growth * (1.0f - Pivot());
}

void RectTransform::SetOffsetMax(Vec2 offset) {
  const Vec2 growth = offset - (at_ + size_ * (1.0f - Pivot()));
  SetSizeDelta(size_ + growth);
  at_ += growth * Pivot();
}

void RectTransform::Place(Vec2 spot, Vec2 position, Vec2 size) {
  anchors_ = {spot, spot};
  at_ = position;
  size_ = size;
  // Comes last, since settling reads the size just stored; `fit` must be set beforehand to count.
  anchors_ = GetAnchors();
}

Rect RectTransform::LocalRect() const { return Locate(Object()).rect; }

Rect RectTransform::ScreenRect() const {
  const Placement place = Locate(Object());
  return place.toScreen.Bounds(place.rect);
}

Vec2 RectTransform::ToScreen(Vec2 local) const { return Locate(Object()).toScreen(local); }
Vec2 RectTransform::FromScreen(Vec2 pixel) const { return Locate(Object()).toScreen.Inverse(pixel); }

Vec2 RectTransform::AnchoredPositionAt(Vec2 pixel) const {
  const Affine parent = LocateParent(Object()).toScreen;
  // Taken as a difference in the parent's units, so the anchors and the object's local offset
  // cancel out.
  return at_ + parent.Inverse(pixel) - parent.Inverse(ToScreen());
}

void RectTransform::Describe(Fields& f) {
  f("anchor", anchors_);
  f("at", at_);
  f("size", size_);
  f("pivot", pivot_);
  f("margin", margin);
  f("fit", fit);
  f("limit", limit);
  f("grow", grow);
  f("ignoreLayout", ignoreLayout);
}

void RectTransform::JoinParts(WidgetParts& parts) { parts.transform = this; }

}  // namespace Engine
