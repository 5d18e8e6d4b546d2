// The hero's model and its shadow.
#pragma once

#include "data/kinds.h"
#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "shell/common/audio_ids.h"

namespace Uvro {

// Holds what other code needs to animate, dress and voice the hero: animator ids, the three models
// with their animators, and the sounds. Callers play animations through the animator in use, which
// SetSkin chooses, and pass it the ids from here. The shadow component shares nothing with the
// model class and refers to its character by its own field.
class CharacterAppearanceSystem;

class Character : public Component {
 public:
  // The text in the quotes is what makes each id, not the constant's name, so it must be kept
  // letter for letter, as in "ChnageLaneLeft".
  static constexpr AnimatorId s_RunCycleHash{"torrik_run"};
  static constexpr AnimatorId s_IdleHash{"torrik_idle"};
  static constexpr AnimatorId s_WinHash{"torrik_scorecard_win_a"};
  static constexpr AnimatorId s_WinTurnedHash{"torrik_scorecard_win_a_180"};
  static constexpr AnimatorId s_SlidingHash{"Sliding"};
  static constexpr AnimatorId s_JumpHash{"Jump"};
  static constexpr AnimatorId s_HitHash{"Hit"};
  static constexpr AnimatorId s_LaneLeftHash{"ChnageLaneLeft"};
  static constexpr AnimatorId s_LaneRightHash{"ChnageLaneRight"};
  static constexpr AnimatorId s_UpSpeedHash{"UpSpeed"};
  static constexpr AnimatorId s_GroundedHash{"Grounded"};
  static constexpr AnimatorId s_TackleHash{"Tackle"};

  // SetSkin shows the first and hides the other two, so all three must be set.
  Ref<SceneObject> normalSkin, silverSkin, goldSkin;
  Ref<Animator> normalAnimator, silverAnimator, goldAnimator;
  Ref<Animator> animator;  // the one in use
  // May be empty: SetSkin then skips the clothing.
  Ref<CharacterAppearanceSystem> appearanceSystem;
  AudioClips jumpSound = AudioClips::TorrikJump;
  AudioClips slideSound = AudioClips::TorrikSlide;
  AudioClips runSound = AudioClips::TorrikRun;
  AudioClips obstacleDeathSound = AudioClips::TorrikObstacleDeath;
  AudioClips predatorDeathSound = AudioClips::TorrikPredatorDeath;
  AudioClips pitDeathSound = AudioClips::TorrikPitDeath;

  void SetSkin(TorrikSkin skin);  // always the normal model, dressed in what the player has equipped

  void Describe(Fields& f) override;
};

// Keeps a shadow on the ground or water below the character.
class PositionShadow : public Component {
 public:
  // Both must be set before the first fixed step, which uses them unchecked.
  Ref<SceneObject> character, shadow;

  void Describe(Fields& f) override;
  void OnCreated() override;
  void OnFixedStep() override;

 private:
  // Filled in OnCreated; the ray ignores layers outside it.
  LayerMask _groundAndWater;
};

}  // namespace Uvro
