/*
 * Emits, ages and moves decorative particles, and tells their mesh and their size and colour at
 * the present age. Begin only marks a burst as due; OnLateFrame fires it, after it has moved the
 * older particles, and then adds what the rate owes. Emission ends with the round, but living
 * particles move on until their life is over, unless they are cleared or the system is disabled.
 */
#include "engine/render/particle_system.h"

#include "engine/core/roster.h"
#include "engine/core/time.h"

namespace Engine {
namespace {

// Each is about 1 across. The flat ones face -z.
struct ParticleModels {
  // Indexed by the value of Shape, so the order must match that enum.
  std::vector<std::shared_ptr<Model>> ofShape{
      Model::Parse(R"({"ico": 0.56, "emissive": 0.55})"),
      Model::Parse(R"({"lathe": [[0, -0.5], [0.4, -0.1], [0, 0.6]], "sides": 3, "emissive": 0.2})"),
      Model::Parse(R"({"quad": [1, 0.6], "twoSided": true, "emissive": 0.6})"),
      Model::Parse(R"({"disc": 0.5, "sides": 12, "rot": [-90, 0, 0], "emissive": 1})"),
      Model::Parse(R"({"glow": 0.5, "twoSided": false})"),
      Model::Parse(R"({"star": [0.6, 0.27], "emissive": 1})"),
      Model::Parse(R"({"disc": 0.5, "hole": 0.84, "sides": 20, "rot": [-90, 0, 0], "emissive": 1})"),
  };
  uint32_t systemsStarted = 0;
};

// Evenly spaced keys over a life from 0 to 1; none means 1 throughout.
float Sample(const std::vector<float>& keys, float t) {
  if (keys.empty()) return 1;
  // With the keys 0.5, 1, 0.8, 0 and t = 0.5, place is 1.5, halfway between the second and third,
  // which yields 0.9. At t = 1 the last key is its own neighbour.
  const float place = Clamp01(t) * static_cast<float>(keys.size() - 1);
  const auto below = static_cast<size_t>(place);
  return Lerp(keys[below], keys[std::min(below + 1, keys.size() - 1)], place - static_cast<float>(below));
}

Vec3 InCone(Vec3 axis, float halfAngle, ScatterRandom& random) {
  axis = axis == Vec3() ? kUp : glm::normalize(axis);
  // An even pick of the cosine spreads directions evenly over the cap; an even pick of the angle
  // would crowd them at the axis. A halfAngle of 180 covers the whole sphere.
  const float along = random.Range({std::cos(glm::radians(std::min(halfAngle, 180.0f))), 1});
  // The cross product of parallel vectors is zero and has no direction, so a steep axis is crossed
  // with kRight.
  const Vec3 side = glm::normalize(glm::cross(axis, std::abs(axis.y) > 0.9f ? kRight : kUp));
  return axis * along + AngleAxis(random.Value() * 360, axis) * side * std::sqrt(std::max(0.0f, 1 - along * along));
}

}  // namespace

void ParticleSystem::Play() {
  for (auto* system : Object().GetAllInChildren<ParticleSystem>()) {
    if (!system->playing_) system->Begin();
  }
}

void ParticleSystem::Stop() {
  // A burst still waiting is dropped too.
  for (auto* system : Object().GetAllInChildren<ParticleSystem>()) system->playing_ = system->burstDue_ = false;
}

void ParticleSystem::Clear() {
  for (auto* system : Object().GetAllInChildren<ParticleSystem>()) system->particles_.clear();
}

// The burst waits for the end of the frame, as a puff is often put in its place after it is enabled.
void ParticleSystem::Begin() {
  playing_ = burstDue_ = true;
  time_ = owed_ = 0;
}

void ParticleSystem::Emit(int count) {
  // What does not fit is dropped, not put off: with 190 of 200 alive, 30 asked for give 10.
  count = std::min(count, maxParticles - static_cast<int>(particles_.size()));
  if (count <= 0) return;
  // In world space the object's place is baked in at birth; otherwise particles stay in the
  // object's own space and this is the identity.
  const Mat4 place = worldSpace ? Object().DrawMatrix() : Mat4();
  const float scale = glm::length(Vec3(place[1]));
  for (int i = 0; i < count; ++i) {
    const Vec3 way = InCone(direction, spread, random_);
    // InCube spans -1 to 1, so box is a full width. The cube root fills the ball evenly instead of
    // crowding its middle.
    const Vec3 start = random_.InCube() * box / 2.0f + random_.OnSphere() * radius * std::cbrt(random_.Value());
    // The least life of 1e-3 keeps age / life from dividing by zero. A custom model without spin
    // starts unturned; the others get a random angle.
    particles_.push_back({.position = Vec3(place * Vec4(start, 1)),
                          .velocity = Mat3(place) * way * random_.Range(speed),
                          .axis = random_.OnSphere(),
                          .angle = model && spin == Vec2() ? 0 : random_.Value() * 360,
                          .spin = random_.Range(spin),
                          .size = random_.Range(size) * scale,
                          .age = 0,
                          .life = std::max(random_.Range(life), 1e-3f),
                          .color = colors.empty() ? Color() : colors[random_.Index(colors.size())]});
  }
}

void ParticleSystem::OnLateFrame() {
  const float delta = unscaledTime ? Time::UnscaledDelta() : Time::Delta();
  if (!particles_.empty()) {
    // The exponential makes the slowing independent of the frame rate: two half steps slow as much
    // as a whole one.
    const float slowing = std::exp(-drag * delta);
    const Quat turn = AngleAxis(orbit * delta, kUp);
    const Vec3 pivot = worldSpace ? Object().Position() : Vec3();
    for (Particle& particle : particles_) {
      particle.age += delta;
      particle.angle += particle.spin * delta;
      particle.velocity = (particle.velocity - kUp * gravity * delta) * slowing;
      particle.position += particle.velocity * delta;
      if (orbit == 0) continue;
      particle.position = pivot + turn * (particle.position - pivot);
      particle.velocity = turn * particle.velocity;
    }
    std::erase_if(particles_, [](const Particle& particle) { return particle.age >= particle.life; });
  }
  if (!playing_) return;

  if (std::exchange(burstDue_, false)) Emit(burst);
  // The fraction is carried over: a rate of 10 and a delta of 0.25 owe 2.5, so 2 are asked for and
  // 0.5 waits for the next frame.
  owed_ += rate * delta;
  Emit(static_cast<int>(owed_));
  owed_ -= std::floor(owed_);
  time_ += delta;
  // A lone burst is over at once, so that it can be played again.
  if (time_ < duration && (loop || rate > 0)) return;
  time_ = 0;
  // A looping system has its next burst due at once, and it fires on the next frame.
  playing_ = burstDue_ = loop;
}

const Mesh& ParticleSystem::GetMesh() const {
  const Model& drawn = model ? *model : *AppLocal<ParticleModels>().ofShape[static_cast<size_t>(shape)];
  return material ? drawn.GetMesh(material->palette) : drawn.GetMesh();
}

float ParticleSystem::SizeOf(const Particle& particle) const {
  return particle.size * Sample(sizeOverLife, particle.age / particle.life);
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
  return particle.color.WithAlpha(particle.color.a * Sample(alphaOverLife, particle.age / particle.life));
}

void ParticleSystem::Describe(Fields& f) {
  f("shape", shape);
  f("model", model);
  f("material", material);
  f("playOnEnable", playOnEnable);
  f("loop", loop);
  f("duration", duration);
  f("burst", burst);
  f("rate", rate);
  f("maxParticles", maxParticles);
  f("worldSpace", worldSpace);
  f("unscaledTime", unscaledTime);
  f("box", box);
  f("radius", radius);
  f("direction", direction);
  f("spread", spread);
  f("speed", speed);
  f("life", life);
  f("size", size);
  f("spin", spin);
  f("gravity", gravity);
  f("drag", drag);
  f("orbit", orbit);
  f("colors", colors);
  f("sizeOverLife", sizeOverLife);
  f("alphaOverLife", alphaOverLife);
}

void ParticleSystem::OnEnabled() {
  Roster<ParticleSystem>::Add(*this);
  // Each enabling takes another seed, so systems scatter differently, yet the same order of
  // enabling repeats the same scatter.
  random_ = ScatterRandom(++AppLocal<ParticleModels>().systemsStarted);
  if (playOnEnable) Begin();
}

void ParticleSystem::OnDisabled() {
  Roster<ParticleSystem>::Remove(*this);
  playing_ = burstDue_ = false;
  particles_.clear();
}

}  // namespace Engine
