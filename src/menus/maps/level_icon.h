// The stops on a level map.
#pragma once

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Uvro {

// Drives the animator of one look.
class IconStatus : public Component {
 public:
  // FullCompleted has all four letters too. CompleteReady is the pose before either completion plays.
  enum class Status { Locked, Unlocked, Complete, FullCompleted, CompleteReady };

  void SetStatus(Status status, bool withTransition);
  void SetRedeemed(bool redeemed) { _goldQuestionMarkImage->color.a = redeemed ? 0.5f : 1; }

  void Describe(Fields& f) override { f("_goldQuestionMarkImage", _goldQuestionMarkImage); }
  void OnCreated() override { _iconAnimator = Get<Animator>(); }

 private:
  Ref<Image> _goldQuestionMarkImage;  // of an information point
  Ref<Animator> _iconAnimator;
};

// Looks like a playable level or like an information point.
class LevelIcon : public Component {
 public:
  Ref<IconStatus> levelVisualObject, infoVisualObject;

  // `levelNumber` counts the zone's playable levels from 0. The callback gets `levelIndex`; a locked stop has none.
  void Initialize(int levelIndex, int levelNumber, bool isInfoLevel, std::function<void(int)> onButtonSelected);
  void SetStatus(IconStatus::Status status, bool withTransition);
  void SetRedeemed(bool redeemed);

  void Describe(Fields& f) override;
  void OnCreated() override { _levelButton = Get<Button>(); }
  void OnEnabled() override { _levelButton->onClick.Add(this, &LevelIcon::OnLevelSelected); }
  void OnDisabled() override;

 private:
  void OnLevelSelected();

  Ref<Text> _levelNumber;
  Ref<Button> _levelButton;
  std::function<void(int)> _onButtonSelected;
  int _levelIndex = 0;
  bool _isInfoLevel = false;
};

// The root of a level map.
class LevelSelectZone : public Component {
 public:
  std::vector<Ref<LevelIcon>> levels;  // in the order of the zone's list

  void Describe(Fields& f) override { f("levels", levels); }
};

}  // namespace Uvro
