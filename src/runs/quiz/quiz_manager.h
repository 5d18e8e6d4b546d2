// The questions that earn a rewind, content/text/quiz.json, and the view that asks them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/menus.h"
#include "shell/common/singleton.h"

namespace Engine {
class Image;
class Sprite;
class Text;
}  // namespace Engine

namespace Uvro {

NAMED_ENUM(QuestionDifficulty, Easy, Medium, Hard, Any)  // Any is a tag like the others

struct Answer {
  bool textBasedAnswer = true;  // else a picture
  std::string answerText;
  std::shared_ptr<Sprite> texture, texturePressed;
  bool correctAnswer = false;

  void Describe(Fields& f);
};

class Question : public Asset {
 public:
  std::string questionText;
  std::vector<Answer> answers;  // two, of which one is right
  QuestionDifficulty difficulty = QuestionDifficulty::Easy;
  bool wasAnsweredCorrectly = false;  // asked only when its difficulty has no other; the game never sets it

  void Describe(Fields& f) override;
};

struct QuestionPool : Asset {
  std::vector<std::shared_ptr<Question>> questions;

  void Describe(Fields& f) override { f("questions", questions); }
  void OnLoaded() override;
};

struct AnswerButton {
  Ref<Button> button;  // its object has an image
  Ref<Text> label;
  Answer answer;  // the one it shows

  AnswerButton() = default;
  AnswerButton(Button& pButton, std::shared_ptr<Sprite> picture);

  Image& Picture() const;
  void ShowAnswer(const Answer& shown);
  void Describe(Fields& f);
};

class QuestionPopup : public MenuScreen {
 public:
  Ref<Text> header, question;
  Ref<Button> skipButton;
  Ref<Image> timeLeft;
  std::vector<AnswerButton> answers;  // the buttons of the question on screen

  void Describe(Fields& f) override;
  void OnLateFrame() override;
};

// On the same object as the view.
class QuizManager : public SingletonPattern<QuizManager> {
 public:
  std::shared_ptr<QuestionPool> pool;
  Ref<SceneObject> twoQuestionContainer;
  std::vector<AnswerButton> twoQuestionButtons;
  Ref<Button> correctButton;  // of the question on screen
  Ref<QuestionPopup> questionPopup;

  // Of that difficulty or, when there is none, of the whole pool. Also sets up its buttons.
  std::shared_ptr<Question> GetRandomQuestion(QuestionDifficulty difficulty);
  void ClearQuestionArea();
  void SetUpAnswerButtons(const Question& question);
  void SetUpButtons(const std::vector<AnswerButton>& buttons);
  void FlashCorrectButton(bool wasCorrect);

  void Describe(Fields& f) override;
  void OnCreated() override;
};

}  // namespace Uvro
