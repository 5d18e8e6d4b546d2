// Virtual cameras say where to film from; the rig on a real camera shows the enabled one of highest priority (the one
// enabled last on a tie) and blends when that changes. The file form is in docs/animation.md.
#pragma once

#include <optional>
#include <vector>

#include "engine/animation/ease.h"
#include "engine/scene/component.h"

namespace Engine {

class VirtualCamera;

struct CameraPose {
  Vec3 position;
  Quat rotation;
  float fieldOfView = 60;
};

// On a virtual camera's object.
class CameraExtension : public Component {
 public:
  virtual void AfterBody(Vec3& /*position*/) {}  // the camera has its place and is not yet aimed
  // The rig begins to blend to this camera. True asks for its pose to be worked out afresh.
  virtual bool OnTransitionFrom(VirtualCamera& /*previous*/) { return false; }
};

// Without targets it films from its own object's place, which it never changes. Targets are taken where they are
// drawn, so the picture is even whatever the fixed step does. Enabling it again forgets its damping.
class VirtualCamera : public Component {
 public:
  int priority = 10;
  float fieldOfView = 60;  // vertical

  Ref<SceneObject> follow;
  Vec3 followOffset;           // along the world's axes
  float headingBias = 0;       // orbits the offset about the target's vertical
  Vec3 followWeight{1, 1, 1};  // below 1, it goes only that share of the target's way from the origin
  Vec3 damping;                // seconds by which it trails the target, for each axis

  Ref<SceneObject> lookAt;
  Vec3 lookOffset;

  const CameraPose& Pose();  // as of this frame
  Vec3 Position();           // the same place, without the extensions and without fixing this frame's pose

  void Describe(Fields& f) override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class CameraRig;
  Vec3 PlaceAbout(Vec3 target) const;

  CameraPose pose_;
  Vec3 trailed_;
  int64_t posedInFrame_ = -1;
};

class CameraRig : public Component {
 public:
  struct CustomBlend {
    std::string from, to;  // the cameras' object names; empty for any
    float seconds = 0;
    void Describe(Fields& f);
  };

  float blendSeconds = 1;
  Ease blendEase = Ease::InOutSine;
  std::vector<CustomBlend> blends;  // the first that fits counts

  static CameraRig* Main();  // on the main camera, if it has one

  VirtualCamera* LiveCamera() const { return shots_.empty() ? nullptr : shots_.back().camera.Get(); }
  bool IsBlending() const { return shots_.size() > 1; }
  // Shows that camera whatever the priorities; null goes back to them.
  void Override(VirtualCamera* camera, std::optional<float> seconds = {});

  void Describe(Fields& f) override;
  void OnEnabled() override;
  void OnDisabled() override;
  static void UpdateAll();  // for Application, after OnLateFrame

 private:
  struct Shot {
    Ref<VirtualCamera> camera;
    CameraPose pose;  // stays when the camera goes
    float seconds = 0, elapsed = 0;
  };
  VirtualCamera* Wanted() const;
  void BlendTo(VirtualCamera& camera);
  void Update();

  std::vector<Shot> shots_;  // each is blending in over those before it
  Ref<VirtualCamera> override_;
  std::optional<float> nextBlend_;
};

}  // namespace Engine
