/*
 * Shows the status of a map stop through animator triggers and reports a press through the
 * callback given to Initialize. LevelIcon passes the status to one of its two looks, so Initialize
 * must first say whether the stop is an information point. kLooks is indexed by Status and must
 * keep the order of that enum.
 */
#include "menus/maps/level_icon.h"

#include "shell/common/audio_manager.h"

namespace Uvro {
namespace {

struct Look {
  const char* trigger;
  const char* transition;
  AudioClips transitionSound;
};
// By status.
constexpr Look kLooks[] = {
    {"GOTO_LOCKED", "GOTO_LOCKED", AudioClips::None},
    {"GOTO_UNLOCKED", "GOTO_CURRENTLY_SELECTED_TRANSITION", AudioClips::LevelUnlocked},
    {"GOTO_COMPLETED", "GOTO_NORMAL_COMPLETED_TRANSITION", AudioClips::None},
    {"GOTO_FULL_COMPLETED", "GOTO_PERFECT_COMPLETED_TRANSITION", AudioClips::LevelUnlockedPerfect},
    {"GOTO_COMPLETED_READY", "GOTO_COMPLETED_READY", AudioClips::None},
};

}  // namespace

void IconStatus::SetStatus(Status status, bool withTransition) {
  SetActive(true);
  // Of several statuses set in one frame, the last must be the one that stays.
  for (const Look& other : kLooks) {
    _iconAnimator->ResetTrigger(other.trigger);
    _iconAnimator->ResetTrigger(other.transition);
  }
  // Complete is 2, which gives GOTO_COMPLETED, or GOTO_NORMAL_COMPLETED_TRANSITION when the change
  // is to be seen.
  const Look& look = kLooks[static_cast<size_t>(status)];
  if (withTransition && look.transitionSound != AudioClips::None) {
    AudioManager::Instance()->PlayAudio(look.transitionSound);
  }
  _iconAnimator->SetTrigger(withTransition ? look.transition : look.trigger);
}

void LevelIcon::Describe(Fields& f) {
  f("_levelNumber", _levelNumber);
  f("levelVisualObject", levelVisualObject);
  f("infoVisualObject", infoVisualObject);
}

void LevelIcon::Initialize(int levelIndex, int levelNumber, bool isInfoLevel,
                           std::function<void(int)> onButtonSelected) {
  _levelIndex = levelIndex;
  _isInfoLevel = isInfoLevel;
  _onButtonSelected = std::move(onButtonSelected);
  infoVisualObject->SetActive(isInfoLevel);
  levelVisualObject->SetActive(!isInfoLevel);
  if (_levelNumber) _levelNumber->text = std::to_string(levelNumber + 1);
}

void LevelIcon::SetStatus(IconStatus::Status status, bool withTransition) {
  (_isInfoLevel ? infoVisualObject : levelVisualObject)->SetStatus(status, withTransition);
}

void LevelIcon::SetRedeemed(bool redeemed) {
  // Callers need not check the kind of stop: for a playable level this does nothing.
  if (_isInfoLevel) infoVisualObject->SetRedeemed(redeemed);
}

void LevelIcon::OnDisabled() {
  // OnEnabled adds the listener again, so without this a stop that was hidden and shown would
  // report one press twice.
  if (_levelButton) _levelButton->onClick.Clear();
}

void LevelIcon::OnLevelSelected() {
  // Calls a copy, because a new Initialize during the call would replace the function that is
  // running. A locked stop has an empty one, which is skipped.
  if (const auto callback = _onButtonSelected) callback(_levelIndex);
}

}  // namespace Uvro
