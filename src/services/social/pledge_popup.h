// Asks the player to share the Trust's message. The caller hears the outcome at most once, after the popup has closed,
// and hears nothing when the player just closes it.
#pragma once

#include "clients/facebook.h"
#include "services/social/pledge_flows.h"
#include "services/social/twitter.h"
#include "shell/menus_controller.h"

namespace Uvro {

enum class PledgeProcessStep { Start, Pin, Processing };

class TwitterPledgeUI : public MenuScreen {
 public:
  Ref<Button> closeProcessing, closePinIntput;
  Ref<Button> closeUnlock;  // the level-unlock panel's counterpart of the back button
  Ref<SceneObject> tweetUI, pinUI, processingUI;
  Ref<Text> processingLabel;
  Ref<SceneObject> tweetUIUnlock;
  Ref<PledgeFlow> tweetUIPledge;
  Ref<StickerController> stickerControllerShare, stickerControllerPledge;
  Ref<UnlockLevelPledgeFlow> tweetUIPledgeUnlockLevel;
  Ref<Image> unlockPicture;  // shows what the level-unlock panel is about to post
  Ref<InputField> pinInputField;
  Ref<Button> confirmPinButton, unlockShareButton;

  void Describe(Fields& f) override;
};

class TwitterPledgeState : public UvroMenuState {
 public:
  static constexpr char PLEDGE_VIDEO_NAME[] = "insta_pledge.mp4";
  static constexpr char SHARE_VIDEO_NAME[] = "insta_share.mp4";

  bool _sharingImage = false;  // the story is a picture instead of a video

  void Describe(Fields& f) override { f("_sharingImage", _sharingImage); }
  void Initialize() override { _twitterUI = LoadScreen<TwitterPledgeUI>(); }
  void OnEnter() override;
  void OnExit() override;

 private:
  void OnBackButtonPressed() override { Machine().PopSubState(Id()); }
  void UpdateUI(PledgeProcessStep step);
  void OnPinPanelClosed() { UpdateUI(PledgeProcessStep::Start); }
  void OnProcessingClosed() { UpdateUI(PledgeProcessStep::Start); }

  void PledgeButtonPressed(PledgeSocialTarget target);
  void OnUnlockSharePressed() { Share(PledgeSocialTarget::Twitter); }
  void Share(PledgeSocialTarget target);
  void AfterTweet(bool success, PledgeSocialTarget target);

  void HandleResult(const Clients::Facebook::ShareResult& result);

  void OnAuthorisationPage(bool opened);
  void OnPinConfirmed();
  void OnAuthenticationComplete(bool success);

  const char* VideoName() const { return IsPledge() ? PLEDGE_VIDEO_NAME : SHARE_VIDEO_NAME; }
  static Routine CopyVideo(Ref<TwitterPledgeState> popup, std::string name);
  void ShareOnInstagram();
  Routine WaitingForInstagramFile(std::filesystem::path video);
  void ShareStory(const Clients::Story& story);
  void OnInstagramShareComplete(bool success, const std::string& error);
  void StopWaitingForVideo();

  bool IsPledge() const { return _params.pledgeType == PledgeType::EndOfGame; }

  Ref<TwitterPledgeUI> _twitterUI;
  std::optional<TwitterPost> _twitterPost;
  TwitterPledgeParameters _params;
  std::optional<Tracked> _visit;  // owns the listeners and callbacks of one entry, so that none reaches the next
  bool _fileFinishCopying = false;
  bool _waitingForVideo = false;
  int _authorisations = 0;  // so that only the last request's answer moves the popup on
};

}  // namespace Uvro
