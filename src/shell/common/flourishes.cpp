/*
 * Animates interface decoration in unscaled time, so it keeps moving while the game is paused.
 * ConfettiBurst makes pieces in Throw, either from Play or at a steady rate from OnFrame, which
 * then moves, shrinks and removes them. PopIn instead starts a single tween each time its object
 * is enabled.
 */
#include "shell/common/flourishes.h"

#include "engine/animation/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace Uvro {
namespace {

constexpr float kAirDrag = 2.6f;  // per second
constexpr Vec2 kWeights{0.8f, 1.2f};
constexpr float kShrinkSeconds = 0.35f;
constexpr float kPopSeconds = 0.3f;
constexpr float kLongestStagger = 0.4f;

}  // namespace

void ConfettiBurst::Describe(Fields& f) {
  f("count", count);
  f("perSecond", perSecond);
  f("width", width);
  f("speed", speed);
  f("size", size);
  f("life", life);
  f("spread", spread);
  f("gravity", gravity);
  f("colors", colors);
  f("sprite", sprite);
}

void ConfettiBurst::Play() {
  for (int i = 0; i < count; ++i) Throw();
}

void ConfettiBurst::Throw() {
  SceneObject& object = SceneObject::Create("piece", &Object());
  const float length = random_.Range(size);
  object.Add<RectTransform>().Place({0.5f, 0.5f}, {}, {sprite ? length : length * 0.6f, length});
  object.SetLocalPosition({random_.Signed() * width / 2, 0, 0});
  Image& image = object.Add<Image>();
  image.sprite = sprite;
  if (!colors.empty()) image.color = colors[random_.Index(colors.size())];

  const Vec3 direction = AngleAxis(random_.Signed() * spread, kForward) * kUp;
  pieces_.push_back(
      {object, direction * random_.Range(speed), random_.Signed() * 400, random_.Range(life), random_.Range(kWeights)});
}

void ConfettiBurst::OnFrame() {
  const float delta = Time::UnscaledDelta();
  // due_ carries the fraction of a piece over to the next frame: at 30 per second and 60 frames a
  // second it grows by 0.5, so every second frame throws one.
  for (due_ += perSecond * delta; due_ >= 1; --due_) Throw();
  for (Piece& piece : pieces_) {
    piece.life -= delta;
    // Exponential drag keeps the factor between 0 and 1 however long the frame is.
    piece.velocity = (piece.velocity - kUp * gravity * piece.weight * delta) * std::exp(-kAirDrag * delta);
    // Full size until the last 0.35 seconds, then shrinking to nothing: with 0.07 seconds left the
    // scale is 0.2.
    const float scale = std::clamp(piece.life / kShrinkSeconds, 0.0f, 1.0f);
    const float flutter = sprite ? 1 : 0.65f + 0.35f * std::sin(piece.life * 14);
    piece.object->SetLocalPosition(piece.object->LocalPosition() + piece.velocity * delta);
    piece.object->SetLocalRotation(AngleAxis(piece.spin * piece.life, kForward));
    piece.object->SetLocalScale({scale, scale * flutter, 1});
    if (piece.life <= 0) piece.object->Destroy();
  }
  // Erased after the loop, since erasing inside it would invalidate its iterators.
  std::erase_if(pieces_, [](const Piece& piece) { return piece.life <= 0; });
}

void ConfettiBurst::OnDisabled() {
  for (const Piece& piece : std::exchange(pieces_, {})) {
    if (piece.object) piece.object->Destroy();
  }
}

void PopIn::Describe(Fields& f) {
  f("delay", delay);
  f("stagger", stagger);
}

void PopIn::OnEnabled() {
  // With the default stagger of 0.04, the tenth sibling and all later ones wait the same 0.4
  // seconds.
  const float wait = delay + std::min(stagger * static_cast<float>(Object().SiblingIndex()), kLongestStagger);
  // Ends a tween left from an earlier showing, so that two don't set the scale at once.
  Tweens::KillAllOf(*this);
  Object().SetLocalScale(Vec3(0));
  Tweens::Start(*this, kPopSeconds, [this](float grown) { Object().SetLocalScale(Vec3(grown)); })
      .SetEase(Ease::OutBack)
      .Delay(wait)
      .Unscaled();
}

}  // namespace Uvro
