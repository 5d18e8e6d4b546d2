// A level played without the menus: the level scene, the managers it needs, and a stand-in for the run state.
// For tests, and for trying out panels.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/config/in_game_config.h"
#include "data/config/zone_list.h"
#include "drive/driver.h"
#include "runner/states/gameplay_states.h"
#include "runner/track/track_manager.h"

namespace Drive {

// Needs a running application without a start scene. One exists at a time; its level goes with it.
class Rehearsal {
 public:
  struct Options {
    float maxSpeed = 13;
    float maxSpeedEndless = 20;
    bool endless = false;
    bool finalLevel = false;
    bool intro = false;
  };

  // Returns once the track is built and, unless there is an intro to watch, the hero is running.
  Rehearsal(Driver& driver, std::shared_ptr<Uvro::LevelDefinition> level, Options options);
  Rehearsal(const Rehearsal&) = delete;
  ~Rehearsal();

  static Uvro::InGameConfig& Config();
  // It never ends, and has few pick-ups. Without panels, those of the theme.
  static std::shared_ptr<Uvro::LevelDefinition> LevelOf(
      const Uvro::ThemeData& theme, std::vector<std::shared_ptr<Uvro::SegmentContents>> panels = {});

  Ref<Uvro::TrackManager> track;
  Ref<Uvro::CharacterMovementController> hero;
  Ref<Uvro::States::GameplayStateManager> gameplay;

 private:
  std::string scene_;
  Ref<SceneObject> director_;
};

std::vector<std::shared_ptr<Uvro::SegmentContents>> PanelsOf(const Uvro::ThemeData& theme);

// Plays the panel from each lane, mirrored and not, beginning to react only once it is on it. Says what went wrong.
std::optional<std::string> FindUnfairPass(Driver& driver, const Uvro::ThemeData& theme,
                                          const std::shared_ptr<Uvro::SegmentContents>& panel, float speed);
// Flags that nothing on the panel bears out, and obstacles that cannot be seen.
std::vector<std::string> FindPanelMistakes(const Uvro::SegmentContents& panel);

}  // namespace Drive
