/*
 * Checks the question pool, picks a question by difficulty and lends the popup the buttons to show
 * it on. GetRandomQuestion empties the popup's answers and fills them again; the popup state then
 * writes the answers on the buttons and records the right one, which FlashCorrectButton needs. The
 * rule of two answers, enforced on loading, is what the later steps build on.
 */
#include "runs/quiz/quiz_manager.h"

#include "engine/animation/tween.h"
#include "engine/core/utf8.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Uvro {
namespace {

constexpr float kFlashSeconds = 0.1f;
constexpr int kFlashesWhenRight = 5, kFlashesWhenWrong = 7;
constexpr Color kGreen{0, 1, 0}, kRed{1, 0, 0};

}  // namespace

void Answer::Describe(Fields& f) {
  f("textBasedAnswer", textBasedAnswer);
  f("answerText", answerText);
  f("texture", texture);
  f("texturePressed", texturePressed);
  f("correctAnswer", correctAnswer);
}

void Question::Describe(Fields& f) {
  f("questionText", questionText);
  f("answers", answers);
  f("difficulty", difficulty);
  f("wasAnsweredCorrectly", wasAnsweredCorrectly);
}

void QuestionPool::OnLoaded() {
  // An empty pool would leave GetRandomQuestion with nothing to pick from, even in its last
  // fallback.
  if (questions.empty()) throw ContentError(Path() + ": there must be at least one question");
  for (const auto& question : questions) {
    // There is one pair of buttons, and the popup state records the correct button only when it
    // meets a right answer.
    if (question->answers.size() != 2 || std::ranges::count_if(question->answers, &Answer::correctAnswer) != 1) {
      throw ContentError(
          fmt::format("{}: \"{}\" needs one right and one wrong answer", Path(), question->questionText));
    }
  }
}

AnswerButton::AnswerButton(Button& pButton, std::shared_ptr<Sprite> picture) : button(pButton) {
  Picture().sprite = std::move(picture);
}

Image& AnswerButton::Picture() const { return *button->Get<Image>(); }

// Writes both label and picture every time, because the button may still show an answer of the
// other kind.
void AnswerButton::ShowAnswer(const Answer& shown) {
  answer = shown;
  label->text = shown.textBasedAnswer ? Utf8::ToUpper(shown.answerText) : "";
  Picture().sprite = shown.textBasedAnswer ? nullptr : shown.texture;
}

void AnswerButton::Describe(Fields& f) {
  f("button", button);
  f("label", label);
}

void QuestionPopup::Describe(Fields& f) {
  MenuScreen::Describe(f);
  f("header", header);
  f("question", question);
  f("skipButton", skipButton);
  f("timeLeft", timeLeft);
}

void QuestionPopup::OnLateFrame() {
  for (const AnswerButton& shown : answers) {
    const Answer& answer = shown.answer;
    // Text answers have no picture to swap, and a picture without a pressed version stays as
    // ShowAnswer set it.
    if (answer.textBasedAnswer || !answer.texturePressed) continue;
    shown.Picture().sprite = shown.button->Press() > 0.5f ? answer.texturePressed : answer.texture;
  }
}

void QuizManager::Describe(Fields& f) {
  SingletonPattern::Describe(f);
  f("pool", pool);
  f("twoQuestionContainer", twoQuestionContainer);
  f("twoQuestionButtons", twoQuestionButtons);
}

void QuizManager::OnCreated() {
  SingletonPattern::OnCreated();
  questionPopup = Get<QuestionPopup>();
}

std::shared_ptr<Question> QuizManager::GetRandomQuestion(QuestionDifficulty difficulty) {
  ClearQuestionArea();
  std::vector<std::shared_ptr<Question>> fresh, matching;
  for (const auto& question : pool->questions) {
    if (question->difficulty != difficulty) continue;
    matching.push_back(question);
    if (!question->wasAnsweredCorrectly) fresh.push_back(question);
  }
  // Prefers questions not yet answered correctly. If two of three easy ones are done, the third is
  // certain; once all three are done, any of them may return. A difficulty with no questions falls
  // back to the whole pool.
  const auto& candidates = !fresh.empty() ? fresh : !matching.empty() ? matching : pool->questions;
  const auto picked = candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
  SetUpAnswerButtons(*picked);
  return picked;
}

void QuizManager::ClearQuestionArea() {
  twoQuestionContainer->SetActive(false);
  questionPopup->answers.clear();
  // Takes off the green or red that an earlier flash may have left.
  for (const AnswerButton& button : twoQuestionButtons) button.Picture().color = Color::White();
}

void QuizManager::SetUpAnswerButtons(const Question& question) {
  if (question.answers.size() != 2) return;
  SetUpButtons(twoQuestionButtons);
  twoQuestionContainer->SetActive(true);
}

void QuizManager::SetUpButtons(const std::vector<AnswerButton>& buttons) {
  // The popup gets copies, so ShowAnswer stores the answer in those and not in twoQuestionButtons.
  questionPopup->answers.insert(questionPopup->answers.end(), buttons.begin(), buttons.end());
}

// It is the right answer's button that flashes in both cases; the colour tells whether the player
// chose it. correctButton must have been set by the popup state.
void QuizManager::FlashCorrectButton(bool wasCorrect) {
  Image& image = *correctButton->Get<Image>();
  Tweens::To(image, image.color, wasCorrect ? kGreen : kRed, kFlashSeconds)
      .Loops(wasCorrect ? kFlashesWhenRight : kFlashesWhenWrong, LoopStyle::BackAndForth)
      .SetEase(Ease::Linear)
      .Unscaled();
}

}  // namespace Uvro
