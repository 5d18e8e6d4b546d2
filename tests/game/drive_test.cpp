/*
 * Runs three bad scripts through the game's driver and checks that each throws a DriveError whose
 * text begins with the number and words of the failing line.
 */
#include <gmock/gmock.h>

#include "support/game_app.h"

namespace Testing {
namespace {

TEST(Drive, AFailingLineIsNamedAndAShotNeedsDrawing) {
  GameApp game;
  const TempFolder folder;
  const std::string picture = (folder.Path() / "frame.png").string();
  const std::pair<std::string, std::string> cases[] = {
      {"shot " + picture, "line 1 (shot " + picture + "): a shot needs --render"},
      {"wait 0.1\n\nfly", "line 3 (fly): unknown command"},
      {"wait -1", "line 1 (wait -1): \"-1\" is not a number from 0 up"},
  };
  for (const auto& [script, failure] : cases) {
    try {
      game.Play(script);
      ADD_FAILURE() << script << " went through";
    } catch (const Drive::DriveError& error) {
      EXPECT_THAT(error.what(), testing::StartsWith(failure));
    }
  }
  EXPECT_FALSE(std::filesystem::exists(picture));
}

}  // namespace
}  // namespace Testing
