/*
 * Sends touches and the wheel to the widgets under them, paints the shown widgets, and tells a
 * caller what could be tapped or read. Each of these starts from a new ShownWidgets list, ordered
 * back to front, so little is kept between calls. What does last from frame to frame is one Finger
 * per touch, held for the app, which remembers what was pressed and what is being dragged.
 * Messages go through weak references, because a handler may destroy widgets while others are
 * still to be told.
 */
#include "engine/ui/ui.h"

#include <map>
#include <ranges>
#include <unordered_set>

#include "engine/app/app.h"
#include "engine/core/app_local.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/layout.h"
#include "engine/ui/painter.h"
#include "engine/ui/widgets.h"

namespace Engine {
namespace {

constexpr float kDragThreshold = 24;  // units

// Null for a missing component, one that is not running, and one that takes no pointer.
PointerHandler* AsHandler(Component* component) {
  return component && component->IsRunning() ? dynamic_cast<PointerHandler*>(component) : nullptr;
}

// A blocker inside a button only hands the pointer on to it.
SceneObject* TargetFor(SceneObject* touched) {
  for (SceneObject* object = touched; object; object = object->Parent()) {
    for (const auto& component : object->Components()) {
      if (AsHandler(component.get()) && !dynamic_cast<Blocker*>(component.get())) return object;
    }
  }
  // With no real handler on the way up, the touched object keeps the pointer, so a lone blocker
  // still stops it.
  return touched;
}

// The widgets that take the pointer, front to back.
class Targets {
 public:
  struct Target {
    ShownWidget widget;
    Rect area;
  };

  Targets() {
    for (const ShownWidget& widget : ShownWidgets(Purpose::Touch)) {
      // Empty means that no running handler was found, which differs from a handler with a reach
      // of 0. The largest reach wins: 0 and 12 on one object give 12, and a rectangle from (0, 0)
      // to (100, 40) then takes touches from (-12, -12) to (112, 52).
      std::optional<float> reach;
      for (const auto& component : widget.parts.object->Components()) {
        if (const PointerHandler* handler = AsHandler(component.get()))
          reach = std::max(reach.value_or(0), handler->Reach());
      }
      const Rect& rect = widget.place.rect;
      if (reach && widget.touchable) all.push_back({widget, {rect.min - *reach, rect.max + *reach}});
    }
    // At relies on this order: its first hit must be the frontmost widget.
    std::ranges::reverse(all);
  }

  SceneObject* At(Vec2 pixel) const {
    for (const auto& [widget, area] : all) {
      // The clip is in pixels but the area is in the widget's own units, hence the inverse map.
      // The clip also cuts off the extra reach.
      if (widget.clip.Contains(pixel) && area.Contains(widget.place.toScreen.Inverse(pixel))) {
        return TargetFor(widget.parts.object);
      }
    }
    return nullptr;
  }

  // Tries 25 points of the visible part, the middle first. For a part 200 by 100 with its minimum
  // at (100, 200), these are (200, 250), then (200, 225) and so on. A point counts only if At
  // gives this very object, so one that is covered, or that hands the pointer to a parent, is
  // refused there.
  std::optional<Vec2> TapPoint(const ShownWidget& widget) const {
    const Rect seen = widget.place.toScreen.Bounds(widget.place.rect).Intersection(widget.clip);
    if (seen.Empty()) return {};
    for (const float x : {0.5f, 0.25f, 0.75f, 0.04f, 0.96f}) {
      for (const float y : {0.5f, 0.25f, 0.75f, 0.04f, 0.96f}) {
        const Vec2 pixel = seen.min + seen.Size() * Vec2(x, y);
        if (At(pixel) == widget.parts.object) return pixel;
      }
    }
    return {};
  }

  std::vector<Target> all;
};

bool AnswersTaps(const WidgetParts& parts) {
  // A control decides alone, so a disabled button does not count even though it has a handler.
  if (parts.control) return parts.control->IsInteractable();
  return std::ranges::any_of(parts.object->Components(), [](const auto& component) {
    Component* plain = component.get();
    return AsHandler(plain) && !dynamic_cast<Blocker*>(plain) && !dynamic_cast<ScrollView*>(plain);
  });
}

bool HasName(const SceneObject& object, std::string_view path) {
  const size_t slash = path.rfind('/');
  // Without a slash, npos + 1 wraps to 0 and the whole path is compared.
  if (object.name != path.substr(slash + 1)) return false;
  if (slash == path.npos) return true;
  // Objects between the named ones may be skipped. Every ancestor is tried, since for "a/b/c" the
  // nearest b may have no a above it while a farther one has.
  for (const SceneObject* above = object.Parent(); above; above = above->Parent()) {
    if (HasName(*above, path.substr(0, slash))) return true;
  }
  return false;
}

using Message = void (PointerHandler::*)(const PointerEvent&);

void Send(const Ref<Component>& component, Message message, const PointerEvent& event) {
  if (PointerHandler* handler = AsHandler(component.Get()))
    Guarded(component->Type().name, [&] { (handler->*message)(event); });
}

void Send(const Ref<SceneObject>& object, Message message, const PointerEvent& event) {
  // The object and the size are checked again in each round, since a handler may destroy the
  // object or change its components.
  for (size_t i = 0; object && i < object->Components().size(); ++i) {
    Send(Ref<Component>(object->Components()[i].get()), message, event);
  }
}

// The nearest handler, from the object upwards, that says yes.
Component* Offer(SceneObject* object, bool (PointerHandler::*question)(const PointerEvent&),
                 const PointerEvent& event) {
  for (; object; object = object->Parent()) {
    for (size_t i = 0; i < object->Components().size(); ++i) {
      Component* component = object->Components()[i].get();
      PointerHandler* handler = AsHandler(component);
      bool yes = false;
      if (handler) Guarded(component->Type().name, [&] { yes = (handler->*question)(event); });
      if (yes) return component;
    }
  }
  return nullptr;
}

// One touch from press to release: Begin, then Move as often as needed, then End once. The pressed
// object hears of down, up and click; the dragged component alone hears of the drag.
class Finger {
 public:
  void Begin(const Touch& touch) {
    event_ = {touch.fingerId, touch.position, touch.position};
    pressed_ = Ui::WidgetAt(touch.position);
    Send(pressed_, &PointerHandler::OnPointerDown, event_);
  }

  void Move(Vec2 position) {
    event_.delta = position - event_.position;
    event_.position = position;
    if (event_.delta == Vec2()) return;
    // Measured from the press and not from the last step, so a slow drag adds up. At a canvas
    // scale of 2 it takes more than 48 pixels. If nobody wants the drag, the question is put again
    // at the next movement beyond that distance.
    if (!dragged_ && glm::distance(position, event_.pressPosition) > kDragThreshold * Canvas::Scale()) {
      dragged_ = Offer(pressed_.Get(), &PointerHandler::WantsDrag, event_);
      // When another object takes the drag, such as a scroll view around a button, the pressed one
      // is released now. Emptying pressed_ keeps End from sending it a second up.
      if (dragged_ && pressed_ != &dragged_->Object())
        Send(std::exchange(pressed_, {}), &PointerHandler::OnPointerUp, event_);
      Send(dragged_, &PointerHandler::OnBeginDrag, event_);
    }
    // Also follows OnBeginDrag at once, with the same event, so the step that crossed the
    // threshold is not lost.
    Send(dragged_, &PointerHandler::OnDrag, event_);
  }

  void End(bool mayClick) const {
    // Decided before any message goes out, because the up handler may move or remove widgets.
    // pressed_ must be set: otherwise a tap on nothing would match the null from WidgetAt.
    const bool click = mayClick && pressed_ && !dragged_ && pressed_ == Ui::WidgetAt(event_.position);
    Send(pressed_, &PointerHandler::OnPointerUp, event_);
    if (click) Send(pressed_, &PointerHandler::OnPointerClick, event_);
    Send(dragged_, &PointerHandler::OnEndDrag, event_);
  }

 private:
  PointerEvent event_;
  Ref<SceneObject> pressed_;
  Ref<Component> dragged_;
};

}  // namespace

void Ui::DispatchPointer() {
  auto& fingers = AppLocal<std::map<int, Finger>>();
  const std::vector<Touch> touches = Input::Touches();
  // Fingers that vanished, or whose number begins a new touch, are ended first and without a
  // click. Otherwise Begin would overwrite a press that never got its up.
  std::erase_if(fingers, [&](auto& entry) {
    const auto touch = std::ranges::find(touches, entry.first, &Touch::fingerId);
    const bool lost = touch == touches.end() || touch->phase == TouchPhase::Began;
    if (lost) entry.second.End(false);
    return lost;
  });
  for (const Touch& touch : touches) {
    // A touch whose beginning was not seen gets a finger with nothing pressed, which sends no
    // messages.
    Finger& finger = fingers[touch.fingerId];
    if (touch.phase == TouchPhase::Began) finger.Begin(touch);
    // Must come before End, which looks for the click at the last position stored here.
    finger.Move(touch.position);
    if (touch.phase == TouchPhase::Ended) {
      finger.End(true);
      fingers.erase(touch.fingerId);
    }
  }
  if (const Vec2 notches = Input::Wheel(); notches != Vec2()) {
    const Vec2 pixel = Input::PointerPosition();
    Offer(WidgetAt(pixel), &PointerHandler::OnWheel, {0, pixel, pixel, notches});
  }
}

namespace {

// An opaque box or picture over the whole window, such as a popup's or a card's backdrop: nothing drawn before it can
// be seen. A picture is known to be opaque once it has been drawn.
bool HidesWhatIsBelow(const ShownWidget& widget) {
  const Image* image = widget.parts.image;
  if (!image || !image->IsRunning() || widget.alpha < 1 || widget.grey) return false;
  if (const Sprite* sprite = image->sprite.get()) {
    const bool fills = image->mode == ImageMode::Cover || image->mode == ImageMode::Stretch;
    // A picture whose opacity is not known yet counts as see-through, so what lies below is still
    // painted.
    if (!fills || sprite->LiveTexture() || !sprite->KnownOpaque().value_or(false)) return false;
  }
  if (image->color.a < 1 || (image->bottomColor && image->bottomColor->a < 1)) return false;
  // A turned rectangle is refused because its bounds cover more than it does itself.
  if (image->fillAmount < 1 || image->radius > 0 || image->hollow || !widget.place.toScreen.Upright()) return false;
  const Rect clip{glm::round(widget.clip.min), glm::round(widget.clip.max)};
  const Rect window{Vec2(0), Vec2(Screen::Size())};
  // Less than half a pixel may stay uncovered on each axis: in a window 1080 wide, 1079.75 passes
  // and 1079 does not.
  const Vec2 uncovered = window.Size() - widget.place.toScreen.Bounds(widget.place.rect).Intersection(clip).Size();
  return uncovered.x < 0.5f && uncovered.y < 0.5f;
}

}  // namespace

// What a window-filling backdrop hides is not painted: its pictures would be made for nothing. Those it covers that are
// already made are kept for when it goes.
void Ui::Draw(DrawList& list) {
  Painter painter(list);
  const std::vector<ShownWidget> shown = ShownWidgets(Purpose::Draw);
  // Searched from the front, so the frontmost backdrop is found and the most is left out.
  const auto hiding = std::ranges::find_if(shown.rbegin(), shown.rend(), HidesWhatIsBelow);
  // Turns the reverse iterator into an index. With ten widgets and the backdrop at 6, rend -
  // hiding is 7, less 1 is 6. Without a backdrop it is 0 and nothing is dropped.
  const auto below = hiding == shown.rend() ? 0 : shown.rend() - hiding - 1;
  std::unordered_set<const Sprite*> pictures, covered;
  for (ptrdiff_t at = 0; at < std::ssize(shown); ++at) {
    for (const Graphic* graphic : shown[at].parts.graphics) {
      if (graphic) graphic->AddPictures(at < below ? covered : pictures);
    }
  }
  painter.Cache().Trim(pictures, covered);
  for (const ShownWidget& widget : shown | std::views::drop(below)) {
    if (!widget.parts.graphics[0]) continue;
    constexpr float kOverhang = 40;  // units: shadows and outlines
    const Rect& rect = widget.place.rect;
    // The overhang is added in the widget's units before mapping, so a widget just outside its
    // clip still paints a shadow that reaches in.
    if (widget.place.toScreen.Bounds({rect.min - kOverhang, rect.max + kOverhang}).Intersection(widget.clip).Empty())
      continue;
    for (Graphic* graphic : widget.parts.graphics) {
      if (!graphic || graphic->color.a <= 0) continue;
      painter.Begin(widget);
      graphic->Paint(painter, rect);
    }
  }
}

// Builds the whole list for one question. To ask several about the same state, keep one Targets,
// as Tappables does.
SceneObject* Ui::WidgetAt(Vec2 pixel) { return Targets().At(pixel); }

std::vector<Ui::Tappable> Ui::Tappables() {
  const Targets targets;
  std::vector<Tappable> tappables;
  for (const auto& [widget, area] : targets.all) {
    if (!AnswersTaps(widget.parts)) continue;
    if (const auto pixel = targets.TapPoint(widget)) tappables.push_back({widget.parts.object, *pixel});
  }
  return tappables;
}

std::optional<Vec2> Ui::FindTapPoint(std::string_view name) {
  const Targets targets;
  for (const auto& [widget, area] : targets.all) {
    SceneObject& object = *widget.parts.object;
    if (!HasName(object, name) || !AnswersTaps(widget.parts)) continue;
    if (const auto pixel = targets.TapPoint(widget)) return pixel;

    ScrollView* view = object.GetInParents<ScrollView>();
    if (!view) continue;
    // Reveal may not help, for instance when something else covers the widget. The old offset is
    // then put back before the next candidate is tried; on success the view stays scrolled.
    const float before = view->Offset();
    view->Reveal(object);
    // The list made at the top still has the places from before the scroll, so a new one is
    // needed.
    for (const Tappable& tappable : Tappables()) {
      if (tappable.object == &object) return tappable.pixel;
    }
    view->ScrollTo(before);
  }
  return {};
}

std::vector<std::string> Ui::VisibleTexts() {
  std::vector<std::string> texts;
  for (const ShownWidget& widget : ShownWidgets(Purpose::Touch)) {
    // Only clipping is tested here, not whether another widget lies in front.
    if (widget.place.toScreen.Bounds(widget.place.rect).Intersection(widget.clip).Empty()) continue;
    for (const Graphic* graphic : widget.parts.graphics) {
      const auto* label = dynamic_cast<const Text*>(graphic);
      if (label && label->color.a > 0 && !label->text.empty()) texts.push_back(label->Shown());
    }
  }
  return texts;
}

void RegisterWidgetTypes() {
  Types::Register<Blocker, Button, Canvas, CanvasGroup, GridLayout, HorizontalLayout, Image, InputField, RectMask,
                  RectTransform, ScrollView, Slider, Sprite, Text, Toggle, ToggleGroup, VerticalLayout>();
}

}  // namespace Engine
