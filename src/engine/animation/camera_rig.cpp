/*
 * Works out where virtual cameras film from and moves the rig's object there, blending when the
 * wanted camera changes. Update asks Wanted for a camera, BlendTo adds a shot to shots_ when it is
 * not the live one, and the shots are then folded from oldest to newest into one pose.
 * VirtualCamera::Pose is worked out once a frame and kept, so a camera that stands in two shots,
 * as when blending from A to B and back to A, advances its damping only once.
 */
#include "engine/animation/camera_rig.h"

#include "engine/core/log.h"
#include "engine/core/roster.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"

namespace Engine {
namespace {

Vec3 DrawnPlace(const SceneObject& object) { return Vec3(object.DrawMatrix()[3]); }

template <class Visitor>
void ForEachExtension(const VirtualCamera& camera, Visitor visit) {
  for (const auto& component : camera.Object().Components()) {
    auto* extension = dynamic_cast<CameraExtension*>(component.get());
    if (extension && extension->IsRunning()) visit(*extension);
  }
}

// Turning each angle by itself keeps the horizon level all the way.
CameraPose Between(const CameraPose& from, const CameraPose& to, float t) {
  const Vec3 angles = ToEuler(from.rotation);
  Vec3 turn = ToEuler(to.rotation) - angles;
  // Brings each turn into -180 to 180: from 350 to 10 degrees the difference is -340, which rounds
  // to -1 circle, and the turn becomes 20.
  turn -= 360.0f * glm::round(turn / 360.0f);
  return {Lerp(from.position, to.position, t), FromEuler(angles + turn * t), Lerp(from.fieldOfView, to.fieldOfView, t)};
}

}  // namespace

void VirtualCamera::Describe(Fields& f) {
  f("priority", priority);
  f("fieldOfView", fieldOfView);
  f("follow", follow);
  f("followOffset", followOffset);
  f("headingBias", headingBias);
  f("followWeight", followWeight);
  f("damping", damping);
  f("lookAt", lookAt);
  f("lookOffset", lookOffset);
}

void VirtualCamera::OnEnabled() {
  Roster<VirtualCamera>::Add(*this);
  posedInFrame_ = -1;
}

void VirtualCamera::OnDisabled() { Roster<VirtualCamera>::Remove(*this); }

Vec3 VirtualCamera::PlaceAbout(Vec3 target) const {
  return target * followWeight + AngleAxis(headingBias, kUp) * followOffset;
}

Vec3 VirtualCamera::Position() { return follow ? PlaceAbout(DrawnPlace(*follow)) : DrawnPlace(Object()); }

const CameraPose& VirtualCamera::Pose() {
  const int64_t frame = Time::FrameCount();
  if (posedInFrame_ == frame) return pose_;
  // The lag carries on only from the frame just before; after a gap trailed_ is stale. The test
  // for >= 0 matters in frame 0, where the unset -1 would equal frame - 1.
  const bool trailing = posedInFrame_ >= 0 && posedInFrame_ == frame - 1;
  posedInFrame_ = frame;

  Vec3 lag;
  if (follow) {
    const Vec3 target = DrawnPlace(*follow);
    for (int i = 0; i < 3; ++i) {
      // With the target at rest, about 37% of the gap is left after `damping` seconds, whatever
      // the frame rate. Testing for > 0 also keeps the division from meeting 0.
      if (trailing && damping[i] > 0) lag[i] = (trailed_[i] - target[i]) * std::exp(-Time::Delta() / damping[i]);
    }
    trailed_ = target + lag;
  }
  pose_ = {follow ? PlaceAbout(trailed_) : Position(), Object().Rotation(), fieldOfView};
  ForEachExtension(*this, [this](CameraExtension& extension) { extension.AfterBody(pose_.position); });
  if (lookAt) {
    // The aim trails as the place does, so that a sidestep slides the picture instead of swinging it.
    const Vec3 sight = (DrawnPlace(*lookAt) + lag) * followWeight + lookOffset - pose_.position;
    // A sight of no length has no direction, so the object's own rotation stays.
    if (glm::length(sight) > 0) pose_.rotation = LookRotation(sight);
  }
  return pose_;
}

void CameraRig::CustomBlend::Describe(Fields& f) {
  f("from", from);
  f("to", to);
  f("seconds", seconds);
}

void CameraRig::Describe(Fields& f) {
  f("blendSeconds", blendSeconds);
  f("blendEase", blendEase);
  f("blends", blends);
}

CameraRig* CameraRig::Main() {
  const Camera* camera = Camera::Main();
  return camera ? camera->Get<CameraRig>() : nullptr;
}

void CameraRig::OnEnabled() { Roster<CameraRig>::Add(*this); }

void CameraRig::OnDisabled() {
  Roster<CameraRig>::Remove(*this);
  shots_.clear();
}

void CameraRig::Override(VirtualCamera* camera, std::optional<float> seconds) {
  if (override_ == camera) return;
  override_ = camera;
  nextBlend_ = seconds;
}

VirtualCamera* CameraRig::Wanted() const {
  if (override_) return override_.Get();
  VirtualCamera* best = nullptr;
  Roster<VirtualCamera>::ForEach([&](VirtualCamera& camera) {
    if (!best || camera.priority >= best->priority) best = &camera;
  });
  return best;
}

void CameraRig::BlendTo(VirtualCamera& camera) {
  VirtualCamera* previous = LiveCamera();
  const auto custom = std::ranges::find_if(blends, [&](const CustomBlend& blend) {
    // An entry that names a `from` cannot fit when there is no previous camera, as for a rig's
    // first shot.
    return (blend.from.empty() || (previous && blend.from == previous->Object().name)) &&
           (blend.to.empty() || blend.to == camera.Object().name);
  });
  const float seconds = nextBlend_.value_or(custom == blends.end() ? blendSeconds : custom->seconds);
  if (previous) {
    ForEachExtension(camera, [&](CameraExtension& extension) {
      // Forgetting the frame makes Pose start afresh in this same Update, without the old lag.
      if (extension.OnTransitionFrom(*previous)) camera.posedInFrame_ = -1;
    });
  }
  shots_.push_back({camera, {}, seconds});
}

void CameraRig::Update() {
  if (VirtualCamera* wanted = Wanted(); wanted && wanted != LiveCamera()) BlendTo(*wanted);
  // Dropped whether or not a blend began, so the seconds given to Override count only for the next
  // Update.
  nextBlend_.reset();
  if (shots_.empty()) return;

  CameraPose pose;
  size_t firstSeen = 0;
  for (size_t i = 0; i < shots_.size(); ++i) {
    Shot& shot = shots_[i];
    if (shot.camera) shot.pose = shot.camera->Pose();
    shot.elapsed += Time::Delta();
    // A shot that has run its time hides those before it, so the fold starts again from it. One of
    // 0 seconds does so at once, which also keeps 0 out of the division below.
    if (shot.elapsed >= shot.seconds) firstSeen = i;
    pose = i == firstSeen ? shot.pose : Between(pose, shot.pose, Eased(blendEase, shot.elapsed / shot.seconds));
  }
  shots_.erase(shots_.begin(), shots_.begin() + static_cast<ptrdiff_t>(firstSeen));

  Object().SetPosition(pose.position);
  Object().SetRotation(pose.rotation);
  if (Camera* camera = Get<Camera>()) camera->fieldOfView = pose.fieldOfView;
}

void CameraRig::UpdateAll() {
  Roster<CameraRig>::ForEach([](CameraRig& rig) { Guarded("CameraRig", [&] { rig.Update(); }); });
}

}  // namespace Engine
