// Puffs, sparks and dust. Particles advance in scaled time whether or not anything is drawn, and never touch the
// game's random numbers. The fields are explained in docs/rendering.md.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/model.h"
#include "engine/render/scatter_random.h"
#include "engine/scene/component.h"

namespace Engine {

class ParticleSystem : public Component {
 public:
  NAMED_MEMBER_ENUM(Shape, Puff, Shard, Confetti, Disc, Glow, Star, Ring)

  struct Particle {
    Vec3 position;
    Vec3 velocity;
    Vec3 axis;
    float angle, spin, size, age, life;
    Color color;
  };

  Shape shape = Shape::Puff;
  std::shared_ptr<Model> model;  // instead of the shape
  std::shared_ptr<Material> material;

  bool playOnEnable = true;
  bool loop = false;
  float duration = 1;
  int burst = 0;   // at the start of each round
  float rate = 0;  // a second
  int maxParticles = 200;
  bool worldSpace = true;  // false carries the particles along with the object
  bool unscaledTime = false;

  // A Vec2 is a range to pick from.
  Vec3 box;
  float radius = 0;
  Vec3 direction{0, 1, 0};
  float spread = 180;
  Vec2 speed{1, 2};
  Vec2 life{0.4f, 0.7f};
  Vec2 size{0.2f, 0.35f};
  Vec2 spin;
  float gravity = 0;
  float drag = 0;
  float orbit = 0;
  std::vector<Color> colors;
  std::vector<float> sizeOverLife{0.5f, 1, 0.8f, 0};
  std::vector<float> alphaOverLife;

  // These three reach the systems on the objects below as well.
  void Play();   // from the start, unless it is playing
  void Stop();   // the living particles go on to their end
  void Clear();  // removes them
  void Emit(int count);
  bool IsPlaying() const { return playing_; }
  const std::vector<Particle>& Particles() const { return particles_; }

  // For the renderer.
  const Mesh& GetMesh() const;
  bool FacesCamera() const { return !model && shape >= Shape::Disc; }
  float SizeOf(const Particle& particle) const;
  Color ColorOf(const Particle& particle) const;

  void Describe(Fields& f) override;
  void OnEnabled() override;
  void OnLateFrame() override;
  void OnDisabled() override;

 private:
  void Begin();

  std::vector<Particle> particles_;
  ScatterRandom random_;
  bool playing_ = false;
  bool burstDue_ = false;
  float time_ = 0;
  float owed_ = 0;
};

}  // namespace Engine
