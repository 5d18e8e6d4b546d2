/*
 * Runs small per-object effects: some act once as they start, such as merging meshes or setting a
 * camera's cull distances, and others advance with the clock each frame. The animator follower
 * copies another animator's state every frame, finding its source through the character when none
 * was assigned.
 */
#include "runner/scenery/decoration.h"

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

namespace Uvro {

void ZoneDependentObject::CheckActivation(Zones zone) { SetActive(std::ranges::count(ActiveInZoneList, zone) > 0); }

void Clouds::OnStarted() { rend = Get<MeshRenderer>(); }

void Clouds::OnFrame() {
  if (rend->material) rend->OwnMaterial().textureOffset = {static_cast<float>(Time::Now()) * cloudsSpeed, 0};
}

void RandomAnimation::Describe(Fields& f) {
  f("parameter", parameter);
  f("count", count);
}

void ConstantRotation::OnFrame() {
  if (_speed == Vec3()) return;
  // Wrapping keeps the angles in [0, 360), so they do not grow and lose float precision; a
  // backward turn from 5 to -10 gives 350.
  _angles = glm::mod(_angles + _speed * Time::Delta(), 360.0f);
  Object().SetLocalRotation(FromEuler(_angles));
}

void LayerDistanceCulling::OnStarted() {
  constexpr std::pair<const char*, float> kDistances[] = {
      {"Coins", 100}, {"Water", 100}, {"Ground", 100}, {"TinyEffects", 60}};
  cam = Get<Camera>();
  auto& distances = cam->layerCullDistances;
  distances.fill(0);
  for (const auto& [layer, distance] : kDistances) distances[static_cast<size_t>(LayerNamed(layer))] = distance;
}

void StaticBatchRoot::OnStarted() { CombineStaticMeshes(Object()); }
void StaticBatching::OnCreated() { CombineStaticMeshes(Object()); }

void AnimatorSynchronizer::Describe(Fields& f) {
  f("_animatorToSynchronize", _animatorToSynchronize);
  f("_sourceAnimator", _sourceAnimator);
  f("_synchronizerSource", _synchronizerSource);
  f("_character", _character);
}

void AnimatorSynchronizer::OnFrame() {
  if (!_sourceAnimator && _character) _sourceAnimator = _character->animator;
  if (!_sourceAnimator || !_animatorToSynchronize) return;
  if (!_synchronizerSource) _synchronizerSource = _sourceAnimator->Get<AnimatorSynchronizerSource>();

  const AnimatorStateInfo state = _sourceAnimator->CurrentState();
  float time = state.normalizedTime;
  // Half a cycle is added or taken away, so 0.3 becomes 0.8 and 0.7 becomes 0.2. Other states are
  // copied in step.
  if (state.shortNameHash == runCycleHash) time += time < 0.5f ? 0.5f : -0.5f;
  _animatorToSynchronize->Play(state.shortNameHash, time);
}

}  // namespace Uvro
