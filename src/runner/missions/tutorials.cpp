/*
 * Plays the lessons of a tutorial run as a chain of frozen prompts. A trigger on the track
 * broadcasts its canvas and awaited move, and the mission that subscribed in Initialize stops time
 * until the prompt's button is pressed or the move is made. Both ways out meet in OnPopupClosed,
 * which counts the step and lets CheckTutorialCompleted start time again. From the first trigger
 * until completion, Update rewrites the hero's three control flags from _controlsEnabled, so a
 * change made elsewhere lasts only until the next Update.
 */
#include "runner/missions/tutorials.h"

#include "data/config/in_game_config.h"
#include "data/save/player_data.h"
#include "engine/input/input.h"
#include "engine/ui/controls.h"
#include "runner/hero/character_movement_controller.h"
#include "runner/run_context.h"
#include "runner/track/track_manager.h"
#include "services/analytics/firebase_manager.h"

namespace Uvro {
namespace {

// The pointer to member picks the lesson's flag, so the tutorials share one way of recording. The
// flag is set before the save so that the saved data includes it.
void RecordDone(bool PlayerRecord::*lesson) {
  PlayerData& player = PlayerData::instance();
  player.*lesson = true;
  Guarded("saving", [&] { player.Save(); });
}

}  // namespace

void TutorialCanvas::Describe(Fields& f) { f("closeButton", closeButton); }

void TutorialCanvas::OnFrame() {
  const auto track = TrackManager::instance();
  // While the game is paused the keys do nothing, so Space on a pause screen does not dismiss the
  // prompt behind it.
  if (!closeButton || !track || track->GetPaused()) return;
  if (Input::KeyDown(Key::Space) || Input::KeyDown(Key::Return)) closeButton->onClick.Invoke();
}

void TutorialTrigger::Describe(Fields& f) {
  f("requiredInput", requiredInput);
  f("tutorialStepCanvas", tutorialStepCanvas);
  f("hideCanvas", hideCanvas);
  f("enableControlsAfterCleared", enableControlsAfterCleared);
  f("tutorialStep", tutorialStep);
  f("sendAnalytic", sendAnalytic);
}

std::string_view TutorialTrigger::GetTutorialDescription(int step) {
  static constexpr std::string_view kSteps[] = {
      "tap to continue",         "swipe up to jump",         "swipe down to slide",     "swipe down to KO predators",
      "feathers intro",          "rimu seeds intro",         "swipe left lane",         "save torrik",
      "swipe right change lane", "swipe right KO predators", "swipe left ko predators", "uvro letters intro",
      "complete tutorial"};
  // Steps count from 1: step 1 reads kSteps[0] and step 13 reads the last entry, while 0 or 14 get
  // the fallback text.
  return step >= 1 && step <= std::ssize(kSteps) ? kSteps[step - 1] : "tutorial step";
}

void TutorialTrigger::OnTriggerEnter(Collider&) {
  // The message goes out while this trigger is still active. Switching off afterwards keeps the
  // same step from being set off twice.
  TrackManager::instance()->blackboard.Broadcast(
      TutorialTriggerMsg{tutorialStepCanvas, requiredInput, hideCanvas, enableControlsAfterCleared});
  SetActive(false);
  if (DeveloperSwitches().useFirebase && sendAnalytic && FirebaseManager::Instance) {
    FirebaseManager::Instance->SendFTUEEvent("Long Tutorial", tutorialStep,
                                             std::string(GetTutorialDescription(tutorialStep)));
  }
}

void TutorialMagnetActivator::OnTriggerEnter(Collider&) { TrackManager::instance()->ActivateSpecialRimu(); }

CharacterMovementController& TutorialBase::Hero() const { return *_trackManager->characterController; }

void TutorialBase::TurnAllControls(CharacterMovementController& hero, bool on) {
  hero.jumpEnabled = hero.changeLaneEnabled = hero.slideEnabled = on;
}

// NONE falls to the default and matches nothing, so a step without a move cannot be cleared by
// input.
bool TutorialBase::InputMatch(Inputs required, const InputFlags& flags) {
  switch (required) {
    case Inputs::UP: return flags.up;
    case Inputs::DOWN: return flags.down;
    case Inputs::LEFT: return flags.left;
    case Inputs::RIGHT: return flags.right;
    case Inputs::LEFTorRIGHT: return flags.left || flags.right;
    default: return false;
  }
}

void TutorialBase::Initialize(TrackManager& track) {
  _trackManager = track;
  _requiredInput = Inputs::NONE;
  track.blackboard.Subscribe<TutorialTriggerMsg>(this, &TutorialBase::TouchedTrigger);
}

void TutorialBase::RunEnd() {
  // A run can end while a prompt holds time at 0.
  Time::SetScale(1);
  Time::SetFixedDelta(Time::kFixedDelta);  // the next run starts on the usual step, whatever a lesson did
  OnRunEnd();
}

void TutorialBase::TouchedTrigger(TutorialTriggerMsg message) {
  // The total is taken once, at the first trigger. Until then it is 0, which WasCompleted does not
  // accept as finished.
  if (!std::exchange(_hasStarted, true)) totalTriggers = static_cast<int>(FindComponents<TutorialTrigger>().size());
  _controlsEnabled = false;
  _enableControlsOnClear = message.enableControlsOnClear;
  if (message.tutorialCanvas) {
    _tutorial = message.tutorialCanvas;
    if (!message.hideCanvas) _tutorial->SetActive(true);
  }

  // A button takes precedence over a move: this returns before _requiredInput is set, so no swipe
  // can clear such a step.
  if (_tutorial && _tutorial->closeButton) {
    Time::SetScale(0);
    _tutorial->closeButton->onClick.Add(this, &TutorialBase::OnPopupClosed);
    return;
  }
  TurnAllControls(Hero(), false);
  // With neither button nor move there is nothing to wait for, so the step counts on touch.
  if (message.requiredInput == Inputs::NONE) {
    ++count;
    CheckTutorialCompleted();
  } else {
    Time::SetScale(0);
    _requiredInput = message.requiredInput;
  }
}

// This runs before the gameplay state reads the same frame's input, so the move that clears a step is also made.
void TutorialBase::Update() {
  if (!_hasStarted) return;
  // This comes before the test for a prompt, so the controls stay locked between steps too, unless
  // the last step cleared asked for them back.
  TurnAllControls(Hero(), _controlsEnabled);
  if (!_tutorial) return;
  Time::SetScale(0);  // the end of a pause must not start the run behind the prompt
  if (_requiredInput == Inputs::NONE || _trackManager->GetPaused()) return;
  if (!InputMatch(_requiredInput, _input.ReadInput())) return;

  // Only the control for the move just made is opened, and the next Update sets it back to
  // _controlsEnabled. The default serves left, right and either, which are all lane changes.
  switch (_requiredInput) {
    case Inputs::UP: Hero().jumpEnabled = true; break;
    case Inputs::DOWN: Hero().slideEnabled = true; break;
    default: Hero().changeLaneEnabled = true;
  }
  OnPopupClosed();
}

void TutorialBase::OnPopupClosed() {
  ++count;
  // The listener was added for this step alone. Left in place, a later press of the same button
  // would count another step.
  if (_tutorial->closeButton) _tutorial->closeButton->onClick.Remove(this);
  _tutorial->SetActive(false);
  _controlsEnabled = _enableControlsOnClear;
  CheckTutorialCompleted();
}

void TutorialBase::CheckTutorialCompleted() {
  if (WasCompleted()) {
    // Cleared before OnComplete, so that Update no longer overwrites the controls an override
    // hands back there.
    _hasStarted = false;
    OnComplete();
  }
  _tutorial = nullptr;
  _requiredInput = Inputs::NONE;
  Time::SetScale(1);
}

void TutorialMission::OnRunStart() {
  // Update leaves the controls alone until the first trigger, so the run has to start with them
  // locked here.
  TurnAllControls(Hero(), false);
  if (auto* hud = FindComponent<QuestHud>()) hud->HideTopUI();
}

void TutorialMission::OnComplete() { RecordDone(&PlayerData::tutorialDone); }

void ChaseTutorialMission::OnRunEnd() {
  if (Hero().currentLife > 0) RecordDone(&PlayerData::chaseTutorialDone);
}

// Finishing the steps only hands back the controls. The record waits for OnRunEnd, since the hero
// can still die before then.
void ChaseTutorialMission::OnComplete() { TurnAllControls(Hero(), true); }

void EnemyTutorialMission::OnComplete() {
  RecordDone(&PlayerData::enemyTutorialDone);
  TurnAllControls(Hero(), true);
}

}  // namespace Uvro
