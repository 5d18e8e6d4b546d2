#pragma once

#include "engine/engine.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace Uvro {

// One row of the local high scores. The list that holds it fills it in.
class HighscoreUI : public Component {
 public:
  Ref<Text> number, playerName;
  Ref<InputField> inputName;  // only the player's own row has one
  Ref<Text> score;

  void Describe(Fields& f) override {
    f("number", number);
    f("playerName", playerName);
    f("inputName", inputName);
    f("score", score);
  }
};

}  // namespace Uvro
