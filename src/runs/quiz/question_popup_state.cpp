/*
 * Shows a question with its answers in random order, counts down, and closes with one of two
 * actions. An answer goes through OnAnswer and a short feedback, while a skip or a timeout closes
 * at once. _awaitingAnswer lets only the first of these through. QuizManager::GetRandomQuestion
 * must have given the popup its buttons before OnEnter runs.
 */
#include "runs/quiz/question_popup_state.h"

#include "engine/core/utf8.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "runner/run_context.h"
#include "shell/common/helpers.h"
#include "shell/state_parameters.h"

namespace Uvro {
namespace {

constexpr double kFeedbackSeconds = 1;

}  // namespace

void QuestionPopupState::Initialize() {
  popup = LoadScreen<QuestionPopup>();
  popup->skipButton->onClick.Clear();
  popup->skipButton->onClick.Add(this, &QuestionPopupState::OnSkipButtonPressed);
}

void QuestionPopupState::OnEnter() {
  PlaySound(AudioClips::UIPopup);
  const auto parameters = GetParameter<QuestionPopupParameters>();
  correctAnswerAction = parameters.correctAnswerAction;
  wrongAnswerAction = parameters.wrongAnswerAction;
  popup->header->text = parameters.header;
  popup->question->text = Utf8::ToUpper(parameters.question->questionText);

  std::vector<Answer> answers = parameters.question->answers;
  Extensions::Shuffle(answers);
  // at() throws if the popup holds fewer buttons than the question has answers.
  for (size_t i = 0; i < answers.size(); ++i) {
    AnswerButton& place = popup->answers.at(i);
    const bool right = answers[i].correctAnswer;
    place.ShowAnswer(answers[i]);
    place.button->onClick.Add(this, right ? &QuestionPopupState::CorrectAnswer : &QuestionPopupState::WrongAnswer);
    // FlashCorrectButton uses this later, whichever answer is chosen.
    if (right) QuizManager::Instance->correctButton = place.button;
  }
  _timeOnScreen = 0;
  _awaitingAnswer = true;
  popup->timeLeft->fillAmount = 1;
  UvroMenuState::OnEnter();
}

void QuestionPopupState::OnExecute() {
  if (!_awaitingAnswer) return;
  _timeOnScreen += Time::Delta();
  // Falls from 1 to 0 as time passes: after 3 of the 15 seconds it is 0.8.
  popup->timeLeft->fillAmount = InverseLerp(TIME_FOR_QUESTION_AUTO_SKIP, 0, _timeOnScreen);
  if (_timeOnScreen > TIME_FOR_QUESTION_AUTO_SKIP) OnSkipButtonPressed();
}

void QuestionPopupState::OnExit() {
  _awaitingAnswer = false;
  // The buttons are used again for later questions, and old handlers would fire along with the new
  // ones.
  for (const AnswerButton& answer : popup->answers) answer.button->onClick.Clear();
  UvroMenuState::OnExit();
}

void QuestionPopupState::OnSkipButtonPressed() {
  if (_awaitingAnswer) CloseThen(wrongAnswerAction);
}

void QuestionPopupState::OnAnswer(bool wasCorrect) {
  if (!std::exchange(_awaitingAnswer, false)) return;
  StartRoutine(CorrectAnswerFeedback(wasCorrect, wasCorrect ? correctAnswerAction : wrongAnswerAction));
}

Routine QuestionPopupState::CorrectAnswerFeedback(bool wasCorrect, Action action) {
  PlaySound(wasCorrect ? AudioClips::UIAccept : AudioClips::UILocked);
  QuizManager::Instance->FlashCorrectButton(wasCorrect);
  co_await RealSeconds(kFeedbackSeconds);
  CloseThen(std::move(action));
}

void QuestionPopupState::CloseThen(Action action) {
  // Closes before acting, so the action runs with the popup's state already popped.
  Machine().PopSubState(Id());
  if (action) action();
}

}  // namespace Uvro
