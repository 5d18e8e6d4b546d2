/*
 * Drives what both kinds of run share: loading, intro, frame updates, power-ups, pausing and
 * ending. OnEnter starts Begin, which loads the scene and track, wires the display and plays the
 * intro; derived states join in through hooks such as ChooseCourse, OnTrackBuilt and OnHeroDied.
 * _track stays null until the track is ready, and the update methods do nothing before that.
 * isRunning says whether the hero is in play, while the time scale and the track's pause are
 * separate brakes that WaitBeforeStart releases together. OnExit gives back whatever the run has
 * wired, started or slowed.
 */
#include "runs/states/run_state.h"

#include "data/save/player_data.h"
#include "data/save/save_load_manager.h"
#include "engine/input/input.h"
#include "engine/render/atmosphere.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/routines.h"
#include "runner/camera/camera_manager.h"
#include "runner/duration_disc.h"
#include "runner/hero/character_collider.h"
#include "runner/hero/character_movement_controller.h"
#include "runner/objects/obstacles.h"
#include "runner/scenery/debug_views.h"
#include "runner/scenery/decoration.h"
#include "runner/states/gameplay_states.h"
#include "runner/track/track_manager.h"
#include "runs/widgets/hud_widgets.h"
#include "shell/common/audio_manager.h"
#include "shell/state_parameters.h"

namespace Uvro {
namespace {

constexpr AnimatorId s_DeadHash{"Dead"};
constexpr double kRunUpSeconds = 1.1;  // the track moves for this long before the intro ends
constexpr double kSecondsBeforeScoreCard = 1;
constexpr float kCountdownFrom = 3, kSecondsPerDigit = 0.5f, kPitchPerDigit = 0.5f, kLargestDigit = 1.5f;
constexpr float kPowerupWarningSeconds = 3;

constexpr TorrikPowerupType kSpecials[] = {TorrikPowerupType::RimuSeed, TorrikPowerupType::PoroporoSeed,
                                           TorrikPowerupType::OneUp};

// While one of these is open, TakesInput refuses pausing and special power-ups. Another popup
// shown during a run needs an entry here to get the same protection.
constexpr GameStates kRunOverlays[] = {GameStates::INGAME_PAUSED,  GameStates::ENDLESS_PAUSED,
                                       GameStates::QUESTION_POPUP, GameStates::SIMPLE_POPUP,
                                       GameStates::UVRO_POPUP,     GameStates::POWERUP_POPUP};

struct Soundtrack {
  MusicTracks intro, music;
  AudioClips ambience;
};

// The dock pairs the city's music with the coast's ambience. Environments without a case of their
// own sound like the forest.
Soundtrack SoundtrackOf(Zones environment) {
  using enum MusicTracks;
  switch (environment) {
    case Zones::COASTLINE: return {PerilIntroCoast, InGameCoast, AudioClips::CoastAmbience};
    case Zones::CITY: return {PerilIntroCity, InGameCity, AudioClips::CityAmbience};
    case Zones::DOCK: return {PerilIntroCity, InGameCity, AudioClips::CoastAmbience};
    default: return {PerilIntroForest, InGameForest, AudioClips::ForestAmbience};
  }
}

std::string StockText(int amount) { return fmt::format("x {}", amount); }

int Ceil(float value) { return static_cast<int>(std::ceil(value)); }

}  // namespace

// Starting

void RunState::OnEnter() {
  // Closes menus left open over the previous state, which would otherwise stay on top of the run.
  for (const GameStates overlay : {GameStates::SETTINGS, GameStates::RESOURCES}) {
    if (UvroController().IsSubstateActive(overlay)) UvroController().PopSubState(overlay);
  }
  isRunning = _ending = _restartStride = false;
  Hud().countdownText->SetActive(false);
  Hud().powerupCountdownText->SetActive(false);
  Hud().topUIContainer->SetActive(true);
  Hud().pauseButton->SetActive(true);
  StartRoutine(Begin());
  UvroMenuState::OnEnter();
}

// Failures up to a finished track end in a popup that leads back to the title. _track is still
// null then, so the update methods stay idle behind it.
Routine RunState::Begin() {
  Course course;
  try {
    co_await LoadLevel(course);
  } catch (const std::exception& failure) {
    Log::Error("The run cannot start: {}", failure.what());
    OfferWayBack();
    co_return;
  }
  // Lives must be filled before PlayIntro sets isRunning, or OnExecute would report a death at
  // once.
  Hero().currentLife = Hero().maxLife;
  WireHud();
  OnTrackBuilt();
  co_await PlayIntro(course.level->theme->zone);
}

Routine RunState::LoadLevel(Course& course) {
  co_await UvroController().LoadZoneList();
  Hud().loadingScreen->Show();
  if (!UvroController().zoneList) throw ContentError("there is no zone list");
  co_await Until([this] { return Hud().loadingScreen->IsTimeOff(); });
  co_await Scenes::Load(SceneName());
  Scenes::SetActive(*Scenes::Find(SceneName()));
  AudioManager::Instance()->StopMusic();

  course = ChooseCourse();
  // Needs the scene loaded, as it looks for the objects in it.
  CheckZoneDependentActivation(course.level->theme->zone);
  co_await BeforeTrackBuilt();

  const Ref<TrackManager> track = TrackManager::instance();
  co_await track->Initialize(UvroController().config, course.level, course.zone->maxSpeed, course.zone->maxSpeedEndless,
                             course.isFinalLevel);
  if (!track->isLoaded()) throw ContentError("the track has no panels");
  // Set only after the check, so that no update drives a track that is half built or has no
  // panels.
  _track = track;
}

void RunState::CheckZoneDependentActivation(Zones zone) {
  for (auto* object : FindComponents<ZoneDependentObject>()) object->CheckActivation(zone);
}

// A zone with three levels accepts indexes 0 to 2; -1 or 3 throws, as does a level without a
// theme. Callers can therefore read level->theme unchecked.
std::shared_ptr<LevelDefinition> RunState::LevelOf(const std::shared_ptr<ZoneData>& zone, int index) {
  if (!zone) throw ContentError("the zone list lacks the chosen zone");
  const auto level =
      index >= 0 && index < std::ssize(zone->levels) ? zone->levels[static_cast<size_t>(index)] : nullptr;
  if (!level || !level->theme) throw ContentError(fmt::format("{} has no level {} to run", zone->zoneName, index));
  return level;
}

// The title screen loads the zone list again, if that is what failed.
void RunState::OfferWayBack() {
  Scenes::Unload(SceneName());
  const auto goBack = [this] {
    AudioManager::Instance()->StartMainMenuMusic();
    UvroController().ChangeState(GameStates::TITLE_SCREEN);
  };
  UvroController().PushSubState(GameStates::SIMPLE_POPUP,
                                SimplePopupStateParameters("THIS LEVEL COULD NOT BE LOADED.", "OK", goBack));
}

// OnExit takes these button and segment handlers off again. One added here needs its counterpart
// there, or the next run would have it twice.
void RunState::WireHud() {
  RunScreen& hud = Hud();
  hud.wholeUI->SetActive(true);
  hud.pauseButton->onClick.Add(this, &RunState::Pause);
  hud.pauseButton->SetActive(PlayerData::instance().tutorialDone);
  _track->currentSegmentChanged.Add(this, &RunState::HandleStateChange);

  _track->blackboard.Subscribe<SeedCollectedMsg>(this, &RunState::UpdateSeedCounter);
  hud.seedCounter->activationButton->onClick.Add(this, &RunState::ActivateRimu);
  hud.seedCounter->SetPerc(0);

  for (const TorrikPowerupType type : kSpecials) {
    const auto [button, counter] = ButtonOf(type);
    const bool usable = CanActivateSpecial(type);
    counter->text = StockText(SaveLoadManager::Instance->GetPowerupAmount(type));
    counter->Object().Parent()->SetActive(usable);
    button->SetActive(usable);
    button->onClick.Add(this, [this, type] { ActivateSpecial(type); });
  }
}

Routine RunState::PlayIntro(Zones environment) {
  _gameplayManager = FindComponent<States::GameplayStateManager>();
  _gameplayManager->GotoIntro();
  Hud().durationDisc->SetVisible(false);
  Hero().characterCollider->SetDurationDisc(Hud().durationDisc.Get());
  AudioManager::Instance()->PlayMusic(SoundtrackOf(environment).intro, false);
  co_await NextFrame();
  Hud().loadingScreen->Hide();
  // For an intro of 5 seconds this waits 3.9; the track then moves for the remaining 1.1 before
  // the lane run begins.
  co_await Seconds(_gameplayManager->cameraManager->introSequence->Duration() - kRunUpSeconds);

  isRunning = true;
  _track->StartRun();
  // Must come after StartRun, because TakesInput refuses a running hero on a standing track.
  if (!App::IsFocused()) Pause();  // the player left during the loading or the intro
  co_await Seconds(kRunUpSeconds);
  _gameplayManager->GotoSingleLane();
  StartAudio(environment);
}

void RunState::StartAudio(Zones environment) {
  const Soundtrack soundtrack = SoundtrackOf(environment);
  AudioManager::Instance()->PlayMusic(soundtrack.music, true);
  LoopSound(soundtrack.ambience);
}

// Running

CharacterMovementController& RunState::Hero() const { return *_track->characterController; }

Animator& RunState::HeroAnimator() const { return *Hero().character->animator; }

void RunState::HandleStateChange(TrackSegment& segment) { _gameplayManager->HandleStateChange(segment.gameState); }

void RunState::OnFixedUpdate() {
  if (_track) _track->UpdateGame();
}

void RunState::OnExecute() {
  if (!_track) return;
  if (!_track->isEndless) _track->UpdateMissions();
  UpdateUI();
  // UpdateUI comes before this test, so the last heart is already dark when the death is handled.
  // Clearing isRunning below makes each death count once.
  if (!isRunning || Hero().currentLife > 0) return;
  ShowHeroDown(true);
  isRunning = false;
  OnHeroDied();
}

void RunState::UpdateUI() {
  RunScreen& hud = Hud();
  hud.coinText->text = std::to_string(_track->FeathersCollected());
  hud.distanceText->text = DistanceText(*_track);
  // With two lives the children 0 and 1 are white and the rest black. The container needs at least
  // k_MaxLives children.
  for (int i = 0; i < k_MaxLives; ++i) {
    hud.lifeRectTransform->Child(i).Get<Image>()->color = i < Hero().currentLife ? Color::White() : Color::Black();
  }
}

// Works both ways: the frame update calls it at a death, and a rewind calls it with false to undo
// all three effects.
void RunState::ShowHeroDown(bool down) {
  Hud().pauseButton->SetActive(!down);
  HeroAnimator().SetBool(s_DeadHash, down);
  Show(Hero().characterCollider->koParticle, down);
}

void RunState::OnFrame() {
  if (!_track) return;
  if (Input::KeyDown(Key::Escape) || Input::KeyDown(Key::P)) Pause();
  // Fires by itself as soon as the track allows it, so the player need not press the button.
  if (_track->CanActivateRimu()) ActivateRimu();
  if (Input::KeyDown(Key::LeftControl) || Input::KeyDown(Key::RightControl)) ActivateSpecialRimu();
  UpdatePowerupCountdown();
}

// Power-ups

void RunState::ActivateRimu() {
  // The meter is emptied only if the track accepted the activation.
  if (_track->ActivateRimu()) Hud().seedCounter->SetPerc(0);
}

void RunState::UpdateSeedCounter() { Hud().seedCounter->SetPerc(_track->SeedsCollected()); }

void RunState::UpdatePowerupCountdown() {
  const CharacterCollider& body = *Hero().characterCollider;
  const float remaining = body.GetPowerupRemainingTime();
  // The warning covers the last three seconds, rounded up: 2.4 seconds left shows 3, and 0.3 shows
  // 1.
  const bool ending = body.PowerupActive() && remaining < kPowerupWarningSeconds;
  Hud().powerupCountdownText->SetActive(ending);
  if (!ending) return;
  Hud().powerupCountdownText->text = std::to_string(Ceil(remaining));
}

RunState::SpecialButton RunState::ButtonOf(TorrikPowerupType type) const {
  const RunScreen& hud = Hud();
  switch (type) {
    case TorrikPowerupType::RimuSeed: return {hud.specialRimuButton, hud.specialRimuCounter};
    case TorrikPowerupType::PoroporoSeed: return {hud.specialPoroporoButton, hud.specialPoroporoCounter};
    default: return {hud.specialOneUpButton, hud.specialOneUpCounter};
  }
}

// Each type has its own waiting time, so using one does not hold up the others.
bool RunState::CanActivateSpecial(TorrikPowerupType type) const {
  return SaveLoadManager::Instance->GetPowerupAmount(type) > 0 &&
         Time::Now() - _timeLastActivated.at(static_cast<size_t>(type)) > POWER_UP_OFFSET_ACTIVATION_TIME;
}

void RunState::ActivateSpecial(TorrikPowerupType type) {
  // Checked again at the press, since a button that was usable when the display was wired may meet
  // an open popup, an empty stock or a running waiting time.
  if (!TakesInput() || !CanActivateSpecial(type)) return;
  switch (type) {
    case TorrikPowerupType::RimuSeed: _track->ActivateSpecialRimu(); break;
    case TorrikPowerupType::PoroporoSeed: _track->ActivateSpecialPoroporo(); break;
    default: _track->ActivateSpecialOneUp();
  }
  _timeLastActivated.at(static_cast<size_t>(type)) = Time::Now();
  // Using the last one in stock stores 0 and shows "x 0".
  const int left = SaveLoadManager::Instance->GetPowerupAmount(type) - 1;
  SaveLoadManager::Instance->SetPowerupAmount(type, left);
  ButtonOf(type).counter->text = StockText(left);
}

// Pausing

// Not under a popup, whose answer would start the run behind the overlay, and not while a cut-scene holds the track,
// which the countdown would set moving again.
bool RunState::TakesInput() const {
  if (!_track || Hud().loadingScreen->Object().ActiveSelf() || Machine().InTransition()) return false;
  if (_ending || Hero().currentLife <= 0) return false;
  // A standing track is accepted only during a countdown, which Pause can cancel.
  if (isRunning && !_track->isMoving() && !_countDown) return false;
  return std::ranges::none_of(kRunOverlays,
                              [this](GameStates state) { return UvroController().IsSubstateActive(state); });
}

void RunState::Pause() {
  if (!TakesInput()) return;
  Time::SetScale(0);
  _track->SetPaused(true);
  // The countdown runs in unscaled time, so stopping the clock does not stop it. Left alone, it
  // would start the track behind the overlay.
  CancelCountdown();
  PushPauseOverlay();
}

void RunState::OnApplicationFocus(bool focused) { OnApplicationPause(!focused); }

void RunState::OnApplicationPause(bool paused) {
  // A time scale of 0 usually means the run is already held. A countdown also runs at 0, but it
  // must be interrupted, or the track would start without the player.
  if (paused && isRunning && (Time::Scale() != 0 || _countDown)) Pause();
}

void RunState::HoldForPopup() {
  CancelCountdown();
  // Unlike Pause, this takes the hero out of play, so the frame update reports no death under the
  // popup.
  isRunning = false;
  _track->StopMove();
  Time::SetScale(0);
  _track->SetPaused(true);
}

void RunState::Resume(bool pRewind, bool pSkipCountdown) {
  _gameplayManager->cameraManager->ResetCamera();
  CancelCountdown();
  // Collected rather than assigned: if the player pauses during the countdown after a rewind, the
  // next Resume passes false, yet the hero still has to start running anew.
  _restartStride |= pRewind;
  _countDown = StartRoutine(WaitBeforeStart(pSkipCountdown ? 0 : kCountdownFrom));
  UpdateSeedCounter();
}

// Puts back what the stopped routine can no longer restore itself, the text and the pitch. The
// time scale and the track's pause stay as they are, for the caller to settle.
void RunState::CancelCountdown() {
  if (!_countDown) return;
  std::exchange(_countDown, {}).Stop();
  Hud().countdownText->SetActive(false);
  AudioManager::Instance()->ChangeMixerPitch(_pitchBeforeCountdown);
}

Routine RunState::WaitBeforeStart(float countDown) {
  const Ref<AudioManager> audio = AudioManager::Instance();
  // Resume has cancelled any earlier countdown by now, so this reads the normal pitch and not a
  // raised one.
  _pitchBeforeCountdown = audio->GetMixerPitch();

  // Without a running hero or with the track already moving there is nothing to count down, and
  // only the brakes at the end are released.
  if (isRunning && !_track->isMoving()) {
    const Ref<Text> text = Hud().countdownText;
    int lastDigit = RoundToInt(countDown);
    float pitch = _pitchBeforeCountdown;
    text->SetActive(true);
    // From 3 this takes 1.5 seconds, half a second per digit.
    co_await Routines::EaseUnscaled(countDown * kSecondsPerDigit, [&](float t) {
      const float remaining = (1 - t) * countDown;
      const int digit = Ceil(remaining);
      // The 3 passes silently, as it equals the starting digit. The 2 and the 1 each play the
      // sound and raise the pitch by 0.5, to 1.0 in all; the 0 does neither.
      if (std::exchange(lastDigit, digit) != digit && digit != 0) {
        PlaySound(AudioClips::Countdown);
        audio->ChangeMixerPitch(pitch += kPitchPerDigit);
      }
      text->text = std::to_string(digit);
      // Each digit appears at nearly 1.5 times its size and shrinks: at 2.5 remaining the factor
      // is 0.75, and close to 2 it nears 0.
      text->Object().SetLocalScale(Vec3(std::fmod(remaining, 1.0f) * kLargestDigit));
    });
    text->SetActive(false);
    // Asked again, because the run may have ended during the wait.
    if (isRunning) {
      _track->StartMove(false);
      // Taking the flag here, and not when the countdown starts, keeps it alive through any
      // interrupted countdown.
      if (std::exchange(_restartStride, false)) Hero().StartRunning();
    }
  }
  audio->ChangeMixerPitch(_pitchBeforeCountdown);
  Time::SetScale(1);
  _track->SetPaused(false);
}

// Ending

void RunState::EndWithoutRewind() {
  // Blocks pausing and special power-ups until the next OnEnter clears it.
  _ending = true;
  _gameplayManager->GotoGameOver();
  StartRoutine(WaitForGameOver());
}

Routine RunState::WaitForGameOver() {
  _track->StopMove();
  ShaderGlobals::Set("_BlinkingValue", 0);
  co_await Seconds(kSecondsBeforeScoreCard);
  // Before the tutorial is done there is no score card: the scene is unloaded, because the new
  // start loads it again, and the level begins anew.
  if (PlayerData::instance().tutorialDone) {
    ShowScoreCard();
  } else {
    Scenes::Unload(SceneName());
    StartOver();
  }
}

void RunState::StopAudio() {
  using enum AudioClips;
  AudioManager::Instance()->StopMusic();
  // Stops the ambience of every environment, so it need not know which one was playing.
  for (const AudioClips sound :
       {ForestAmbience, CityAmbience, CoastAmbience, BoomingPowerup, PoroporoPowerup, TorrikRun, Stampede}) {
    StopSound(sound);
  }
  for (MovingObstacle* obstacle : FindComponents<MovingObstacle>()) obstacle->StopAudio();
}

void RunState::OnExit() {
  // A run that failed to load has no track, and then there is nothing of it to stop.
  if (_track) {
    _track->StopAllRoutines();
    _track->currentSegmentChanged.Remove(this);
    StopAudio();
  }
  // Has to precede StopAllRoutines, so that the countdown's raised pitch is put back as well.
  CancelCountdown();
  StopAllRoutines();
  _track = nullptr;
  isRunning = false;

  RunScreen& hud = Hud();
  hud.loadingScreen->Hide();
  hud.pauseButton->onClick.Clear();
  // Removes only this state's handler, whereas the pause and special buttons are cleared
  // completely.
  hud.seedCounter->activationButton->onClick.Remove(this);
  for (const TorrikPowerupType type : kSpecials) ButtonOf(type).button->onClick.Clear();
  // A run left from the pause overlay still has its time scale at 0, which would freeze whatever
  // scaled time drives next.
  Time::SetScale(1);
  if (const auto label = UI::DebugPanelNameController::Instance) label->DisablePanelName();
  UvroMenuState::OnExit();
}

}  // namespace Uvro
