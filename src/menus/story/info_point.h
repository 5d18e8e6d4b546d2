// An information point: pages of the story, told by the bird, with a reward for staying a while.
#pragma once

#include <set>

#include "data/constants.h"
#include "data/cosmetics/character_appearance.h"
#include "engine/animation/animator.h"
#include "engine/ui/text.h"
#include "menus/popups/popup_state.h"
#include "runs/widgets/feather_animator.h"

namespace Engine {
class VideoPlayer;
}

namespace Uvro {

class LevelInfoPointScreen : public MenuScreen {
 public:
  Ref<Text> infoTitle, info, rewardText;
  Ref<SceneObject> imageContainer, videoContainer, buttonsContainer, rewardContainer;
  Ref<SceneObject> renderObjects;  // the bird and its stage
  Ref<Animator> animatorController;
  Ref<Button> rightArrow, leftArrow, share, donate, review, website, close, rewardButton;
  Ref<Button> blocker;                                   // a tap anywhere finishes the text, or turns the page
  Ref<FeatherAnimatorController> featherAnimController;  // outside the content panel: it goes on after the point closes
  Ref<CharacterAppearanceSystem> torrikAppearance;

  void Describe(Fields& f) override;
};

class LevelInfoPointState : public PopupState {
 public:
  static constexpr float TIME_FOR_REWARD = 15;  // seconds
  static constexpr int FEATHER_REWARD_AMOUNT = 200;

  void Initialize() override { _lvInfoSc = LoadScreen<LevelInfoPointScreen>(); }
  void OnEnter() override;
  void OnExecute() override;
  void OnExit() override;

 protected:
  void OnBackButtonPressed() override;

 private:
  using Point = std::pair<int, int>;  // zone and level

  void WireButtons();
  void ReportVisit();
  static std::string GetAnalyticsId(int zone, int level);

  void LoadPage(int index);
  void OnBlockerButtonPressed() { LoadPage(_pageIndex + 1); }
  void ShowLinkButtons(bool shown);  // those that the point asks for
  Routine AnimateText(std::string text, bool lastPage);
  Routine ShowPartyParrot();
  Routine LoadVideoRoutine(Ref<VideoPlayer> player, std::string videoName);

  void ShowRewardTimer();
  void OnRewardButtonPressed();
  Routine AnimateFeathers(Action finish);
  void OnRewardAnimationFinished(Point point, int visit);

  void SetupDonateButton() { OpenPage(Constants::AndroidDonateURL, "DONATE"); }
  void SetupReviewButton() { OpenPage(Constants::AndroidReviewURL, "REVIEW"); }
  void SetupWebsiteButton() { OpenPage(Constants::WebsiteURL, "VIEW WEBSITE"); }
  void OpenPage(const Utilities::WebPage& page, std::string_view purpose);
  bool RequireInternet(std::string_view purpose);  // tells the player when there is none
  void Share();
  void OnPledgeComplete(bool success);

  Ref<LevelInfoPointScreen> _lvInfoSc;
  Action _callback;
  std::shared_ptr<LevelDefinition> _chosenLevel;
  int _zone = 0, _level = 0;
  int _visit = 0;  // counts the openings
  std::string _eventId;

  int _pageIndex = 0;
  RoutineHandle _textAnimation, _partyRoutine;
  bool _animatingText = false;
  bool _skip = false;

  float _timeSpentOnReward = 0;
  bool _rewardRedeemed = false;
  std::set<Point> _rewardsUnderWay;  // pressed, and still counting up
};

}  // namespace Uvro
