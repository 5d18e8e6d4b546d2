/*
 * Scrolls content by a single offset along one axis, with 0 and MaxOffset as its ends. ScrollTo
 * sets it and places the content at once. A drag only changes it, perhaps beyond an end, and
 * OnLateFrame then places the content. While dragging, that step measures the speed; after release
 * it glides on and springs back from beyond an end.
 */
#include "engine/ui/scroll_view.h"

#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/placement.h"

namespace Engine {
namespace {

constexpr float kFriction = 3;       // a second
constexpr float kSpring = 14;        // a second, back from beyond an end
constexpr float kStretch = 0.35f;    // of a drag beyond an end
constexpr float kWheelNotch = 160;   // units
constexpr float kSlowestGlide = 20;  // units a second

}  // namespace

float ScrollView::MaxOffset() const {
  if (!content) return 0;
  const Vec2 hidden = content->Size() - LocateParent(content->Object()).rect.Size();
  return std::max(horizontal ? hidden.x : hidden.y, 0.0f);
}

// Screen y runs upwards and the offset grows towards the content's end, so a drag upwards or to
// the left is positive.
float ScrollView::Along(Vec2 pixels) const { return (horizontal ? -pixels.x : pixels.y) / Canvas::Scale(); }

void ScrollView::ScrollTo(float offset) {
  const float most = MaxOffset();
  offset_ = lastOffset_ = std::clamp(offset, 0.0f, most);
  velocity_ = 0;
  Apply(most);
}

void ScrollView::Reveal(const SceneObject& item) {
  const auto centerOf = [](const Placement& place) { return place.toScreen(place.rect.Center()); };
  ScrollTo(offset_ + Along(centerOf(Locate(Object())) - centerOf(Locate(const_cast<SceneObject&>(item)))));
}

bool ScrollView::WantsDrag(const PointerEvent& event) {
  const Vec2 moved = glm::abs(event.position - event.pressPosition);
  return (moved.x > moved.y) == horizontal && MaxOffset() > 0;
}

void ScrollView::OnBeginDrag(const PointerEvent&) {
  dragging_ = true;
  offsetAtPress_ = offset_;
}

void ScrollView::OnDrag(const PointerEvent& event) {
  const float wanted = offsetAtPress_ + Along(event.position - event.pressPosition);
  const float within = std::clamp(wanted, 0.0f, MaxOffset());
  // A drag to 100 units before the start gives wanted -100 and within 0, so the offset becomes
  // -35.
  offset_ = within + (wanted - within) * kStretch;
}

bool ScrollView::OnWheel(const PointerEvent& event) {
  if (MaxOffset() <= 0) return false;
  ScrollTo(offset_ - event.delta.y * kWheelNotch);
  return true;
}

void ScrollView::OnLateFrame() {
  const float seconds = Time::UnscaledDelta(), most = MaxOffset();
  if (dragging_) {
    // A frame without time would divide by zero. Blending keeps one uneven pointer step from
    // deciding the glide.
    if (seconds > 0) velocity_ = Lerp(velocity_, (offset_ - lastOffset_) / seconds, seconds * 25);
  } else {
    offset_ += velocity_ * seconds;
    const float within = std::clamp(offset_, 0.0f, most), beyond = offset_ - within;
    velocity_ *= std::exp(-seconds * (beyond == 0 ? kFriction : 2 * kSpring));
    if (std::abs(velocity_) < kSlowestGlide) velocity_ = 0;
    offset_ = std::abs(beyond) < 0.5f ? within : within + beyond * std::exp(-seconds * kSpring);
  }
  lastOffset_ = offset_;
  Apply(most);
}

void ScrollView::Apply(float maxOffset) {
  if (!content) return;
  content->SetAnchoredPosition(horizontal ? Vec2(-offset_, 0) : Vec2(0, offset_));
  if (!thumb) return;
  thumb->SetActive(maxOffset > 0);
  if (maxOffset <= 0) return;
  const float length = content->Size()[horizontal ? 0 : 1];
  // With a length of 1000, 600 of it hidden and an offset of 150, the thumb spans 0.15 to 0.55. A
  // vertical one is turned over, 0.45 to 0.85, as anchors count from the bottom.
  const float from = Clamp01(offset_ / length), to = Clamp01((offset_ + length - maxOffset) / length);
  thumb->SetAnchors(horizontal ? Vec2(from, 0) : Vec2(1, 1 - to), horizontal ? Vec2(to, 0) : Vec2(1, 1 - from));
}

void ScrollView::OnDisabled() {
  // A view disabled in mid-drag could otherwise come back still dragging, and would not spring
  // back.
  dragging_ = false;
  velocity_ = 0;
}

void ScrollView::Describe(Fields& f) {
  f("content", content);
  f("thumb", thumb);
  f("horizontal", horizontal);
}

void ScrollView::JoinParts(WidgetParts& parts) { parts.masks = true; }

}  // namespace Engine
