// How missions are shown: during a run, and as rows on the cards.
#pragma once

#include <memory>
#include <vector>

#include "engine/engine.h"

namespace Engine {
class Animation;
class CanvasGroup;
class Image;
class Sprite;
class Text;
}  // namespace Engine

namespace Uvro {

class LevelMission;
class LoadingBar;
struct LevelProgress;

// How many of a level's missions are done.
class MissionTrackerUI : public Component {
 public:
  struct Tracker {
    Ref<SceneObject> container;
    Ref<Image> numbers;
    std::vector<std::shared_ptr<Sprite>> numberSprites;  // from 0 completed on
    std::vector<Ref<Image>> pieces;

    void Describe(Fields& f);
  };

  Tracker twoPieces, threePieces;

  void SetProgress(int completed, int total);
  void Describe(Fields& f) override;
};

struct MissionAndProgress {
  std::shared_ptr<LevelMission> mission;
  int lastProgress = 0;  // what the player was last told
};

// One mission and its progress. It stays until another takes its place.
class MissionProgressPopup : public Component {
 public:
  Ref<Animation> anim;  // "hide" and "show"
  Ref<Text> progressText, counter;
  Ref<LoadingBar> progressBar;
  Ref<MissionTrackerUI> trackerUI;
  Ref<CanvasGroup> content;      // its opacity shows the popup
  Ref<CanvasGroup> canvasGroup;  // may be absent

  void InitializePopup();
  Routine ShowCR(std::shared_ptr<MissionAndProgress> entry);  // follows the mission until it is complete

  void Describe(Fields& f) override;
  void OnEnabled() override;
};

// A mission's row on a card.
class MissionProgressItem : public Component {
 public:
  Ref<SceneObject> completedSceneObject, imcompletedSceneObject;
  std::vector<Ref<Text>> descriptions;  // all get the same text
  Ref<Image> progressImage;             // may be absent
  Ref<SceneObject> container;

  void ShowInfo(const LevelMission& mission);                                 // of a run
  void ShowInfo(const LevelMission& mission, const LevelProgress& progress);  // as stored for a level
  void ShowInfo(const LevelProgress& progress);                               // the level's letters

  void Describe(Fields& f) override;

 private:
  void Fill(bool completed, const std::string& text);
};

void LightFirst(const std::vector<Ref<Image>>& images, int count);  // and switches the others off

}  // namespace Uvro
