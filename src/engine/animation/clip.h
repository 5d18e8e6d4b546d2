// Keyframe clips, and sampling them onto objects. The file form is in docs/animation.md.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/ease.h"
#include "engine/assets/assets.h"
#include "engine/core/place_index.h"
#include "engine/scene/component.h"

namespace Engine {

// Up to four numbers over time. As a field it is written like a clip's keys, with a list spread from 0 to 1.
class Curve {
 public:
  float Evaluate(float time) const { return At(time).x; }  // the end keys hold outside; 0 without keys
  Vec4 At(float time) const;
  float End() const { return keys_.empty() ? 0 : keys_.back().time; }
  int Width() const { return width_; }  // how many numbers a key has

  void Read(const Data& keys) { Read(keys, 1, false); }
  void Read(const Data& keys, float length, bool loop);

 private:
  struct Key {
    float time;
    Vec4 value;
    std::optional<Ease> ease;  // of the way to this key; smooth without
    Vec4 slope;
  };
  Vec4 ReadKeyValue(const Data& value);
  void FindSlopes(bool loop);

  std::vector<Key> keys_;
  int width_ = 1;
};

struct AnimationEvent {
  float time;
  std::string functionName;
};

// For a component that hears the events of clips played on its object.
class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual bool OnAnimationEvent(std::string_view functionName) = 0;  // false when it has no such function
};

void SendAnimationEvent(SceneObject& object, const std::string& functionName);  // logs an error when nobody takes it

class AnimationClip : public Asset {
 public:
  struct Track {
    std::string object;    // empty for the animated object itself
    std::string property;  // "position", "CanvasGroup.alpha"
    int axis = -1;         // or all of them
    Curve curve;
    Data source;
  };

  float length = 0;
  bool loop = false;
  std::vector<Track> tracks;
  std::vector<AnimationEvent> events;  // in order of time

  void Read(const Data& data) override;

  // These take the time since the clip began, which a loop wraps and any other clip stops at its length.
  float Wrap(float time) const;
  void SendEvents(SceneObject& object, float after, float upTo) const;  // `after` is negative at the start
};

// Writes clips to an object and its descendants. It remembers where each track leads, and the value found there before
// the first write: the rest pose. A track that leads nowhere is a ContentError.
class ClipSampler {
 public:
  using Pose = std::vector<Vec4>;  // a value for each property bound so far

  void Sample(SceneObject& root, const AnimationClip& clip, float time);  // writes only what the clip names

  // For blending. The clip must outlive the sampler.
  const std::vector<size_t>& Bind(SceneObject& root, const AnimationClip& clip);
  const Pose& Rest() const { return rest_; }
  void Evaluate(SceneObject& root, const AnimationClip& clip, float time, Pose& pose);
  void Blend(const Pose& from, float progress, Pose& to) const;
  void Write(const Pose& pose) const;

 private:
  enum class Kind { Position, Rotation, Scale, Active, Enabled, Flag, Whole, Numbers };
  struct Slot {
    Kind kind;
    RefBase target;
    void* field = nullptr;
    int width = 3;
    unsigned axes = 0;  // a bit for each that some track drives
  };
  // What makes two slots the same: what they write, and on what.
  struct SlotKey {
    Kind kind;
    const Tracked* target;
    const void* field;
    bool operator==(const SlotKey&) const = default;
  };
  struct SlotKeyHash {
    size_t operator()(const SlotKey& key) const;
  };
  static SlotKey KeyOf(const Slot& slot) { return {slot.kind, slot.target.Target(), slot.field}; }
  static Slot FindSlot(SceneObject& root, const AnimationClip::Track& track);
  static Vec4 ReadSlot(const Slot& slot);
  static void WriteSlot(const Slot& slot, Vec4 value, unsigned axes);

  std::vector<Slot> slots_;
  // Of `slots_`, by what each is now: a slot whose target is gone is no longer found by the key it was added under.
  PlaceIndex<SlotKey, SlotKeyHash> slotIndex_;
  Pose rest_;
  std::vector<std::pair<const AnimationClip*, std::vector<size_t>>> bound_;
};

}  // namespace Engine
