/*
 * Reads keyframe clips, evaluates their curves and writes the results to the properties of an
 * object tree. AnimationClip::Read builds a Curve for each track. ClipSampler::Bind turns each
 * track into an index into slots_, with the value found there kept at the same index in rest_, and
 * a Pose follows the same numbering. Sample evaluates and writes one clip in a single call; for
 * blending, Evaluate fills poses, Blend mixes two and Write sends the result out. Values travel as
 * a Vec4 whatever their kind, with a mask telling which axes count.
 */
#include "engine/animation/clip.h"

#include <charconv>

#include "engine/core/log.h"

namespace Engine {
namespace {

constexpr unsigned kAllAxes = 0b1111;

// Takes the time off the front of a key such as "0.25 OutBack", and leaves the word.
float TakeTime(std::string_view& key, const Data& place) {
  float time = 0;
  const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), time);
  if (error != std::errc() || !std::isfinite(time) || time < 0) place.Fail("a key must begin with its time");
  key.remove_prefix(static_cast<size_t>(end - key.data()));
  if (key.starts_with(' ')) key.remove_prefix(1);
  return time;
}

// "Arm/Hand:position.y" becomes object "Arm/Hand", property "position" and axis 1. Without a
// colon, npos + 1 wraps to 0 and the whole name is the property.
AnimationClip::Track ReadTrackName(const std::string& name) {
  AnimationClip::Track track;
  const size_t colon = name.rfind(':');
  if (colon != std::string::npos) track.object = name.substr(0, colon);
  track.property = name.substr(colon + 1);

  std::string& property = track.property;
  if (property.size() > 2 && property[property.size() - 2] == '.') {
    if (const size_t letter = std::string_view("xyzwrgba").find(property.back()); letter != std::string::npos) {
      track.axis = static_cast<int>(letter % 4);
      property.resize(property.size() - 2);
    }
  }
  return track;
}

unsigned AxesOf(const AnimationClip::Track& track) { return track.axis < 0 ? kAllAxes : 1u << track.axis; }

Vec4 Pick(unsigned axes, Vec4 driven, Vec4 others) {
  for (int i = 0; i < 4; ++i) {
    if ((axes >> i) & 1u) others[i] = driven[i];
  }
  return others;
}

SceneObject& FindTarget(SceneObject& root, const AnimationClip::Track& track) {
  SceneObject* object = &root;
  for (std::string_view path = track.object; !path.empty();) {
    const std::string_view name = path.substr(0, path.find('/'));
    path.remove_prefix(std::min(path.size(), name.size() + 1));
    object = object->FindDescendant(name);
    if (!object) track.source.Fail(fmt::format("there is no \"{}\" below {}", track.object, root.HierarchyPath()));
  }
  return *object;
}

int FloatsIn(ValueType::Kind kind) {
  switch (kind) {
    case ValueType::Kind::Float: return 1;
    case ValueType::Kind::Vec2: return 2;
    case ValueType::Kind::Vec3: return 3;
    case ValueType::Kind::Vec4:
    case ValueType::Kind::Color: return 4;
    default: return 0;
  }
}

}  // namespace

// A bool or a single number fills all four places and leaves width_ alone. So Evaluate can read x,
// a track for one axis finds its number at that axis, and a 2 among keys of three numbers stands
// for 2, 2, 2.
Vec4 Curve::ReadKeyValue(const Data& value) {
  if (value.IsBool()) return Vec4(value.Bool() ? 1 : 0);
  if (value.IsNumber()) return Vec4(value.Float());
  if (value.IsText()) {
    const Color color = value.Colour();
    width_ = 4;
    return {color.r, color.g, color.b, color.a};
  }
  const auto numbers = value.Items();
  const int count = static_cast<int>(numbers.size());
  if (count < 2 || count > 4 || (width_ > 1 && count != width_)) value.Fail("this key has the wrong number of values");
  width_ = count;
  Vec4 result;
  for (int i = 0; i < count; ++i) result[i] = numbers[i].Float();
  return result;
}

void Curve::Read(const Data& keys, float length, bool loop) {
  *this = {};
  const auto add = [this](float time, const Data& value, std::optional<Ease> ease = {}) {
    // Times must strictly rise, since FindSlopes and At divide by the time between neighbours. A
    // list of several values with a length of 0 fails here too, as they would all fall on 0.
    if (!keys_.empty() && time <= End()) value.Fail("keys must come in order of time, within a length");
    keys_.push_back({time, ReadKeyValue(value), value.IsBool() ? Ease::Step : ease});
  };

  if (keys.IsRecord()) {
    for (const auto& [key, value] : keys.Members()) {
      std::string_view word = key;
      const float time = TakeTime(word, value);
      const auto ease = ParseEnum<Ease>(word);
      if (!word.empty() && !ease) value.Fail(fmt::format("there is no ease \"{}\"", word));
      add(time, value, ease);
    }
  } else if (keys.IsList()) {
    auto values = keys.Items();
    // A loop comes back to its first value: four values over 1 second fall on 0, 0.25, 0.5 and
    // 0.75, with the first again on 1. Without a loop they fall on 0, 1/3, 2/3 and 1.
    if (loop && values.size() > 1) values.push_back(values.front());
    const float gaps = std::max(static_cast<float>(values.size()) - 1, 1.0f);
    // Dividing first makes the last factor exactly 1, so End() equals the length in the
    // comparisons below and in AnimationClip::Read.
    for (size_t i = 0; i < values.size(); ++i) add(length * (static_cast<float>(i) / gaps), values[i]);
  } else {
    add(0, keys);
  }
  if (keys_.empty()) keys.Fail("there are no keys");
  FindSlopes(loop && End() - keys_.front().time >= length);
}

// The harmonic mean of the slopes on both sides, and flat at a turning point, keeps the curve between its keys.
void Curve::FindSlopes(bool loop) {
  const size_t last = keys_.size() - 1;
  if (last == 0) return;
  const auto slopeAfter = [this](size_t i) {
    return (keys_[i + 1].value - keys_[i].value) / (keys_[i + 1].time - keys_[i].time);
  };
  for (size_t i = 0; i <= last; ++i) {
    if (!loop && (i == 0 || i == last)) continue;
    // In a loop the segment before the first key is the last one, and the one after the last key
    // is the first. Both ends so get the same slope, and the seam is smooth.
    const Vec4 before = slopeAfter(i == 0 ? last - 1 : i - 1);
    const Vec4 after = slopeAfter(i == last ? 0 : i);
    for (int axis = 0; axis < 4; ++axis) {
      const float product = before[axis] * after[axis];
      // Slopes of 1 and 3 give 2 * 3 / 4 = 1.5. A positive product also means that the sum is not
      // 0.
      keys_[i].slope[axis] = product > 0 ? 2 * product / (before[axis] + after[axis]) : 0;
    }
  }
}

Vec4 Curve::At(float time) const {
  if (keys_.empty()) return {};
  const auto next = std::ranges::upper_bound(keys_, time, {}, &Key::time);
  if (next == keys_.begin()) return next->value;
  const Key& from = *(next - 1);
  if (next == keys_.end()) return from.value;

  const float span = next->time - from.time;
  const float t = (time - from.time) / span;
  const Vec4 change = next->value - from.value;
  if (next->ease) return from.value + change * Eased(*next->ease, t);
  // A cubic Hermite curve; slopes are per second, hence the factor `span`. From 0 to 10 over 2
  // seconds with flat slopes, 0.5 seconds in gives t = 0.25 and 10 * 0.15625 = 1.5625.
  return from.value + change * (t * t * (3 - 2 * t)) + (from.slope * (1 - t) - next->slope * t) * (span * t * (1 - t));
}

void SendAnimationEvent(SceneObject& object, const std::string& functionName) {
  const Ref<SceneObject> alive = object;
  bool taken = false;
  // A receiver may destroy the object or change its components, so both are looked at again on
  // each turn. The loop goes on after one has taken the event, so that others hear it too.
  for (size_t i = 0; alive && i < object.Components().size(); ++i) {
    auto* receiver = dynamic_cast<AnimationEventReceiver*>(object.Components()[i].get());
    if (receiver && receiver->OnAnimationEvent(functionName)) taken = true;
  }
  if (!taken) Log::Error("Nothing on {} takes the animation event \"{}\"", object.HierarchyPath(), functionName);
}

void AnimationClip::Read(const Data& data) {
  data.AllowOnly({"length", "loop", "tracks", "events"});
  const float given = data["length"] ? data["length"].Float() : 0;
  if (given < 0) data["length"].Fail("a length cannot be negative");
  loop = data["loop"] && data["loop"].Bool();

  float end = 0;
  for (const auto& [name, keys] : data["tracks"].Members()) {
    Track& track = tracks.emplace_back(ReadTrackName(name));
    track.source = keys;
    track.curve.Read(keys, given, loop);
    end = std::max(end, track.curve.End());
  }
  for (const auto& [key, function] : data["events"].Members()) {
    std::string_view text = key;
    events.push_back({TakeTime(text, function), function.Text()});
    end = std::max(end, events.back().time);
  }
  std::ranges::sort(events, {}, &AnimationEvent::time);
  if (given > 0 && end > given) data.Fail("a key or an event lies beyond the clip's length");
  length = std::max(given, end);
}

float AnimationClip::Wrap(float time) const {
  return loop && length > 0 ? std::fmod(time, length) : std::min(time, length);
}

// The span leaves out `after` and includes `upTo`, so an event on the border of two calls belongs
// to the first. In a loop of 1 second with events at 0.1 and 0.9, going from 0.8 to 2.2 covers
// passes 0 to 2 and sends those at 0.9, 1.1, 1.9 and 2.1.
void AnimationClip::SendEvents(SceneObject& object, float after, float upTo) const {
  if (events.empty()) return;
  const auto passAt = [this](float time) { return loop && length > 0 ? static_cast<int>(time / length) : 0; };
  for (int pass = passAt(std::max(after, 0.0f)); pass <= passAt(upTo); ++pass) {
    for (const AnimationEvent& event : events) {
      const float time = event.time + static_cast<float>(pass) * length;
      if (time > after && time <= upTo && object.IsAlive()) SendAnimationEvent(object, event.functionName);
    }
  }
}

ClipSampler::Slot ClipSampler::FindSlot(SceneObject& root, const AnimationClip::Track& track) {
  SceneObject& object = FindTarget(root, track);
  const std::string_view property = track.property;
  // An offset shares the slot of the position; Evaluate adds the rest value to it.
  if (property == "position" || property == "offset") return {Kind::Position, RefBase(&object)};
  if (property == "rotation") return {Kind::Rotation, RefBase(&object)};
  if (property == "scale") return {Kind::Scale, RefBase(&object)};
  if (property == "active") return {Kind::Active, RefBase(&object), nullptr, 1};

  const size_t dot = property.find('.');
  const TypeInfo* type = dot == std::string_view::npos ? nullptr : Types::Find(property.substr(0, dot));
  for (const auto& component : object.Components()) {
    if (!type || !type->matches(*component)) continue;
    const RefBase target(component.get());
    const std::string_view name = property.substr(dot + 1);
    if (name == "enabled") return {Kind::Enabled, target, nullptr, 1};
    const Fields fields = Fields::Of(*component);
    const Field* field = fields.Find(name);
    if (!field) break;
    if (field->type->kind == ValueType::Kind::Bool) return {Kind::Flag, target, field->value, 1};
    if (field->type->kind == ValueType::Kind::Int) return {Kind::Whole, target, field->value, 1};
    if (const int width = FloatsIn(field->type->kind)) return {Kind::Numbers, target, field->value, width};
  }
  track.source.Fail(fmt::format("{} has no \"{}\" to animate", object.HierarchyPath(), property));
}

Vec4 ClipSampler::ReadSlot(const Slot& slot) {
  const auto object = [&] { return static_cast<SceneObject*>(slot.target.Target()); };
  switch (slot.kind) {
    case Kind::Position: return {object()->LocalPosition(), 0};
    case Kind::Rotation: return {ToEuler(object()->LocalRotation()), 0};
    case Kind::Scale: return {object()->LocalScale(), 0};
    case Kind::Active: return Vec4(object()->ActiveSelf());
    case Kind::Enabled: return Vec4(static_cast<Component*>(slot.target.Target())->Enabled());
    case Kind::Flag: return Vec4(*static_cast<bool*>(slot.field));
    case Kind::Whole: return Vec4(static_cast<float>(*static_cast<int*>(slot.field)));
    case Kind::Numbers: break;
  }
  Vec4 value;
  std::memcpy(&value.x, slot.field, sizeof(float) * slot.width);
  return value;
}

// Angles cannot be read back one by one, so a rotation is always written whole.
void ClipSampler::WriteSlot(const Slot& slot, Vec4 value, unsigned axes) {
  // The target may have gone since Bind, and `field` points into it, so this test comes before any
  // access.
  if (!slot.target) return;
  // Axes outside the mask keep what they hold now, not their rest value, so other code may go on
  // moving them.
  if (axes != kAllAxes && slot.kind != Kind::Rotation) value = Pick(axes, value, ReadSlot(slot));
  const auto object = [&] { return static_cast<SceneObject*>(slot.target.Target()); };
  // A blend between off and on switches halfway.
  const bool on = value.x >= 0.5f;
  switch (slot.kind) {
    case Kind::Position: object()->SetLocalPosition(value); break;
    case Kind::Rotation: object()->SetLocalRotation(FromEuler(value)); break;
    case Kind::Scale: object()->SetLocalScale(value); break;
    case Kind::Active: object()->SetActive(on); break;
    case Kind::Enabled: static_cast<Component*>(slot.target.Target())->SetEnabled(on); break;
    case Kind::Flag: *static_cast<bool*>(slot.field) = on; break;
    case Kind::Whole: *static_cast<int*>(slot.field) = RoundToInt(value.x); break;
    case Kind::Numbers: std::memcpy(slot.field, &value.x, sizeof(float) * slot.width); break;
  }
}

size_t ClipSampler::SlotKeyHash::operator()(const SlotKey& key) const {
  // Places are aligned, so their low bits, from which a table starts, are mixed with the high ones.
  constexpr uint64_t kOdd = 0x9e3779b97f4a7c15;
  uint64_t hash = reinterpret_cast<uintptr_t>(key.target) * kOdd;
  hash = (hash ^ reinterpret_cast<uintptr_t>(key.field) ^ static_cast<uint64_t>(key.kind)) * kOdd;
  return static_cast<size_t>(hash ^ (hash >> 32));
}

// The root counts only while a clip is first bound; later calls return the stored places, so a
// sampler belongs to one root. The reference points into bound_ and holds only until another clip
// is bound.
const std::vector<size_t>& ClipSampler::Bind(SceneObject& root, const AnimationClip& clip) {
  for (const auto& [known, places] : bound_) {
    if (known == &clip) return places;
  }
  std::vector<size_t> places;
  for (const auto& track : clip.tracks) {
    const Slot slot = FindSlot(root, track);
    const int width = track.curve.Width();
    // A single number fits any width; several must match it and cannot go to one axis. Two numbers
    // on a position fail, and so does "position.w", which asks for axis 3 of a width of 3.
    if (track.axis >= slot.width || (width > 1 && (track.axis >= 0 || width != slot.width))) {
      track.source.Fail("the keys do not fit the property");
    }
    // Tracks that write the same thing, in this clip or an earlier one, share a slot, so its rest
    // value stays the one from before the first write.
    const auto [same, vacancy] = slotIndex_.Seek(KeyOf(slot), [&](size_t i) { return KeyOf(slots_[i]); });
    if (same != PlaceIndex<SlotKey, SlotKeyHash>::kNone) {
      places.push_back(same);
    } else {
      places.push_back(slots_.size());
      slots_.push_back(slot);
      rest_.push_back(ReadSlot(slot));
      slotIndex_.Add(vacancy, places.back());
    }
    slots_[places.back()].axes |= AxesOf(track);
  }
  return bound_.emplace_back(&clip, std::move(places)).second;
}

void ClipSampler::Evaluate(SceneObject& root, const AnimationClip& clip, float time, Pose& pose) {
  const auto& places = Bind(root, clip);
  pose = rest_;
  for (size_t i = 0; i < places.size(); ++i) {
    const auto& track = clip.tracks[i];
    Vec4 value = track.curve.At(time);
    if (track.property == "offset") value += rest_[places[i]];
    // Tracks for single axes add up in one slot: with a rest of (1, 2, 3), a 5 on "position.y"
    // gives (1, 5, 3), and a track on "position.x" then changes only the 1.
    pose[places[i]] = Pick(AxesOf(track), value, pose[places[i]]);
  }
}

void ClipSampler::Sample(SceneObject& root, const AnimationClip& clip, float time) {
  Pose pose;
  Evaluate(root, clip, time, pose);
  const std::vector<size_t> places = Bind(root, clip);  // a copy: what a write wakes may sample again
  for (size_t i = 0; i < places.size(); ++i) WriteSlot(slots_[places[i]], pose[places[i]], AxesOf(clip.tracks[i]));
}

// Progress 0 gives `from` and 1 leaves `to`. Slots are only ever added, so an older pose may be
// shorter but has the same order; `to` must be at least as long as `from`, and its further slots
// stay as they are.
void ClipSampler::Blend(const Pose& from, float progress, Pose& to) const {
  for (size_t i = 0; i < from.size(); ++i) {
    Vec4 way = from[i] - to[i];
    // From 350 to 10 degrees, `way` is 340 and becomes -20, so a progress of 0.25 gives 10 - 15 =
    // -5.
    if (slots_[i].kind == Kind::Rotation) way -= 360.0f * glm::round(way / 360.0f);  // the short way round
    to[i] += way * (1 - progress);
  }
}

// Unlike Sample, this covers slots that the current clip does not name; Evaluate left their rest
// values in the pose, so those properties go back to rest.
void ClipSampler::Write(const Pose& pose) const {
  for (size_t i = 0; i < pose.size(); ++i) WriteSlot(slots_[i], pose[i], slots_[i].axes);
}

}  // namespace Engine
