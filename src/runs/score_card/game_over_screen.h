#pragma once

#include <memory>
#include <vector>

#include "runs/states/run_screens.h"

namespace Engine {
class AudioClip;
class CameraPicture;
class Sprite;
}  // namespace Engine

namespace Uvro {

class FeatherAnimatorController;

// The one view of both score cards.
class GameOverScreen : public MenuScreen, public QuestSummary {
 public:
  enum Header { kFailed, kMissionsDone, kLettersDone, kEndless };

  std::shared_ptr<AudioClip> gameOverTheme;  // may be absent
  std::shared_ptr<Sprite> tryAgainBackground, completeBackground, starBackground;
  Ref<Image> background;
  std::vector<Ref<SceneObject>> headers;  // the three of a quest run
  Ref<SceneObject> endlessHeader;
  Ref<Text> subheader;
  Ref<CameraPicture> birdPicture;

  Ref<SceneObject> questLayoutContainer;
  Ref<Text> questDistance, questFeathers;
  Ref<FeatherAnimatorController> featherAnimController;
  Ref<Button> PlayMiddle, RetryMiddle, BackLeft, RetryLeft, homeButton;

  Ref<SceneObject> endlessLayoutContainer;
  Ref<Text> endlessDistance, endlessFeathers, torriks;
  Ref<Text> distanceRank, featherRank, torriksRank;  // never written, and may be absent
  Ref<SceneObject> personalBest;
  Ref<Button> retryEndless, rankEndless, homeEndless, shareButton;

  void ShowHeader(Header header);  // with its layout, its line and its background
  void RemoveListeners();
  void Describe(Fields& f) override;
};

}  // namespace Uvro
