// The panels that lead the player to a choice of network, and the stickers for a story. A panel hides itself before it
// reports the choice.
#pragma once

#include "clients/sharing.h"
#include "data/config/in_game_config.h"
#include "engine/ui/widgets.h"
#include "shell/state_parameters.h"

namespace Uvro {

using OnFlowCompleted = std::function<void(PledgeSocialTarget)>;

// Three buttons that each open a network's page, where a fourth confirms.
class NetworkChoiceFlow : public Component {
 public:
  void StartSharingOnFacebook() { OpenPageOf(PledgeSocialTarget::Facebook); }
  void StartSharingOnTwitter() { OpenPageOf(PledgeSocialTarget::Twitter); }
  void StartSharingOnInstagram() { OpenPageOf(PledgeSocialTarget::Instagram); }
  void OnFacebookProcessCompleted() { Complete(PledgeSocialTarget::Facebook); }
  void OnTwitterProcessCompleted() { Complete(PledgeSocialTarget::Twitter); }
  void OnInstagramProcessCompleted() { Complete(PledgeSocialTarget::Instagram); }

  void Describe(Fields& f) override;
  void OnCreated() override;

 protected:
  void Begin(OnFlowCompleted onFlowCompleted);
  void Complete(PledgeSocialTarget target);
  virtual void OpenPageOf(PledgeSocialTarget network) = 0;
  virtual void ReturnToChoice() = 0;

 private:
  Ref<Button> _facebookButton, _twitterButton, _instagramButton;
  Ref<Button> _facebookShareButton, _twitterShareButton, _instagramShareButton;  // each may be absent
  std::vector<Ref<Button>> _returnButtons;
  OnFlowCompleted _onFlowCompleted;
};

// The pledge before the last level: steps of a message, the last of which offers the networks.
class PledgeFlow : public NetworkChoiceFlow {
 public:
  void Show(OnFlowCompleted onFlowCompleted, const TwitterConfig& config);
  void UpdateStep(int step);
  void HideAll();
  void OnProcessDeclined() { Complete(PledgeSocialTarget::Declined); }

  void Describe(Fields& f) override;
  void OnCreated() override;

 private:
  void OpenPageOf(PledgeSocialTarget network) override;
  void ReturnToChoice() override { UpdateStep(static_cast<int>(_stepsContainers.size()) - 1); }

  Ref<Text> _step1Message, _step2Message, _step3Message, _step3ShareMessage;
  Ref<Button> _step3NoThanksButton;
  std::vector<Ref<Button>> _nextStepButtons;  // by the step that they leave
  std::vector<Ref<SceneObject>> _stepsContainers, _layouts;
  Ref<SceneObject> _facebookShareLayout, _twitterShareLayout, _instagramShareLayout;
};

// The share that opens a level. It cannot be declined, only closed.
class UnlockLevelPledgeFlow : public NetworkChoiceFlow {
 public:
  void Show(OnFlowCompleted onFlowCompleted, const TwitterConfig& config, std::string message);
  void StartSharingOnInstragram() { StartSharingOnInstagram(); }

  void Describe(Fields& f) override;

 private:
  void OpenPageOf(PledgeSocialTarget network) override;
  void ReturnToChoice() override { ShowOnly(_mainContainer); }
  void ShowOnly(const Ref<SceneObject>& shown);

  Ref<Text> _shareGeneralMessage, _tweetMessage;
  Ref<SceneObject> _mainContainer, _twitterContainer, _instagramContainer, _facebookContainer;
};

struct ScoreData {
  std::string distance, feathers, torriks;
};

// Offers to share a score. No screen has one at present.
class ShareScorePledgeFlow : public Component {
 public:
  void Show(OnFlowCompleted onFlowCompleted, const TwitterConfig& config, const ScoreData& score);
  void StartSharing();
  void OnSharingProcessCompleted();
  void OnProcessDeclined();
  void UpdateStep(int /*step*/) { HideLayouts(); }

  void Describe(Fields& f) override;

 private:
  void HideLayouts();

  Ref<Text> _shareMessage, distanceText, featherText, torrikText;
  Ref<Button> _declineShareButton, _shareButton;
  std::vector<Ref<SceneObject>> _layouts;
  Ref<SceneObject> _introLayout, _shareLayout;
  Ref<Clients::ScreenshotCapture> _screenshotManager;
  OnFlowCompleted _onFlowCompleted;
};

struct StickerInfo {
  std::shared_ptr<Sprite> image;
  std::string name;  // of the picture in resources/Stickers/, without its ending

  void Describe(Fields& f);
};

// A carousel that wraps both ways, and starts at the first sticker whenever it is enabled.
class StickerController : public Component {
 public:
  void OnNextButtonPressed() { MoveTo(_currentIndex + 1); }
  void OnPrevButtonPressed() { MoveTo(_currentIndex - 1); }
  int GetCurrentIndex() const;
  const std::string& GetSitckerImagePath() const { return _stickers[GetCurrentIndex()].name; }

  void Describe(Fields& f) override;
  void OnCreated() override;
  void OnEnabled() override { MoveTo(0); }

 private:
  void MoveTo(int index);

  std::vector<StickerInfo> _stickers;  // at least one
  Ref<Image> _stickerImage;
  Ref<Button> _nextButton, _prevButton;
  int _currentIndex = 0;
};

}  // namespace Uvro
