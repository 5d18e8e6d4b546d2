// Lessons within a run. Each trigger on a tutorial panel is a step: time stops at its prompt until the player taps the
// prompt's button or makes the move. A tutorial counts the triggers that are on the track at its first step.
#pragma once

#include "runner/input_reader.h"
#include "runner/messages.h"
#include "runner/missions/level_mission.h"

namespace Engine {
class Button;
}

namespace Uvro {

class CharacterMovementController;

// A step's prompt.
class TutorialCanvas : public Component {
 public:
  Ref<Button> closeButton;  // Space and Return press it too; without one the step waits for its move

  void Describe(Fields& f) override;
  void OnFrame() override;
};

class TutorialTrigger : public Component {
 public:
  Inputs requiredInput = Inputs::UP;
  Ref<TutorialCanvas> tutorialStepCanvas;  // not below this object, which switches itself off
  bool hideCanvas = false;
  bool enableControlsAfterCleared = false;
  int tutorialStep = 1;
  bool sendAnalytic = true;

  static std::string_view GetTutorialDescription(int step);

  void Describe(Fields& f) override;
  void OnTriggerEnter(Collider&) override;
};

// Starts the magnet without a seed.
class TutorialMagnetActivator : public Component {
 public:
  void OnTriggerEnter(Collider&) override;
};

class TutorialBase : public LevelMission {
 public:
  void Initialize(TrackManager& track) override;
  void RunStart() override { OnRunStart(); }
  void Update() override;
  void RunEnd() override;
  bool WasCompleted() const override { return totalTriggers > 0 && count >= totalTriggers; }
  std::string Description() const override { return "Complete tutorial"; }
  PanelFlags RelatedPanels() const override { return PanelFlags::EMPTY; }
  int Max() const override { return totalTriggers; }
  int Counter() const override { return count; }
  std::string ResultSummary() const override { return Description(); }
  MissionType Type() const override { return MissionType::TutorialMission; }

  static void TurnAllControls(CharacterMovementController& hero, bool on);
  static bool InputMatch(Inputs required, const InputFlags& flags);
  Inputs AwaitedMove() const { return _requiredInput; }

 protected:
  virtual void OnRunStart() {}
  virtual void OnRunEnd() {}
  virtual void OnComplete() {}
  CharacterMovementController& Hero() const;

 private:
  void TouchedTrigger(TutorialTriggerMsg message);
  void OnPopupClosed();
  void CheckTutorialCompleted();

  InputReader _input;
  int totalTriggers = 0, count = 0;
  Inputs _requiredInput = Inputs::NONE;
  bool _enableControlsOnClear = false, _controlsEnabled = false;
  Ref<TutorialCanvas> _tutorial;
  Ref<TrackManager> _trackManager;
  bool _hasStarted = false;
};

class TutorialMission : public TutorialBase {
  void OnRunStart() override;
  void OnComplete() override;
};

// Counts as done only when the run ends with the hero alive.
class ChaseTutorialMission : public TutorialBase {
  void OnRunEnd() override;
  void OnComplete() override;
};

class EnemyTutorialMission : public TutorialBase {
  void OnComplete() override;
};

}  // namespace Uvro
