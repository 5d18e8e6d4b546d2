// A level without menus or scenery, over a panel written by the test.
#pragma once

#include <nlohmann/json.hpp>

#include "data/save/player_record.h"
#include "drive/autoplay.h"
#include "drive/rehearsal.h"
#include "runner/hero/character_collider.h"
#include "runner/hero/character_movement_controller.h"
#include "support/test_app.h"

namespace Uvro {

using Lines = std::vector<std::string>;

class RunApp : public Testing::TestApp {
 public:
  static constexpr float kSpeed = 10;

  // With ground all along, unless a line lays some. `more` is a JSON record of further members.
  std::shared_ptr<SegmentContents> Panel(Lines lines, int length = 60, std::string_view more = "{}") {
    if (std::ranges::none_of(lines, [](const std::string& line) { return line.starts_with("ground"); })) {
      lines.emplace_back("ground M 0..end/20");
    }
    Json panel = Json::parse(more);
    panel["length"] = length;
    panel["contents"] = lines;
    const std::string path = fmt::format("track/test/panels/p{}", ++panels_);
    WriteContent(path + ".json", panel.dump());
    return Assets::Load<SegmentContents>(path);
  }

  // The panel comes once and unmirrored, with empty ones before and after.
  std::shared_ptr<LevelDefinition> Level(std::shared_ptr<SegmentContents> panel) {
    ThemeData theme;
    theme.emptySegment = Panel({}, 20);
    auto level = Drive::Rehearsal::LevelOf(theme, {Panel({})});
    level->theme->zones[0].forcedFirst = std::move(panel);
    return level;
  }

  void Start(std::shared_ptr<LevelDefinition> level, Drive::Rehearsal::Options options = {.maxSpeed = kSpeed}) {
    run.reset();
    run.emplace(driver, std::move(level), options);
    origin_ = Track().segments()[1]->Object().Position().z;
  }
  void Start(Lines lines, int length = 60) { Start(Level(Panel(std::move(lines), length))); }

  // Metres into the first panel after the empty one.
  float Z() const { return Hero().Object().Position().z - origin_; }
  void RunTo(float z) {
    EXPECT_TRUE(RunUntil([&] { return Z() >= z || Dead(); }, 200)) << "stopped at " << Z();
  }
  void PressAt(float z, Key key) {
    RunTo(z);
    Press(key);
  }
  bool Autoplay(const std::function<bool()>& until, double limitSeconds = 120) {
    Drive::Autoplayer player(driver);
    for (const double end = Time::UnscaledNow() + limitSeconds; Time::UnscaledNow() < end && !until() && !Dead();)
      player.Step();
    return until();
  }

  // How many such messages are posted from now on.
  template <class Message>
  const int& Count() {
    int& count = counts_.emplace_back();
    Track().blackboard.Subscribe<Message>(&Track(), [&count] { ++count; });
    return count;
  }

  TrackManager& Track() const { return *run->track; }
  CharacterMovementController& Hero() const { return *run->hero; }
  CharacterCollider& Body() const { return *Hero().characterCollider; }
  Vec3 Feet() const { return Body().Object().Position(); }
  bool Dead() const { return Hero().currentLife == 0; }

  Drive::Driver driver;
  std::optional<Drive::Rehearsal> run;

 private:
  int panels_ = 0;
  float origin_ = 0;
  std::deque<int> counts_;
};

}  // namespace Uvro
