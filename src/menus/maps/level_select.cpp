/*
 * Runs a zone's level map: it loads the map, gives each stop its status and press handler, and
 * plays what the last run earned. OnEnterAsync must find the LevelSelectZone before FillZone can
 * work on it, and FillZone then starts HandleAnimations, which plays lastLevelPlayedDelta over the
 * resting poses. The flags in that record are cleared as the news is shown, so that it does not
 * play again. A press goes through Select, which sets the controller's currentLevel before an
 * overlay opens.
 */
#include "menus/maps/level_select.h"

#include <algorithm>

#include "data/constants.h"
#include "data/save/player_data.h"
#include "data/save/save_load_manager.h"
#include "engine/core/utf8.h"
#include "engine/storage/preferences.h"
#include "framework/routines.h"
#include "shell/state_parameters.h"

namespace Uvro {
namespace {

using Status = IconStatus::Status;

constexpr int kFirstZone = 1, kLastZone = 3;
// Used when the parameters say that the player comes from the menus; other entries start without a
// delay.
constexpr float kDelayBehindClouds = 1;
constexpr float kPauseBetweenIcons = 1;

Status StatusOfOpenLevel(const LevelProgress& progress) {
  // Tested first, so all the letters without the mission still leave the level merely Unlocked.
  if (!progress.missionCompleted) return Status::Unlocked;
  return progress.uvroLettersCompleted ? Status::FullCompleted : Status::Complete;
}

}  // namespace

void LevelSelectScreen::Describe(Fields& f) {
  MenuScreen::Describe(f);
  f("zoneName", zoneName);
  f("inputBlocker", inputBlocker);
}

Routine LevelSelectState::OnEnterAsync() {
  const auto parameters = FindParameter<LevelSelectStateParameters>();
  // The clamped zone is written back, so that later readers agree with the map that is loaded: 0
  // becomes 1, and 4 becomes 3.
  const int zone = UvroController().currentZone = std::clamp(UvroController().currentZone, kFirstZone, kLastZone);
  co_await LoadMap(Constants::SceneNames[zone]);
  // StageAvailable in the endless menu reads this mark. It follows the load, so a map that failed
  // to load does not count as reached.
  Preferences::SetInt(Constants::SceneNames[zone], 1);
  _zone = FindComponent<LevelSelectZone>();
  HideLevels();

  if (parameters) {
    _levelSelectSc->inputBlocker->SetActive(parameters->disableInput);
    // Kept in a field because OpenWhatFollows may need it after the entry, when the parameter is
    // gone.
    _endGame = parameters->wasEndLevel;
  }
  const bool fromMenus = parameters && parameters->comingFromMenus;
  FillZone(zone, fromMenus ? kDelayBehindClouds : 0, false);

  if (fromMenus && parameters->disableInput) {
    Log::Info("Showing unlock popup");
    // Zone 2 announces zone 1. The max keeps an entry into zone 1 from asking for zone 0.
    const ZoneData& finished = *UvroController().zoneList->zones.at(std::max(zone - 1, kFirstZone));
    AnnounceEndless(finished.zoneName, [this] { CloseInputBlocker(); });
  } else {
    CloseInputBlocker();
  }
  ShowBars();
}

// The bars, and any card that came and went, have taken the back key for good.
void LevelSelectState::OnExecute() {
  const auto isBar = [](const Ref<PCState>& overlay) {
    return overlay->Id() == EnumName(GameStates::SETTINGS) || overlay->Id() == EnumName(GameStates::RESOURCES);
  };
  // True without any overlay as well. While a card is up, the key is left to it.
  if (std::ranges::all_of(Machine().SubStates(), isBar)) {
    BackButtonHandler::Instance()->AssignCallback(WhileAlive(this, [this] { OnBackButtonPressed(); }), false);
  }
}

void LevelSelectState::OnBackButtonPressed() {
  // The blocker matters here too: OpenWhatFollows raises it before its own change to the location
  // view.
  if (Machine().CurrentState() != this || Machine().InTransition() || _levelSelectSc->inputBlocker->ActiveSelf())
    return;
  UvroController().ChangeState(GameStates::LOCATION_VIEW);
}

void LevelSelectState::HideLevels() {
  for (const auto& icon : _zone->levels) icon->SetActive(false);
}

// Walks the stops in order with one flag, `open`, which holds up to the first playable level that
// is not won. If level 0 is won, point 1 is read and level 2 is not won, they show as completed,
// Complete and Unlocked, and the stops after them are Locked. Information points never close the
// way.
void LevelSelectState::FillZone(int zone, float delay, bool skipAnimations) {
  const ZoneData& data = *UvroController().zoneList->zones.at(zone);
  const bool unlockAll = UvroController().config->debugSettings->unlockLevels;
  _levelSelectSc->zoneName->text = Utf8::ToUpper(data.zoneName);

  bool open = zone <= kFirstZone || IsZoneWon(zone - 1);
  int levelNumber = 0, lastOpen = -1;
  std::optional<int> lastUnreadPoint;
  for (int i = 0; i < std::ssize(_zone->levels); ++i) {
    LevelIcon& icon = *_zone->levels[i];
    icon.SetActive(i < std::ssize(data.levels));
    if (i >= std::ssize(data.levels)) continue;

    const LevelProgress progress = PlayerData::instance().GetLevelProgress(zone, i);
    const bool isInfoPoint = data.levels[i]->IsInfoPoint();
    Status status = Status::Locked;
    std::function<void(int)> onSelected;
    // unlockAll makes a stop selectable but leaves `open` alone, so a stop behind an unwon level
    // shows as Unlocked whatever its progress.
    if (open || unlockAll) {
      status = Status::Unlocked;
      onSelected = [this, isInfoPoint](int index) { isInfoPoint ? InfoSelected(index) : LevelSelected(index); };
      lastOpen = i;
    } else {
      PlayLockedSoundOn(icon.Object());
    }

    if (isInfoPoint) {
      if (open && progress.infoRead) status = Status::Complete;
      if (open && !progress.infoRead) lastUnreadPoint = i;
    } else {
      if (open) status = StatusOfOpenLevel(progress);
      // Comes after the status, so the first unwon level is itself still open and the lock starts
      // behind it.
      open = open && progress.missionCompleted;
    }
    // Only playable levels move the number on: with a point at index 1, the level at index 2 gets
    // number 1 and shows 2.
    icon.Initialize(i, isInfoPoint ? -1 : levelNumber++, isInfoPoint, std::move(onSelected));
    icon.SetStatus(status, false);
    icon.SetRedeemed(isInfoPoint && status == Status::Complete &&
                     SaveLoadManager::Instance->GetRewardRedeemed(zone, i));
  }
  // The last argument is true if an unread point lies right before the last open stop, such as a
  // point at 4 and an unwon level at 5. An empty optional equals no number, so without an unread
  // point it is false.
  if (!skipAnimations) StartRoutine(HandleAnimations(zone, delay, lastUnreadPoint == lastOpen - 1));
}

Routine LevelSelectState::HandleAnimations(int zone, float delay, bool skippingInfoPoint) {
  // SetStatus resets pending triggers, so without this wait the poses from FillZone could be lost
  // before the animators take them up.
  co_await NextFrame();
  LastLevelPlayedDelta& delta = PlayerData::instance().lastLevelPlayedDelta;
  const auto& icons = _zone->levels;

  if (delta.zone == zone && !delta.sentToLocationView && delta.level >= 0 && delta.level < std::ssize(icons)) {
    if (delta.uvroLettersCompleted || delta.missionCompleted) {
      const Ref<LevelIcon> icon = icons[delta.level];
      const Status earned = delta.uvroLettersCompleted ? Status::FullCompleted : Status::Complete;
      icon->SetStatus(Status::CompleteReady, false);
      // Runs beside OpenWhatFollows, which waits kPauseBetweenIcons longer. With a delay of 1 the
      // completion plays after one second and the next stop opens after two.
      StartRoutine(Routines::InvokeAfter(delay, [icon, earned] { icon->SetStatus(earned, true); }));
    }
    if (delta.missionCompleted) co_await OpenWhatFollows(delay, skippingInfoPoint);
  } else if (delta.zone == zone - 1 && delta.missionCompleted &&
             delta.level == std::ssize(UvroController().zoneList->zones.at(delta.zone)->levels) - 1) {
    // The last level of the zone before was won, so its news is the opening of this zone's first
    // stop.
    icons.front()->SetStatus(Status::Unlocked, true);
    delta.missionCompleted = delta.sentToLocationView = false;
  } else {
    // Nothing was shown, so there is nothing to clear or save.
    co_return;
  }
  delta.uvroLettersCompleted = false;
  Guarded("saving", [] { PlayerData::instance().Save(); });
}

Routine LevelSelectState::OpenWhatFollows(float delay, bool skippingInfoPoint) {
  LastLevelPlayedDelta& delta = PlayerData::instance().lastLevelPlayedDelta;
  const int first = delta.level + 1;
  // After a win at index 3 this covers stop 4, or 4 and 5 when a point is skipped. After the map's
  // last stop the range is empty.
  const int end = std::min(first + (skippingInfoPoint ? 2 : 1), static_cast<int>(_zone->levels.size()));
  if (first == end) {
    // A card opened now would stay over the next zone's map, and leaving early would lose the news of the game's end.
    _levelSelectSc->inputBlocker->SetActive(true);
    co_await RealSeconds(delay + kPauseBetweenIcons);
    // Keeps this win from playing again on this map. missionCompleted stays set, because the next
    // zone's map needs it to open its first stop.
    delta.sentToLocationView = true;
    UvroController().ChangeState(GameStates::LOCATION_VIEW,
                                 LocationViewParams{.disableInput = true, .endGame = _endGame});
    co_return;
  }
  // FillZone has already shown these stops as open, so they are locked again for the opening to be
  // seen.
  for (int i = first; i < end; ++i) _zone->levels[i]->SetStatus(Status::Locked, false);
  for (int i = first; i < end; ++i) {
    co_await RealSeconds(delay + kPauseBetweenIcons);
    _zone->levels[i]->SetStatus(Status::Unlocked, true);
    // Cleared once the first stop opens; leaving before that stops the routine and keeps the news
    // for the next visit.
    delta.missionCompleted = false;
  }
}

// A reward that is still counting up may call this after the map has been left.
void LevelSelectState::RecheckAnimations() {
  // The delay of -1 is never read, since the animations are skipped.
  if (Active && _zone) FillZone(UvroController().currentZone, -1, true);
}

void LevelSelectState::LevelSelected(int index) {
  if (Select(index, 0)) UvroController().PushSubState(GameStates::LEVEL_DETAILS);
}

void LevelSelectState::InfoSelected(int index) {
  if (!Select(index, 1)) return;
  UvroController().PushSubState(GameStates::LEVEL_SELECT_INFO,
                                LevelInfoPointParameters{[this] { RecheckAnimations(); }});
}

// `entriesAfter` is how many levels must still follow the index. An information point asks for
// one, so in a zone of 5 levels index 4 is refused. A refusal leaves currentLevel as it was.
bool LevelSelectState::Select(int index, int entriesAfter) {
  UvroMenusController& controller = UvroController();
  const auto& zones = controller.zoneList->zones;
  if (controller.currentZone >= std::ssize(zones)) {
    Log::Error("ZONE {} not defined in config", controller.currentZone);
    return false;
  }
  if (index + entriesAfter >= std::ssize(zones[controller.currentZone]->levels)) {
    Log::Error("Level {} not defined in config", index);
    return false;
  }
  controller.currentLevel = index;
  return true;
}

}  // namespace Uvro
