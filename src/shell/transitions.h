// The two ways of covering the screen while main states are swapped. Each plays a pair of clips on its view in the
// scene "UI", in scaled time, and keeps that view hidden in between.
#pragma once

#include "engine/engine.h"
#include "framework/state_machine.h"

namespace Engine {
class Animation;
}

namespace Uvro {

class CloudTransitionScreen : public Component {
 public:
  Ref<Animation> cloudsAnimation;  // "clouds_in" and "clouds_out"

  void Describe(Fields& f) override;
};

class WhiteFadeinTransitionScreen : public Component {
 public:
  Ref<Animation> animation;  // "whitefade_in" and "whitefade_out"

  void Describe(Fields& f) override;
};

class CloudTransition : public PCTransition {
 public:
  void Initialize() override;
  Routine BeforeExit() override;
  Routine AfterEnter() override;

 private:
  Ref<CloudTransitionScreen> _screen;
};

class WhiteTransition : public PCTransition {
 public:
  void Initialize() override;
  Routine BeforeExit() override;
  Routine AfterEnter() override;

 private:
  Ref<WhiteFadeinTransitionScreen> _screen;
};

}  // namespace Uvro
