// Cut-scenes: a timeline of tracks, played by a director on scaled time. The file form is in docs/animation.md.
#pragma once

#include <map>

#include "engine/animation/clip.h"

namespace Engine {

class Director;

// One playing of a track.
class Playable {
 public:
  virtual ~Playable() = default;
  virtual void Evaluate(float time) = 0;  // time only goes forward
  virtual void Stop() {}
};

class TimelineTrack : public Asset {
 public:
  std::string streamName;
  std::string target;  // the object it drives, unless the director binds another

  void Describe(Fields& f) override;
  virtual std::unique_ptr<Playable> CreatePlayable(Director& director) const = 0;  // may be null: nothing to do
};

class ClipTrack : public TimelineTrack {
 public:
  std::shared_ptr<AnimationClip> clip;
  float start = 0;

  void Describe(Fields& f) override;
  std::unique_ptr<Playable> CreatePlayable(Director& director) const override;
};

// Its object is active within the spans. One that reaches the timeline's end leaves it active.
class ActivationTrack : public TimelineTrack {
 public:
  std::vector<Vec2> spans;  // from, to

  void Describe(Fields& f) override;
  std::unique_ptr<Playable> CreatePlayable(Director& director) const override;
};

// Plays states on the first animator at or below its object.
class AnimatorTrack : public TimelineTrack {
 public:
  struct Cue {
    float start = 0;
    std::string state;
    float fade = 0.1f;
    void Describe(Fields& f);
  };
  std::vector<Cue> cues;  // in order of time

  void Describe(Fields& f) override;
  std::unique_ptr<Playable> CreatePlayable(Director& director) const override;
};

// Chooses the virtual camera of the rig that it is bound to; without a binding it does nothing.
class CameraTrack : public TimelineTrack {
 public:
  struct Shot {
    float start = 0;
    std::string camera;  // empty gives the rig back to its priorities, as the timeline's end does
    float blend = 0;
    void Describe(Fields& f);
  };
  std::vector<Shot> shots;  // in order of time

  void Describe(Fields& f) override;
  std::unique_ptr<Playable> CreatePlayable(Director& director) const override;
};

class Timeline : public Asset {
 public:
  float duration = 0;
  std::vector<std::shared_ptr<TimelineTrack>> tracks;

  const TimelineTrack* FindOutput(std::string_view streamName) const;  // the first, or null
  void Describe(Fields& f) override;
};

class Director : public Component {
 public:
  std::shared_ptr<Timeline> timeline;
  bool playAutomatically = false;  // whenever enabled

  void Play();  // from the beginning, which shows at once
  void Stop();
  bool IsPlaying() const { return playing_; }
  float Elapsed() const { return time_; }
  float Duration() const { return timeline ? timeline->duration : 0; }

  void Bind(const TimelineTrack& track, SceneObject* object);  // counts from the next Play
  SceneObject* Binding(const TimelineTrack& track) const;      // what was bound, else the track's target, else null
  SceneObject& Find(const std::string& name) const;            // the nearest in its scene; throws a ContentError

  void Describe(Fields& f) override;
  void OnEnabled() override;
  void OnStarted() override;
  void OnDisabled() override;  // stops
  void Advance();

 private:
  void Evaluate();

  std::map<const TimelineTrack*, Ref<SceneObject>> bindings_;
  std::vector<std::shared_ptr<Playable>> playables_;
  float time_ = 0;
  bool playing_ = false;
  bool started_ = false;
};

}  // namespace Engine
