// The whole game on short levels with a bare track, where the test decides what happens to the hero.
#pragma once

#include <nlohmann/json.hpp>

#include "data/save/player_data.h"
#include "data/save/save_load_manager.h"
#include "runner/hero/character_collider.h"
#include "runner/hero/character_movement_controller.h"
#include "runner/track/track_manager.h"
#include "runs/quiz/quiz_manager.h"
#include "shell/menus_controller.h"
#include "support/game_app.h"

namespace Uvro {

using Drive::Driver;

// Every level asks for ten feathers, and every zone has two levels: "city 1" is the final one.
class RunGame : public Testing::GameApp {
 public:
  // Has to match the amount of mission1 in the level written below.
  static constexpr int kFeathersToWin = 10;

  // The switches are pasted in as they are and so must be a JSON object. Doubled braces come out
  // of fmt::format as single ones.
  explicit RunGame(std::string_view switches = "{}")
      : GameApp(fmt::format(R"({{"developer": {{"firstState": "TITLE_SCREEN", "switches": {}}}}})", switches)) {
    WriteContent("track/test/panels/bare.json", R"({"length": 40, "contents": ["ground M 0..end/20"]})");
    WriteContent("levels/test.json", R"({
      "theme": {"extends": "track/forest/theme", "emptySegment": "track/test/panels/bare",
                "zones": [{"minNumberOfSegments": 9, "maxNumberOfSegments": 9, "segmentList": ["track/test/panels/bare"]}]},
      "difficulty": {"easy": 10}, "maxDifficulty": {"easy": 10}, "mission1": {"type": "CollectFeathers", "amount": 10}})");
    // nlohmann::json makes an object of a list whose elements are all pairs that begin with a
    // string. The two level names are plain strings, so they stay an array.
    const Json zone = {
        {"zoneName", "Test"}, {"maxSpeed", 10}, {"maxSpeedEndless", 10}, {"levels", {"levels/test", "levels/test"}}};
    WriteContent(
        "levels/zone_list.json",
        Json{{"zones", {zone, zone, zone, zone}}, {"shortTutorial", zone}, {"endlessForestZone", zone}}.dump());
  }

  // Returns once the intro is over.
  void Start(const std::string& run) {
    player.Start(run);
    player.Wait(1.5);
  }
  void AwaitRun() {
    // The track is tested for null first, because while a level is loading there may be none.
    ASSERT_TRUE(RunUntil([] { return TrackManager::instance() && Track().isMoving(); }));
    player.Wait(1.5);
  }

  // Needs a run: the instance is null once the player has gone back to the map. Being static,
  // these accessors also work in lambdas that capture nothing.
  static TrackManager& Track() { return *TrackManager::instance(); }
  static CharacterMovementController& Hero() { return *Track().characterController; }
  static UvroMenusController& Controller() { return *UvroMenusController::_instance; }
  static SaveLoadManager& Slot() { return *SaveLoadManager::Instance; }

  static void Collect(int feathers, int letters = 0) {
    for (int i = 0; i < feathers; ++i) Track().CollectFeather();
    for (int i = 0; i < letters; ++i) {
      Track().CollectLetter();
      // A letter is both counted by the track and announced on the blackboard; for a feather the
      // call on the track is enough. Collect(0, 1) adds one letter and no feather.
      Track().blackboard.Broadcast(LetterCollectedMsg{});
    }
  }
  static void Die() { Hero().Die(ObstacleType{}); }

  // Needs a question on display, since the right button is taken from the quiz. If that is
  // "answer0", a wrong answer is "answer1", and the other way round.
  static std::string AnswerButton(bool right) {
    const std::string name = QuizManager::Instance->correctButton->Object().name;
    return right ? name : name == "answer0" ? "answer1" : "answer0";
  }
  // Skipping the question gives up the rewind, so the run ends on its score card.
  void LoseQuest() {
    Die();
    Play("until QUESTION_POPUP \n tap skipButton \n until GAME_OVER");
  }
};

}  // namespace Uvro
