// Showing the card, and the ways on from it. What is stored and reported is in game_over_results.cpp.
#include "runs/score_card/game_over_state.h"

#include "data/constants.h"
#include "data/cta/cta_manager.h"
#include "data/save/player_data.h"
#include "engine/ui/camera_picture.h"
#include "engine/ui/text.h"
#include "runner/track/track_manager.h"
#include "runs/score_card/game_over_screen.h"
#include "runs/score_card/torrik_render_scene.h"
#include "runs/states/in_game_state.h"
#include "runs/widgets/feather_animator.h"
#include "services/cloud/playfab_manager.h"
#include "shell/common/audio_manager.h"
#include "shell/common/helpers.h"
#include "shell/cta_popup_location.h"

namespace Uvro {
namespace {

constexpr int kMetresBeforeRatingRequest = 1000;
constexpr char kConnect[] = "NO INTERNET CONNECTION FOUND. PLEASE CONNECT TO THE INTERNET.";
constexpr char kConnectToPledge[] = "NO INTERNET CONNECTION FOUND. PLEASE CONNECT TO THE INTERNET TO PLEDGE.";
constexpr char kConnectToShare[] = "NO INTERNET CONNECTION FOUND. PLEASE CONNECT TO THE INTERNET TO SHARE.";

}  // namespace

void GameOverState::Initialize() {
  _gameOverSc = LoadScreen<GameOverScreen>();
  _winAnim = _loseAnim = false;
}

void GameOverState::OnEnter() {
  CTAPopupLocation() = FirebaseManager::SCREEN_LOCATION::results_screen;
  if (const auto parameters = FindParameter<GameOverStateParams>()) _run = *parameters;
  // End yields the progression that StoreProgress, the choice of layout and the later rewards all
  // read, so it comes before them.
  _trackManager = TrackManager::instance();
  _progression = _trackManager->End();
  StoreProgress();

  const bool endless = _run.isEndless, won = !endless && _progression.missionCompleted;
  _endCondition = endless ? "EndlessLost" : _progression.uvroLettersCompleted ? "QuestWin" : "QuestLost";
  _isTutorial = !endless && InTutorialZone();
  // The win is already stored by StoreProgress here, so it is kept although the card is never set
  // up.
  if (won && UvroController().IsOnFinalLevel()) return GotoLevelSelect(true, true);

  // Asked before SaveEndlessRunData below, which would replace the old best with this very run and
  // make the answer no.
  const bool best = endless && CheckIfBest(_run.zoneData->zoneName);
  endless ? SetupEndlessMode() : SetupNormalMode();
  _gameOverSc->personalBest->SetActive(best);
  ChooseCallToAction();
  StartRoutine(PoseBird(GetNextTorrikAnimation(won, endless, best)));

  // An endless run is credited without the letters reward, and a quest win gets it only with all
  // the letters. A lost quest run is credited with nothing, but may bring the offer to skip the
  // level.
  if (endless) {
    SaveFeathersAndTorriks(false);
    SaveEndlessRunData(_run.zoneData->zoneName);
    ReportEndlessRunScore();
  } else if (won) {
    SaveFeathersAndTorriks(_progression.uvroLettersCompleted);
  } else {
    CheckSkipLevel();
  }
  if (_trackManager->GetLootEggGrabbed()) UvroController().PushSubState(GameStates::LOOT_BOX);
  UvroMenuState::OnEnter();
}

void GameOverState::SetupNormalMode() {
  GameOverScreen& card = *_gameOverSc;
  const bool won = _progression.missionCompleted, perfect = _progression.uvroLettersCompleted;
  if (!won) PlaySound(AudioClips::Failure);
  // The letters are tested first, as they outrank the missions: a run that has both gets
  // kLettersDone.
  card.ShowHeader(perfect ? GameOverScreen::kLettersDone
                  : won   ? GameOverScreen::kMissionsDone
                          : GameOverScreen::kFailed);
  card.ShowQuest(*_trackManager);
  card.questDistance->text = DistanceText(*_trackManager);
  card.questFeathers->text = std::to_string(_trackManager->FeathersCollected());

  won ? SwapButtons() : UnSwapButtons();
  // This must follow SwapButtons, which switches RetryLeft on after a win.
  if (perfect) card.RetryLeft->SetActive(false);

  const UvroMenusController& controller = UvroController();
  // Worked out while the card is set up and captured by value, so the button acts on the level
  // just played. The tutorial zone never opens the next one this way.
  const bool opensNextZone = !InTutorialZone() && controller.IsOnLastLevelOfZone();
  card.PlayMiddle->onClick.Add(this, [this, opensNextZone] { GotoLevelSelect(opensNextZone, false); });
  card.BackLeft->onClick.Add(this, [this] { GotoLevelSelect(false, false); });
  card.RetryLeft->onClick.Add(this, &GameOverState::RunAgain);
  card.RetryMiddle->onClick.Add(this, &GameOverState::RunAgain);
  card.homeButton->onClick.Add(this, &GameOverState::GotoMainMenu);
  if (perfect) StartRoutine(AnimateFeathers());
}

// The middle and left places each have two buttons, of which one shows. After a win they hold
// PlayMiddle and RetryLeft, after a loss RetryMiddle and BackLeft.
void GameOverState::ShowButtons(bool won) {
  _gameOverSc->PlayMiddle->SetActive(won);
  _gameOverSc->RetryLeft->SetActive(won);
  _gameOverSc->RetryMiddle->SetActive(!won);
  _gameOverSc->BackLeft->SetActive(!won);
}

void GameOverState::SetupEndlessMode() {
  GameOverScreen& card = *_gameOverSc;
  // An endless run always ends with the failure sound, even when it is a personal best.
  PlaySound(AudioClips::Failure);
  card.ShowHeader(GameOverScreen::kEndless);
  card.torriks->text = std::to_string(_trackManager->TorriksCollected());
  card.endlessDistance->text = DistanceText(*_trackManager);
  card.endlessFeathers->text = std::to_string(_trackManager->FeathersCollected());
  card.retryEndless->onClick.Add(this, &GameOverState::RunAgain);
  card.homeEndless->onClick.Add(this, &GameOverState::GotoMainMenu);
  card.rankEndless->onClick.Add(this, &GameOverState::GoToLeaderboard);
  card.shareButton->onClick.Add(this, &GameOverState::Share);
}

Routine GameOverState::AnimateFeathers() {
  co_await EndOfFrame();  // by then the card is showing
  _gameOverSc->featherAnimController->AnimateFeathers(*UvroController().config, _gameOverSc->questFeathers,
                                                      _trackManager->FeathersCollected());
}

std::string GameOverState::GetNextTorrikAnimation(bool missionCompleted, bool isEndless, bool isPersonalBest) {
  // Hands back the old flag and stores its opposite, so successive calls give false, true, false,
  // and the poses go a, b, a. Wins and losses have a flag each and do not disturb one another's
  // turn.
  const auto inTurn = [](bool& second) { return std::exchange(second, !second); };
  if (!missionCompleted && !isEndless) return inTurn(_loseAnim) ? "torrik_scorecard_lose_b" : "torrik_scorecard_lose_a";
  // An endless run takes no turn: a personal best gets pose a, any other distance pose b, and both
  // flags stay as they are.
  const bool second = missionCompleted ? inTurn(_winAnim) : !isPersonalBest;
  return second ? "torrik_scorecard_win_b" : "torrik_scorecard_win_a";
}

// The name is taken by value because the routine is suspended while the stage loads, and a
// reference could outlive the caller's string.
Routine GameOverState::PoseBird(std::string animation) {
  const Ref<CameraPicture> picture = _gameOverSc->birdPicture;
  // Hidden until the newly loaded stage has supplied its camera. OnExit unloads that stage, so the
  // camera must be found again for each card.
  picture->SetActive(false);
  co_await Scenes::Load(TorrikRenderScene::kSceneName);
  const Ref<TorrikRenderScene> stage = FindComponent<TorrikRenderScene>();
  // SetSkin has to come before Play, since it is what points torrikAnimator at the normal
  // animator.
  stage->SetSkin(TorrikSkin::Normal);
  stage->torrikAnimator->Play(animation);
  picture->camera = stage->Object().GetInChildren<Camera>();
  picture->SetActive(true);
}

void GameOverState::ChooseCallToAction() {
  UvroMenusController& controller = UvroController();
  const CTAConfig& rules = *controller.config->ctaConfig;
  // Counted for each card shown, won or lost, and before the rating request can return early.
  rules.IncreaseCounter(Constants::TotalPlays);

  const bool won = !_run.isEndless && _progression.missionCompleted;
  // The distance must exceed the limit: 1000 metres bring no rating request, 1001 can. A quest run
  // needs a win instead.
  const bool goodRun = _run.isEndless ? _trackManager->DistanceTraveled() > kMetresBeforeRatingRequest : won;
  if (TorrikCTAManager::Instance->ShouldShowRatingsReviewCTA() && goodRun) {
    return controller.PushSubState(GameStates::CTA_RATING_REVIEW_POPUP);
  }
  // The chain stops at the first rule that holds, and the later ones are not asked. An endless run
  // skips the rule for its level and, as it is never won, goes by CurrentLosses. At most one popup
  // comes of it, and none when the rating request was pushed above.
  const bool due = (!_run.isEndless && rules.CheckCTA(controller.currentZone, controller.currentLevel)) ||
                   (won ? rules.CheckCTA(Constants::CurrentWins, rules.everyWin, true, true)
                        : rules.CheckCTA(Constants::CurrentLosses, rules.everyLoss, true, true)) ||
                   rules.CheckCTA(Constants::TotalPlays, rules.finishedLevels, false, true);
  if (due) controller.PushSubState(GameStates::CTA_POPUP);
}

// The offer to skip a level that is failed again and again

void GameOverState::CheckSkipLevel() {
  UvroMenusController& controller = UvroController();
  const PlayerData& player = PlayerData::instance();
  // This asks the player's record rather than this run's progression: a level recorded as
  // completed needs no skipping.
  if (player.GetLevelProgress(controller.currentZone, controller.currentLevel).missionCompleted) return;
  if (controller.currentZone <= 0 || controller.IsOnFinalLevel()) return;

  // One number for zone and level, unique while a zone has fewer than 100 levels: zone 2, level 5
  // gives 205.
  const int key = controller.currentZone * 100 + controller.currentLevel;
  // The exchange stores the new key and returns the last one, so the same level adds one and
  // another level starts again at 1. The initial -1 matches no key. Endless runs and wins do not
  // come through here and leave the count alone.
  _numberOfRetries = std::exchange(_prevZoneAndLevel, key) == key ? _numberOfRetries + 1 : 1;
  const int every = controller.config->retriesBeforeUnlockOffer;
  // Zero turns the offer off, and must be tested first because a remainder by zero is undefined.
  // With 3, the offer comes at the third, sixth and ninth failure.
  if (every == 0 || _numberOfRetries % every != 0) return;

  controller.PushSubState(
      GameStates::YES_NO_POPUP,
      player.madeUnlockPledge
          ? YesNoPopupParameters("Skip Level", "Would you like to skip this level?", "Yes", "No Thx",
                                 [this] { SkipLevel(); })
          : YesNoPopupParameters(
                "Skip Level",
                "Struggling to beat this level? Share the game on social to skip it and unlock the next one", "Share",
                "Not now", [this] { OnTweet(); }));
}

void GameOverState::OnTweet() {
  if (!Helpers::InternetAvailable()) return AskToConnect(kConnectToPledge);
  const TwitterConfig& sharing = *UvroController().config->twitterConfig;
  TwitterPledgeParameters pledge;
  // Nothing is unlocked here. The level is skipped only when the pledge reports success through
  // OnPledgeComplete; any other result leaves the card as it was.
  pledge.pledgeComplete = std::bind_front(&GameOverState::OnPledgeComplete, this);
  pledge.message = sharing.twitterUnlockLevelMessage;
  pledge.tweet = sharing.twitterPostToUnlockLevel + " " + sharing.GetAppURL();
  pledge.pledgeType = PledgeType::LevelUnlocked;
  pledge.image = sharing.tweetImageUnlock;
  UvroController().PushSubState(GameStates::TWITTER_PLEDGE, pledge);
}

void GameOverState::OnPledgeComplete(bool result, PledgeSocialTarget) {
  if (result) SkipLevel();
}

void GameOverState::SkipLevel() {
  // The pledge is marked before StoreProgress, so the save there comes after both the flag and the
  // completed level are set. The old value tells whether this is the first skip, which gets a
  // sound and a confirmation before going on; later ones go straight to the level map.
  const bool pledgedBefore = std::exchange(PlayerData::instance().madeUnlockPledge, true);
  _progression.missionCompleted = true;
  StoreProgress();
  if (pledgedBefore) return ContinueAfterPledge();
  PlaySound(AudioClips::TwitterPledge);
  UvroController().PushSubState(
      GameStates::SIMPLE_POPUP,
      SimplePopupStateParameters(UvroController().config->twitterConfig->unlockConfirmationMessage, "CLOSE",
                                 [this] { ContinueAfterPledge(); }));
}

void GameOverState::ContinueAfterPledge() {
  AudioManager::Instance()->StartMainMenuMusic();
  UvroController().ChangeState(GameStates::LEVEL_SELECT);
}

// The ways on

void GameOverState::RunAgain() {
  // The handlers come off before the change of state, so a further press finds nothing to call.
  _gameOverSc->RemoveListeners();
  if (_run.isEndless) {
    UvroController().ChangeState(GameStates::ENDLESS,
                                 EndlessStateParameters{_run.sceneName, _run.zoneData, _run.currentEnvironment});
  } else {
    UvroController().ChangeState(GameStates::INGAME, InGameStateParameters{});
  }
}

// Winning the final level passes true for both flags, PlayMiddle after a zone's last level only
// the first, and BackLeft neither.
void GameOverState::GotoLevelSelect(bool needsTransition, bool isEndLevel) {
  _gameOverSc->RemoveListeners();
  AudioManager::Instance()->PlayMusic(MusicTracks::MainMenu, true);
  UvroController().ChangeState(GameStates::LEVEL_SELECT,
                               LevelSelectStateParameters{false, needsTransition, isEndLevel});
}

void GameOverState::GotoMainMenu() {
  _gameOverSc->RemoveListeners();
  AudioManager::Instance()->PlayMusic(MusicTracks::MainMenu, true);
  UvroController().ChangeState(GameStates::LOCATION_VIEW);
}

void GameOverState::GoToLeaderboard() {
  if (!PlayFabManager::IsOnline()) return AskToConnect(kConnect);
  // The board is pushed over the card, which stays in use beneath it, so the listeners are left
  // on, unlike on the ways out.
  UvroController().PushSubState(GameStates::LEADERBOARDS,
                                LeaderboardsParams{_gameOverSc->endlessLayoutContainer, _run.currentEnvironment});
}

void GameOverState::Share() {
  if (!PlayFabManager::IsOnline()) return AskToConnect(kConnectToShare);
  const TrackManager& track = *_trackManager;
  UvroController().PushSubState(GameStates::SHARE_SCORE, ShareScoreParams{_run.currentEnvironment, DistanceText(track),
                                                                          std::to_string(track.FeathersCollected()),
                                                                          std::to_string(track.TorriksCollected())});
}

void GameOverState::AskToConnect(const std::string& message) {
  UvroController().PushSubState(GameStates::SIMPLE_POPUP, SimplePopupStateParameters(message, "OK"));
}

void GameOverState::StopAudio() {
  for (const AudioClips sound : {AudioClips::Failure, AudioClips::MajorFanfare, AudioClips::MinorFanfare}) {
    StopSound(sound);
  }
}

void GameOverState::OnExit() {
  // Reported before anything is taken down, because ReportMatch reads feathers and distance from
  // the track manager, whose object is destroyed below. The guard keeps a failed report from
  // stopping the rest of the clean-up.
  Guarded("the match event", [this] { ReportMatch(); });
  _gameOverSc->RemoveListeners();
  StopAudio();
  if (const auto track = TrackManager::instance()) track->Object().Destroy();
  _gameOverSc->featherAnimController->StopAnimation();

  // An empty scene name stands for the quest runs' scene.
  const std::string played = _run.sceneName.empty() ? InGameState::k_InGameScene : _run.sceneName;
  if (const Scene* scene = Scenes::Find(played)) {
    // Switching the roots off first takes the level out of play at once, however long the
    // unloading takes.
    for (SceneObject* root : scene->Roots()) root->SetActive(false);
  }
  Scenes::Unload(played);
  Scenes::Unload(TorrikRenderScene::kSceneName);
  UvroMenuState::OnExit();
}

}  // namespace Uvro
