/*
 * Runs the popup that shares a message on Facebook, Twitter or Instagram. Entering it prepares the
 * story's file, ties the listeners to a new _visit and shows the start page. A choice made in the
 * panel goes through Share to the chosen network's own chain of callbacks, and a finished share
 * ends in AfterTweet, which closes the popup and tells the caller. UpdateUI moves between the
 * start, PIN and processing pages, while Instagram's video path waits for a copy that runs beside
 * the popup and reports through _fileFinishCopying.
 */
#include "services/social/pledge_popup.h"

#include "engine/core/ascii.h"
#include "engine/storage/files.h"
#include "framework/loading_controller.h"
#include "services/analytics/analytics_manager.h"
#include "services/cloud/playfab_manager.h"
#include "shell/common/audio_manager.h"

namespace Uvro {
namespace {

using Clients::Story;
using enum PledgeSocialTarget;

constexpr float kVideoWaitSeconds = 3;
// The shift gives 268,435,456 bytes, or 256 MiB, the limit handed to Files::Read.
constexpr size_t kMaxVideoBytes = 256 << 20;  // of a video of the content, which takes about a MiB

std::filesystem::path InstagramPhotoPath() { return App::DataFolder() / "InstaPost.png"; }

// A failure is logged, and shows as a missing file.
void ExportResource(const std::string& name, const std::filesystem::path& file) {
  Guarded("the export of " + name,
          [&] { Files::Replace(file, EncodeAsPng(*Assets::Load<Sprite>("resources/" + name + ".svg"))); });
}

bool IsFile(const std::filesystem::path& file) {
  // The overload with an error code does not throw on a path that cannot be examined; the answer
  // is then false.
  std::error_code unreachable;
  return std::filesystem::is_regular_file(file, unreachable);
}

}  // namespace

void TwitterPledgeUI::Describe(Fields& f) {
  MenuScreen::Describe(f);
  f("closeProcessing", closeProcessing);
  f("closePinIntput", closePinIntput);
  f("closeUnlock", closeUnlock);
  f("tweetUI", tweetUI);
  f("pinUI", pinUI);
  f("processingUI", processingUI);
  f("processingLabel", processingLabel);
  f("tweetUIUnlock", tweetUIUnlock);
  f("tweetUIPledge", tweetUIPledge);
  f("stickerControllerShare", stickerControllerShare);
  f("stickerControllerPledge", stickerControllerPledge);
  f("tweetUIPledgeUnlockLevel", tweetUIPledgeUnlockLevel);
  f("unlockPicture", unlockPicture);
  f("pinInputField", pinInputField);
  f("confirmPinButton", confirmPinButton);
  f("unlockShareButton", unlockShareButton);
}

void TwitterPledgeState::OnEnter() {
  // Cleared before a new copy starts, or the flag of an earlier visit would end the wait too soon.
  // The parameters must be read next, because VideoName depends on the pledge type in them.
  _fileFinishCopying = false;
  _params = GetParameter<TwitterPledgeParameters>();
  if (_sharingImage) {
    // The picture is written before the popup opens, so sharing it needs no wait, unlike the
    // video.
    ExportResource("instagram_post_image", InstagramPhotoPath());
  } else {
    Forget(CopyVideo(this, VideoName()), "the copy of the story's video");
  }
  AudioManager::Instance()->PlayAudio(AudioClips::UIPopup);
  _twitterPost.emplace(*this);

  // This has to happen before UpdateUI, which dereferences _visit to tie the panel's callback to
  // it.
  const Tracked* visit = &_visit.emplace();
  _twitterUI->closePinIntput->onClick.Add(visit, [this] { OnPinPanelClosed(); });
  _twitterUI->closeProcessing->onClick.Add(visit, [this] { OnProcessingClosed(); });
  _twitterUI->confirmPinButton->onClick.Add(visit, [this] { OnPinConfirmed(); });
  _twitterUI->unlockShareButton->onClick.Add(visit, [this] { OnUnlockSharePressed(); });
  _twitterUI->closeUnlock->onClick.Add(visit, [this] { OnBackButtonPressed(); });
  UpdateUI(PledgeProcessStep::Start);
  UvroMenuState::OnEnter();
}

void TwitterPledgeState::OnExit() {
  // The visit ends first, so that callbacks tied to it can no longer reach the popup while the
  // rest is taken down.
  _visit.reset();
  _twitterPost.reset();
  StopWaitingForVideo();
  UvroMenuState::OnExit();
}

// Shows the page of one step and hides the other two. It also calls Show on the panel in use,
// whatever the step, so a return to Start begins at the panel's first page. Resetting the label
// wipes out an earlier error message. It needs a live _visit.
void TwitterPledgeState::UpdateUI(PledgeProcessStep step) {
  TwitterPledgeUI& ui = *_twitterUI;
  ui.pinUI->SetActive(step == PledgeProcessStep::Pin);
  ui.tweetUI->SetActive(step == PledgeProcessStep::Start);
  ui.processingUI->SetActive(step == PledgeProcessStep::Processing);
  ui.processingLabel->text = "PROCESSING...";
  ui.tweetUIPledge->SetActive(IsPledge());
  ui.tweetUIUnlock->SetActive(!IsPledge());

  const auto chosen = WhileAlive(&*_visit, [this](PledgeSocialTarget target) { PledgeButtonPressed(target); });
  const TwitterConfig& config = *UvroController().config->twitterConfig;
  if (IsPledge()) {
    ui.tweetUIPledge->Show(chosen, config);
  } else {
    if (_params.image) ui.unlockPicture->sprite = _params.image;
    ui.tweetUIPledgeUnlockLevel->Show(chosen, config, _params.message);
  }
}

void TwitterPledgeState::PledgeButtonPressed(PledgeSocialTarget target) {
  // Declining counts as a success; the caller tells it from a share by the target.
  if (target == Declined) return AfterTweet(true, Declined);
  Share(target);
}

void TwitterPledgeState::Share(PledgeSocialTarget target) {
  const TwitterConfig& config = *UvroController().config->twitterConfig;
  switch (target) {
    case Facebook:
      Clients::Facebook::ShareLink(IsPledge() ? config.endOfGameFacebookPostUrl : config.levelUnlockFacebookPostUrl,
                                   WhileAlive(&*_visit, [this](const auto& result) { HandleResult(result); }));
      break;
    case Instagram: ShareOnInstagram(); break;
    case Twitter: {
      // The PIN is asked only once the page that shows it has opened.
      _twitterUI->pinInputField->text.clear();
      UpdateUI(PledgeProcessStep::Processing);
      // Each request keeps its own number. If the player closes the processing page and picks
      // Twitter again, the first request holds 1 while _authorisations is 2, so its late answer is
      // ignored. The ActiveSelf test covers a player who closed the page without asking again.
      const int attempt = ++_authorisations;
      _twitterPost->StartAuthentication(WhileAlive(&*_visit, [this, attempt](bool opened) {
        if (attempt == _authorisations && _twitterUI->processingUI->ActiveSelf()) OnAuthorisationPage(opened);
      }));
      break;
    }
    case Declined: return;
  }
  // Sent once a share has been asked for, whatever comes of it; Declined has returned by now.
  AnalyticsManager::Instance().SendEvent(
      fmt::format("SharedPledge:{}:{}", EnumName(target), PlayFabManager::Instance->PlayFabID));
}

void TwitterPledgeState::AfterTweet(bool success, PledgeSocialTarget target) {
  if (!success) _twitterUI->processingLabel->text = "ERROR PROCESSING! PLEASE TRY AGAIN.";
  // Taking the callback out of _params leaves an empty one behind, so a second call finds nothing
  // to report. The local copy is what still runs after the pop.
  const auto pledgeComplete = std::exchange(_params.pledgeComplete, {});
  Machine().PopSubState(Id());
  if (pledgeComplete) pledgeComplete(success, target);
}

void TwitterPledgeState::HandleResult(const Clients::Facebook::ShareResult& result) {
  Log::Info("Post ID: {}", Log::Quote(result.PostId));
  Log::Info("Facebook callback returned: {}", Log::Quote(result.RawResult));
  if (result.Cancelled || !result.Error.empty()) {
    Log::Info("Cancelled");
    return AfterTweet(false, Facebook);
  }
  const auto& entries = result.ResultDictionary;
  // The "posted" entry counts only when "callback_id" is there too; otherwise a result with
  // neither error nor cancellation passes as a success. With both present, "True" is lowered to
  // "true" and succeeds, while "false" fails. The test of known also keeps at() from throwing.
  const bool known = entries.contains("callback_id") && entries.contains("posted");
  AfterTweet(!known || Ascii::ToLower(entries.at("posted")) == "true", Facebook);
}

void TwitterPledgeState::OnAuthorisationPage(bool opened) {
  if (opened) return UpdateUI(PledgeProcessStep::Pin);
  _twitterUI->processingLabel->text = "ERROR PROCESSING! PLEASE TRY AGAIN.";  // its close button leads back
}

void TwitterPledgeState::OnPinConfirmed() {
  const std::string pin(Ascii::Trimmed(_twitterUI->pinInputField->text));  // it is usually pasted
  UpdateUI(PledgeProcessStep::Processing);
  _twitterPost->GenerateAccessToken(pin, [this](bool success) { OnAuthenticationComplete(success); });
}

// A refused PIN leaves the popup open on the processing page, whose close button leads back to the
// start. Without a picture there is nothing to post, so the popup closes as failed; otherwise
// AfterTweet runs when the post has completed.
void TwitterPledgeState::OnAuthenticationComplete(bool success) {
  if (!success) {
    _twitterUI->processingLabel->text = "WRONG PIN! PLEASE TRY AGAIN.";
  } else if (!_params.image) {
    AfterTweet(false, Twitter);
  } else {
    _twitterPost->Post(_params.tweet, *_params.image, std::bind_front(&TwitterPledgeState::AfterTweet, this));
  }
}

// The story kit cannot reach the game's own files. The copy goes on when the popup closes.
Routine TwitterPledgeState::CopyVideo(Ref<TwitterPledgeState> popup, std::string name) {
  const std::filesystem::path source = Assets::StreamingFolder() / name, copy = App::DataFolder() / name;
  Log::Info(Log::Quote(source.string()));
  // The read and the write happen after this point, so OnEnter does not wait for them.
  co_await NextFrame();

  std::string error;
  try {
    const auto bytes = Files::Read(source, kMaxVideoBytes);
    // An empty file is treated like a missing one, and the throw sends both to the handler that
    // read and write errors reach.
    if (!bytes || bytes->empty()) throw FileError("the video is missing");
    Files::Replace(copy, *bytes);
  } catch (const FileError& failure) {
    error = failure.what();
  }
  Log::Info("[DownloadAsset] Asset download completed. Error= {}.", error);
  if (!error.empty()) co_return;
  Log::Info(Log::Quote(copy.string()));
  // The popup may be gone, or open again for the other kind of pledge: a finished insta_pledge.mp4
  // must not mark insta_share.mp4 as ready.
  if (popup && name == popup->VideoName()) popup->_fileFinishCopying = true;
}

void TwitterPledgeState::ShareOnInstagram() {
  if (_sharingImage) return ShareStory({Story::Kind::Picture, InstagramPhotoPath(), InstagramPhotoPath()});
  StartRoutine(WaitingForInstagramFile(App::DataFolder() / VideoName()));
}

Routine TwitterPledgeState::WaitingForInstagramFile(std::filesystem::path video) {
  // Records that the loading screen is up on this routine's account, so that OnExit can take it
  // down if the popup closes during the wait.
  _waitingForVideo = true;
  LoadingController::Instance()->ShowLoadingScreen("Processing Video...");
  // In real time: a failed copy never finishes, and the game behind the popup may stand still.
  for (float budget = kVideoWaitSeconds; !_fileFinishCopying && budget > 0; budget -= Time::UnscaledDelta()) {
    // Each pass takes one frame's time off the three seconds; at 0.02 seconds a frame that is
    // about 150 passes.
    co_await EndOfFrame();
  }
  StopWaitingForVideo();
  if (!_fileFinishCopying || !IsFile(video)) {
    Log::Info("Fail 2");
    co_return OnInstagramShareComplete(false, "Couldn't process video");
  }

  const auto carousel = IsPledge() ? _twitterUI->stickerControllerPledge : _twitterUI->stickerControllerShare;
  const std::string name = carousel->GetSitckerImagePath();
  const std::filesystem::path sticker = App::DataFolder() / (name + ".png");
  // A PNG left by an earlier share is used as it stands. The second test is how a failed export is
  // noticed, since ExportResource does not throw.
  if (!IsFile(sticker)) ExportResource("Stickers/" + name, sticker);
  if (!IsFile(sticker)) {
    Log::Info("Fail 1");
    co_return OnInstagramShareComplete(false, {});
  }
  ShareStory({Story::Kind::Video, video, sticker});
}

void TwitterPledgeState::StopWaitingForVideo() {
  // The exchange makes a second call harmless: the routine and OnExit may both call this, and the
  // loading screen is hidden once.
  if (std::exchange(_waitingForVideo, false)) LoadingController::Instance()->HideLoadingScreen();
}

void TwitterPledgeState::ShareStory(const Story& story) {
  Clients::StoryKit::Current().Share(
      story, WhileAlive(&*_visit, std::bind_front(&TwitterPledgeState::OnInstagramShareComplete, this)));
}

// The kit's answer and both failures of the video path meet here. An empty error, as from a
// missing sticker, adds no warning.
void TwitterPledgeState::OnInstagramShareComplete(bool success, const std::string& error) {
  Log::Info("Instragram Result Post = {}", success ? "True" : "False");
  if (!success && !error.empty()) Log::Warning("Error: {}", Log::Quote(error));
  AfterTweet(success, Instagram);
}

}  // namespace Uvro
