/*
 * Runs the panels on which a player picks a network or turns the share down. A panel's Show fills
 * in its texts, hands the callback to Begin and then picks the first page. From there a network
 * button leads through the virtual OpenPageOf to that network's page, and a confirming button ends
 * in Complete, which reports the target. The score panel stands apart from that base and keeps its
 * own callback and layouts. The sticker carousel is independent of both and turns a running
 * counter into a position in its list.
 */
#include "services/social/pledge_flows.h"

namespace Uvro {

using enum PledgeSocialTarget;

void NetworkChoiceFlow::Describe(Fields& f) {
  f("_facebookButton", _facebookButton);
  f("_twitterButton", _twitterButton);
  f("_instagramButton", _instagramButton);
  f("_facebookShareButton", _facebookShareButton);
  f("_twitterShareButton", _twitterShareButton);
  f("_instagramShareButton", _instagramShareButton);
  f("_returnButtons", _returnButtons);
}

void NetworkChoiceFlow::OnCreated() {
  using Self = NetworkChoiceFlow;
  _facebookButton->onClick.Add(this, &Self::StartSharingOnFacebook);
  _twitterButton->onClick.Add(this, &Self::StartSharingOnTwitter);
  _instagramButton->onClick.Add(this, &Self::StartSharingOnInstagram);
  // The confirming buttons are optional, so each is tested first; the three choice buttons above
  // are used untested and must be set.
  if (_facebookShareButton) _facebookShareButton->onClick.Add(this, &Self::OnFacebookProcessCompleted);
  if (_twitterShareButton) _twitterShareButton->onClick.Add(this, &Self::OnTwitterProcessCompleted);
  if (_instagramShareButton) _instagramShareButton->onClick.Add(this, &Self::OnInstagramProcessCompleted);
  // Every return button leads to the same virtual call, so the derived panel decides which page
  // counts as the choice.
  for (const Ref<Button>& button : _returnButtons) button->onClick.Add(this, &Self::ReturnToChoice);
}

// Replaces the callback of any earlier showing and asks the story kit anew whether Instagram can
// be offered. It picks no page, so each Show must do that after this call.
void NetworkChoiceFlow::Begin(OnFlowCompleted onFlowCompleted) {
  _instagramButton->interactable = Clients::StoryKit::Current().IsAvailable();
  SetActive(true);
  _onFlowCompleted = std::move(onFlowCompleted);
}

void NetworkChoiceFlow::Complete(PledgeSocialTarget target) {
  // Hiding has to come first: if the callback shows the panel again, a later SetActive(false)
  // would close it at once. An empty callback is skipped.
  SetActive(false);
  // A copy, since the callback may show this panel again.
  if (const OnFlowCompleted callback = _onFlowCompleted) callback(target);
}

void PledgeFlow::Describe(Fields& f) {
  // The override replaces the base's Describe, so without this call the base's buttons would go
  // undescribed.
  NetworkChoiceFlow::Describe(f);
  f("_step1Message", _step1Message);
  f("_step2Message", _step2Message);
  f("_step3Message", _step3Message);
  f("_step3ShareMessage", _step3ShareMessage);
  f("_step3NoThanksButton", _step3NoThanksButton);
  f("_nextStepButtons", _nextStepButtons);
  f("_stepsContainers", _stepsContainers);
  f("_layouts", _layouts);
  f("_facebookShareLayout", _facebookShareLayout);
  f("_twitterShareLayout", _twitterShareLayout);
  f("_instagramShareLayout", _instagramShareLayout);
}

void PledgeFlow::OnCreated() {
  NetworkChoiceFlow::OnCreated();
  _step3NoThanksButton->onClick.Add(this, &PledgeFlow::OnProcessDeclined);
  // The first button leads to step 1, the second to step 2, and so on; step 0 is reached through
  // Show. Each lambda keeps its own copy of the number, as the counter is gone once the loop ends.
  for (int next = 1; const Ref<Button>& button : _nextStepButtons) {
    button->onClick.Add(this, [this, step = next++] { UpdateStep(step); });
  }
}

void PledgeFlow::Show(OnFlowCompleted onFlowCompleted, const TwitterConfig& config) {
  _step1Message->text = config.twitterMessage;
  _step2Message->text = config.twitterMessageSecondLine;
  _step3Message->text = config.twitterMessageThirdLine;
  _step3ShareMessage->text = config.twitterPost + " " + config.GetAppURL();
  Begin(std::move(onFlowCompleted));
  UpdateStep(0);
}

// Steps count from 0, and at() throws std::out_of_range for one without a container. With three
// containers, ReturnToChoice asks for step 2.
void PledgeFlow::UpdateStep(int step) {
  HideAll();
  _stepsContainers.at(step)->SetActive(true);
}

void PledgeFlow::HideAll() {
  for (const auto& layout : _layouts) layout->SetActive(false);
  for (const auto& container : _stepsContainers) container->SetActive(false);
}

void PledgeFlow::OpenPageOf(PledgeSocialTarget network) {
  // This must precede the three calls below, since it also clears _layouts and would hide a share
  // page listed there.
  HideAll();
  _facebookShareLayout->SetActive(network == Facebook);
  _twitterShareLayout->SetActive(network == Twitter);
  _instagramShareLayout->SetActive(network == Instagram);
}

void UnlockLevelPledgeFlow::Describe(Fields& f) {
  NetworkChoiceFlow::Describe(f);
  f("_shareGeneralMessage", _shareGeneralMessage);
  f("_tweetMessage", _tweetMessage);
  f("_mainContainer", _mainContainer);
  f("_twitterContainer", _twitterContainer);
  f("_instagramContainer", _instagramContainer);
  f("_facebookContainer", _facebookContainer);
}

void UnlockLevelPledgeFlow::Show(OnFlowCompleted onFlowCompleted, const TwitterConfig& config, std::string message) {
  _shareGeneralMessage->text = std::move(message);
  _tweetMessage->text = config.twitterPostToUnlockLevel + " " + config.GetAppURL();
  Begin(std::move(onFlowCompleted));
  ShowOnly(_mainContainer);
}

void UnlockLevelPledgeFlow::OpenPageOf(PledgeSocialTarget network) {
  // Whatever is neither Facebook nor Twitter opens the Instagram page, so Declined must not be
  // passed; the base's StartSharing methods pass networks only.
  ShowOnly(network == Facebook ? _facebookContainer : network == Twitter ? _twitterContainer : _instagramContainer);
}

void UnlockLevelPledgeFlow::ShowOnly(const Ref<SceneObject>& shown) {
  for (const auto& container : {_mainContainer, _twitterContainer, _instagramContainer, _facebookContainer}) {
    container->SetActive(container == shown);
  }
}

void ShareScorePledgeFlow::Describe(Fields& f) {
  f("_shareMessage", _shareMessage);
  f("distanceText", distanceText);
  f("featherText", featherText);
  f("torrikText", torrikText);
  f("_declineShareButton", _declineShareButton);
  f("_shareButton", _shareButton);
  f("_layouts", _layouts);
  f("_introLayout", _introLayout);
  f("_shareLayout", _shareLayout);
  f("_screenshotManager", _screenshotManager);
}

void ShareScorePledgeFlow::Show(OnFlowCompleted onFlowCompleted, const TwitterConfig& config, const ScoreData& score) {
  distanceText->text = score.distance;
  featherText->text = score.feathers;
  torrikText->text = score.torriks;
  // The listeners are added at every Show, not once at creation, so the old ones are cleared first
  // and a repeated Show does not pile them up.
  _shareButton->onClick.Clear();
  _shareButton->onClick.Add(this, &ShareScorePledgeFlow::StartSharing);
  _declineShareButton->onClick.Clear();
  _declineShareButton->onClick.Add(this, &ShareScorePledgeFlow::OnProcessDeclined);
  _shareMessage->text = config.twitterScoreShareMessage;
  SetActive(true);
  _onFlowCompleted = std::move(onFlowCompleted);
  HideLayouts();
  _introLayout->SetActive(true);
}

void ShareScorePledgeFlow::StartSharing() {
  HideLayouts();
  _shareLayout->SetActive(true);
  _screenshotManager->Capture();
}

void ShareScorePledgeFlow::OnSharingProcessCompleted() {
  _shareLayout->SetActive(false);
  if (const OnFlowCompleted callback = _onFlowCompleted) callback(Facebook);
}

void ShareScorePledgeFlow::OnProcessDeclined() {
  SetActive(false);
  if (const OnFlowCompleted callback = _onFlowCompleted) callback(Declined);
}

void ShareScorePledgeFlow::HideLayouts() {
  for (const auto& layout : _layouts) layout->SetActive(false);
}

void StickerInfo::Describe(Fields& f) {
  f("image", image);
  f("name", name);
}

void StickerController::Describe(Fields& f) {
  f("_stickers", _stickers);
  f("_stickerImage", _stickerImage);
  f("_nextButton", _nextButton);
  f("_prevButton", _prevButton);
}

void StickerController::OnCreated() {
  _nextButton->onClick.Add(this, &StickerController::OnNextButtonPressed);
  _prevButton->onClick.Add(this, &StickerController::OnPrevButtonPressed);
}

// The counter may run below zero or past the end, and is brought into range only here. With five
// stickers, -1 % 5 is -1 in C++, adding 5 gives 4, and the last % 5 keeps 4, the last sticker; a
// counter of 5 gives 0. An empty list throws before the division by zero.
int StickerController::GetCurrentIndex() const {
  const int count = static_cast<int>(_stickers.size());
  if (count == 0) throw ContentError(Object().HierarchyPath() + " has no stickers");
  return (_currentIndex % count + count) % count;
}

void StickerController::MoveTo(int index) {
  // The counter is stored as it comes, because GetCurrentIndex on the next line reads it.
  _currentIndex = index;
  _stickerImage->sprite = _stickers[GetCurrentIndex()].image;
}

}  // namespace Uvro
