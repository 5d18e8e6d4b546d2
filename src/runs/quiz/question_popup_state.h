#pragma once

#include "runs/quiz/quiz_manager.h"
#include "shell/menus_controller.h"

namespace Uvro {

// Asks the question that the quiz manager has just picked. Only the first outcome counts; skipping and running out of
// time are wrong answers.
class QuestionPopupState : public UvroMenuState {
 public:
  static constexpr float TIME_FOR_QUESTION_AUTO_SKIP = 15;

  void Initialize() override;
  void OnEnter() override;
  void OnExecute() override;
  void OnExit() override;

 private:
  void OnSkipButtonPressed();
  void CorrectAnswer() { OnAnswer(true); }
  void WrongAnswer() { OnAnswer(false); }
  void OnAnswer(bool wasCorrect);
  Routine CorrectAnswerFeedback(bool wasCorrect, Action action);
  void CloseThen(Action action);

  Ref<QuestionPopup> popup;
  Action correctAnswerAction, wrongAnswerAction;
  float _timeOnScreen = 0;
  bool _awaitingAnswer = false;
};

}  // namespace Uvro
