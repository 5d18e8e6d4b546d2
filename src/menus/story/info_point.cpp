/*
 * Shows a level's information pages one at a time, with typed-out text, a picture or video and a
 * dancing bird, and pays a feather reward once the player has stayed long enough. Opening records
 * the progress and loads page 0; taps and arrows then go through LoadPage, which either finishes
 * the running text or restarts the page's routines. The reward runs on its own track: its
 * animation may outlast the visit, so the points still being paid are kept in a set and each
 * opening has a number.
 */
#include "menus/story/info_point.h"

#include <cmath>

#include "data/resources_board.h"
#include "data/save/player_data.h"
#include "data/save/save_load_manager.h"
#include "engine/core/utf8.h"
#include "engine/ui/image.h"
#include "engine/video/video_player.h"
#include "runs/score_card/game_over_state.h"
#include "services/analytics/firebase_manager.h"
#include "shell/common/audio_manager.h"
#include "shell/common/helpers.h"
#include "shell/state_parameters.h"

namespace Uvro {
namespace {

using PointEvent = FirebaseManager::IMPACT_POINT_EVENT;

constexpr float kSecondsBeforeParties = 7.5f;
// With the 2.5 seconds of the party itself, the gap puts about 3 to 7.5 seconds between the starts
// of two parties. The first comes 8 to 12.5 seconds after the page opens.
constexpr float kShortestPartyGap = 0.5f, kLongestPartyGap = 5;
constexpr float kPartySeconds = 2.5f;

}  // namespace

void LevelInfoPointScreen::Describe(Fields& f) {
  MenuScreen::Describe(f);
  f("infoTitle", infoTitle);
  f("info", info);
  f("imageContainer", imageContainer);
  f("videoContainer", videoContainer);
  f("renderObjects", renderObjects);
  f("animatorController", animatorController);
  f("buttonsContainer", buttonsContainer);
  f("rightArrow", rightArrow);
  f("leftArrow", leftArrow);
  f("share", share);
  f("donate", donate);
  f("review", review);
  f("website", website);
  f("close", close);
  f("blocker", blocker);
  f("rewardContainer", rewardContainer);
  f("rewardButton", rewardButton);
  f("rewardText", rewardText);
  f("featherAnimController", featherAnimController);
  f("torrikAppearance", torrikAppearance);
}

void LevelInfoPointState::OnEnter() {
  _callback = GetParameter<LevelInfoPointParameters>().onClose;
  _zone = UvroController().currentZone;
  _level = UvroController().currentLevel;
  _chosenLevel = UvroController().zoneList->zones.at(_zone)->levels.at(_level);
  // A new number for each opening lets a reward animation from an earlier visit tell that the open
  // screen is no longer its own.
  ++_visit;
  // Recorded on opening, so a player who leaves before the last page still has the point counted
  // as read.
  PlayerData::instance().SetLevelProgress(
      _zone, _level, {.missionCompleted = true, .uvroLettersCompleted = true, .infoRead = true}, false);
  Guarded("saving", [] { PlayerData::instance().Save(); });

  const LevelInfoPointScreen& screen = *_lvInfoSc;
  screen.infoTitle->text = _chosenLevel->info.infoTextTitle;
  screen.close->SetActive(false);
  screen.renderObjects->SetActive(true);
  WireButtons();

  // A reward that is still counting up is not in the save yet, so the set is asked too. Otherwise
  // reopening the point during the animation would offer the same reward again.
  _rewardRedeemed =
      SaveLoadManager::Instance->GetRewardRedeemed(_zone, _level) || _rewardsUnderWay.contains({_zone, _level});
  _timeSpentOnReward = 0;
  ShowRewardTimer();
  if (_rewardsUnderWay.empty()) screen.featherAnimController->StopAnimation();  // clears the last reward's feathers

  LoadPage(0);
  ReportVisit();
  screen.torrikAppearance->RefreshAppearance();
  PopupState::OnEnter();
}

void LevelInfoPointState::WireButtons() {
  const LevelInfoPointScreen& screen = *_lvInfoSc;
  Wire(screen.rightArrow, [this] { LoadPage(_pageIndex + 1); });
  Wire(screen.leftArrow, [this] { LoadPage(_pageIndex - 1); });
  Wire(screen.blocker, [this] { OnBlockerButtonPressed(); });
  Wire(screen.share, [this] { Share(); });
  Wire(screen.donate, [this] { SetupDonateButton(); });
  Wire(screen.review, [this] { SetupReviewButton(); });
  Wire(screen.website, [this] { SetupWebsiteButton(); });
  Wire(screen.close, [this] { OnBackButtonPressed(); });
  Wire(screen.rewardButton, [this] { OnRewardButtonPressed(); });
}

void LevelInfoPointState::ReportVisit() {
  SaveLoadManager& save = *SaveLoadManager::Instance;
  // Doubled braces print as single ones, so the values a, b and c come out as {a,b,c}.
  const std::string loadout = fmt::format("{{{},{},{}}}", save.GetCurrentlyEquippedSkin(),
                                          save.GetCurrentlyEquippedAccessory(), save.GetCurrentlyEquippedEyewear());
  FirebaseManager::Instance->SendMatchEvent(Helpers::RandomString(), "", GetAnalyticsId(_zone, _level), -1, -1, -1,
                                            "InfoPointRead", save.GetFeathers(), loadout);
  // Made anew for each visit and sent with the shown, reward and closed events, which ties them
  // together.
  _eventId = Helpers::RandomString();
  FirebaseManager::Instance->SendImpactPointEvent(_eventId, PointEvent::ip_shown);
}

std::string LevelInfoPointState::GetAnalyticsId(int zone, int level) {
  constexpr const char* kEnvironments[] = {"Tutorial", "Forest", "Coastline", "City"};
  // Zones 1 to 3 pick their own name, so 2 gives Coastline. Zone 0, a negative zone or one past
  // the end falls back to Tutorial instead of reading outside the array.
  return GameOverState::GetAnalyticsId(kEnvironments[zone > 0 && zone < std::ssize(kEnvironments) ? zone : 0], level);
}

void LevelInfoPointState::OnExecute() {
  _timeSpentOnReward += Time::Delta();
  ShowRewardTimer();
  KeepBackKey();
}

void LevelInfoPointState::OnExit() {
  _lvInfoSc->renderObjects->SetActive(false);
  _lvInfoSc->blocker->SetActive(false);
  // If closing cut a text short and left this set, LoadPage(0) at the next opening would only ask
  // for a skip and return without loading the page.
  _animatingText = false;
  FirebaseManager::Instance->SendImpactPointEvent(_eventId, PointEvent::ip_closed);
  PopupState::OnExit();
}

void LevelInfoPointState::OnBackButtonPressed() {
  if (_callback) _callback();
  Close();
}

void LevelInfoPointState::LoadPage(int index) {
  // While a text is running, a request for another page only finishes that text. The flag is
  // cleared here at once, so a second tap turns the page even if the routine is still in a wait
  // and has not yet seen _skip.
  if (std::exchange(_animatingText, false)) {
    _skip = true;
    return;
  }
  const LevelInfo& info = _chosenLevel->info;
  if (index < 0 || index >= std::ssize(info.infoPages)) return;  // two quick taps on the last page get here

  const LevelInfoPointScreen& screen = *_lvInfoSc;
  // The party routine loops without end, so the old one is stopped before a new one starts;
  // otherwise each turned page would add another.
  _partyRoutine.Stop();
  screen.animatorController->SetTrigger("Talking");
  _partyRoutine = StartRoutine(ShowPartyParrot());

  _pageIndex = index;
  const InfoPage& page = info.infoPages[index];
  screen.imageContainer->SetActive(false);
  screen.videoContainer->SetActive(false);
  // A sprite wins when a page has both a sprite and a video. With neither, both containers stay
  // hidden.
  if (page.sprite) {
    screen.imageContainer->SetActive(true);
    screen.imageContainer->GetInChildren<Image>()->sprite = page.sprite;
  } else if (!page.video.empty()) {
    screen.videoContainer->SetActive(true);
    StartRoutine(LoadVideoRoutine(screen.videoContainer->GetInChildren<VideoPlayer>(), page.video));
  }

  // With three pages, index 0 shows only the right arrow, index 1 both, and index 2 only the left
  // one. The reward and the links belong to the last page; a single page counts as first and last,
  // and has no arrows.
  const bool lastPage = index + 1 == std::ssize(info.infoPages);
  screen.rightArrow->SetActive(!lastPage);
  screen.leftArrow->SetActive(index > 0);
  screen.rewardContainer->SetActive(lastPage && !_rewardRedeemed);
  screen.buttonsContainer->SetActive(lastPage && (info.share || info.donate || info.review || info.website));
  // Hidden while the text runs, even on the last page; AnimateText brings them back at its end.
  ShowLinkButtons(false);
  // The previous page's routine writes to the same label, so it must end before the next one
  // begins.
  _textAnimation.Stop();
  _textAnimation = StartRoutine(AnimateText(page.text, lastPage));
}

void LevelInfoPointState::ShowLinkButtons(bool shown) {
  const LevelInfo& info = _chosenLevel->info;
  _lvInfoSc->share->SetActive(shown && info.share);
  _lvInfoSc->donate->SetActive(shown && info.donate);
  _lvInfoSc->review->SetActive(shown && info.review);
  _lvInfoSc->website->SetActive(shown && info.website);
}

// The text is taken by value because the routine goes on after LoadPage has returned; a reference
// parameter could dangle across a wait.
Routine LevelInfoPointState::AnimateText(std::string text, bool lastPage) {
  _animatingText = true;
  _skip = false;
  _lvInfoSc->blocker->SetActive(true);
  const auto config = UvroController().config;
  // Decoded into code points, so that the cut between shown and hidden text never falls inside a
  // multi-byte letter.
  const std::u32string letters = Utf8::Decode(text);

  for (size_t i = 0; i < letters.size() && !_skip; ++i) {
    // What is still to come is laid out unseen, so that words do not jump from line to line.
    _lvInfoSc->info->text =
        Utf8::Encode(letters.substr(0, i)) + "<color=#00000000>" + Utf8::Encode(letters.substr(i)) + "</color>";
    // At step i the first i letters are visible, so the pause depends on the letter shown last. In
    // "a, (b" there is one extra pause once the comma is visible and another before the bracket
    // appears, both on top of the normal wait. A full stop replaces the normal wait with its own.
    // At i = 0 a space stands in for the missing letter.
    const char32_t previous = i == 0 ? U' ' : letters[i - 1];
    if (previous == U',') co_await Seconds(config->infoPointTextWaitPunctuation);
    if (letters[i] == U'(') co_await Seconds(config->infoPointTextWaitPunctuation);
    co_await Seconds(previous == U'.' ? config->infoPointTextWaitStrongPunctuation : config->infoPointTextWaitLetters);
  }

  // The loop's final step still hides the last letter, so this line completes the text. It also
  // covers a skip and an empty text.
  _lvInfoSc->info->text = text;
  if (lastPage) {
    _lvInfoSc->close->SetActive(true);
    ShowLinkButtons(true);
    // The blocker goes away only on the last page, where no page is left to turn to. On the others
    // it stays, so that a tap turns the page.
    _lvInfoSc->blocker->SetActive(false);
  }
  _animatingText = false;
}

Routine LevelInfoPointState::ShowPartyParrot() {
  Log::Info("Waiting for animation...");
  co_await RealSeconds(kSecondsBeforeParties);
  for (;;) {
    const float gap = Random::Range(kShortestPartyGap, kLongestPartyGap);
    Log::Info("Showing party parrot in: {}s", gap);
    co_await RealSeconds(gap);
    _lvInfoSc->animatorController->SetTrigger("Party");
    co_await RealSeconds(kPartySeconds);
    co_await NextFrame();
  }
}

Routine LevelInfoPointState::LoadVideoRoutine(Ref<VideoPlayer> player, std::string videoName) {
  co_await NextFrame();
  if (!player->IsRunning()) co_return;  // the page has been turned already
  Log::Info("videoName: {}", videoName);
  player->file = Assets::StreamingFolder() / (videoName + ".mp4");
  Log::Info("Path: {}", player->file.string());
  if (player->Prepare()) player->Play();
}

void LevelInfoPointState::ShowRewardTimer() {
  // Rounded up for display: with 14.2 seconds left it reads 15, with 0.3 it reads 1, and from 0 on
  // the label is REWARD. The button also needs an unredeemed reward, so a press disables it as
  // soon as this runs again.
  const float left = TIME_FOR_REWARD - _timeSpentOnReward;
  _lvInfoSc->rewardButton->interactable = left <= 0 && !_rewardRedeemed;
  _lvInfoSc->rewardText->text = left > 0 ? fmt::format("REWARD IN {}<size=20>S</size>", std::ceil(left)) : "REWARD";
}

void LevelInfoPointState::OnRewardButtonPressed() {
  // By the end of the count-up this state may be closed, or showing another point.
  const Point point(_zone, _level);
  _rewardRedeemed = true;
  _rewardsUnderWay.insert(point);
  // Started on the feather controller and not on this state, so that the count-up survives the
  // closing of the point. The callback carries the point and the visit of the press, because the
  // members may describe another opening by the time it runs.
  _lvInfoSc->featherAnimController->StartRoutine(
      AnimateFeathers(WhileAlive(this, [this, point, visit = _visit] { OnRewardAnimationFinished(point, visit); })));
  ShowRewardTimer();
  AudioManager::Instance()->PlayAudio(AudioClips::UIInfoPointRewardCollected);
  FirebaseManager::Instance->SendImpactPointEvent(_eventId, PointEvent::ip_reward_collected);
}

Routine LevelInfoPointState::AnimateFeathers(Action finish) {
  co_await EndOfFrame();
  _lvInfoSc->featherAnimController->AnimateFeathers(*UvroController().config, {}, FEATHER_REWARD_AMOUNT, finish);
}

void LevelInfoPointState::OnRewardAnimationFinished(Point point, int visit) {
  _rewardsUnderWay.erase(point);
  // A cloud copy that landed meanwhile may hold this reward already, given on another device with its feathers.
  if (!SaveLoadManager::Instance->GetRewardRedeemed(point.first, point.second)) {
    // Feathers and mark are given together under one check, so a reward that the save already
    // holds adds nothing.
    SaveLoadManager::Instance->UpdateFeatherAmount(FEATHER_REWARD_AMOUNT);
    SaveLoadManager::Instance->SetRewardRedeemed(point.first, point.second);
  }
  resourcesBlackboard().Broadcast<UpdateFeathersAndRimuMsg>();
  if (_callback) _callback();
  // Closes only the visit in which the button was pressed. A press in visit 3 that finishes during
  // visit 4 is still paid, but leaves the screen open.
  if (Active && visit == _visit) Close();
}

void LevelInfoPointState::OpenPage(const Utilities::WebPage& page, std::string_view purpose) {
  if (RequireInternet(purpose)) page.Open();
}

bool LevelInfoPointState::RequireInternet(std::string_view purpose) {
  if (Helpers::InternetAvailable()) return true;
  const std::string message =
      fmt::format("NO INTERNET CONNECTION FOUND. PLEASE CONNECT TO THE INTERNET TO {}.", purpose);
  UvroController().PushSubState(GameStates::SIMPLE_POPUP, SimplePopupStateParameters(message, "OK"));
  return false;
}

void LevelInfoPointState::Share() {
  if (!RequireInternet("SHARE")) return;
  const TwitterConfig& texts = *UvroController().config->twitterConfig;
  TwitterPledgeParameters post;
  post.pledgeComplete = [this](bool success, PledgeSocialTarget) { OnPledgeComplete(success); };
  post.message = texts.twitterMessageSecondLine;
  post.tweet = texts.twitterPost + " " + texts.GetAppURL();
  post.pledgeType = PledgeType::LevelUnlocked;
  post.image = texts.tweetImageEndOfGame;
  UvroController().PushSubState(GameStates::TWITTER_PLEDGE, std::move(post));
}

void LevelInfoPointState::OnPledgeComplete(bool success) {
  // The failure text is the default and a success replaces it; either way one popup follows.
  std::string message = "Error Sharing! Please Try Again";
  if (success) {
    Guarded("saving", [] { PlayerData::instance().Save(); });
    AudioManager::Instance()->PlayAudio(AudioClips::TwitterPledge);
    message = UvroController().config->twitterConfig->unlockConfirmationMessage;
  }
  UvroController().PushSubState(GameStates::SIMPLE_POPUP, SimplePopupStateParameters(message, "CLOSE"));
}

}  // namespace Uvro
