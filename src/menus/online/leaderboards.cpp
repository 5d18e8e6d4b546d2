#include "menus/online/leaderboards.h"

#include <ranges>
#include <unordered_map>

#include "data/constants.h"
#include "services/cloud/playfab_manager.h"
#include "shell/state_parameters.h"

namespace Uvro {
namespace {

constexpr int kRows = 8;
constexpr size_t kMostRowsOverEncouragement = 4;

// By tab.
constexpr std::array kStatistics{Constants::DistanceLeaderboard, Constants::FeatherLeaderboard,
                                 Constants::TorriksLeaderboard};

using Entry = RankEntry::Entry;

// The player's place in a page, or 0 when the page does not hold the player.
int PlaceOfPlayer(const std::vector<Entry>& entries) {
  const auto own = std::ranges::find_if(
      entries, [](const Entry& entry) { return entry.Position >= 0 && RankEntry::IsPlayer(entry); });
  return own == entries.end() ? 0 : own->Position;
}

// A page as a player reads it, however the service sent it: at most `rows` rows, in order of place, each place and
// each player once, and none before the first place. The rows nearest to `centre` are kept, the higher on a tie. A
// player who comes twice keeps the place nearest to `centre`; a place that comes twice keeps the player's own row,
// else the first.
std::vector<Entry> Ranked(std::vector<Entry> entries, size_t rows, int centre) {
  std::erase_if(entries, [](const Entry& entry) { return entry.Position < 0; });
  const auto distance = [centre](const Entry& entry) { return std::abs(int64_t{entry.Position} - centre); };
  std::vector<bool> dropped(entries.size());
  std::unordered_map<std::string_view, size_t> players;
  for (size_t at = 0; at < entries.size(); ++at) {
    if (entries[at].PlayFabId.empty()) continue;
    const auto [first, added] = players.try_emplace(entries[at].PlayFabId, at);
    if (added) continue;
    const bool nearer = distance(entries[at]) < distance(entries[first->second]);
    dropped[nearer ? std::exchange(first->second, at) : at] = true;
  }
  std::unordered_map<int, size_t> places;
  for (size_t at = 0; at < entries.size(); ++at) {
    if (dropped[at]) continue;
    const auto [first, added] = places.try_emplace(entries[at].Position, at);
    if (added) continue;
    const bool own = RankEntry::IsPlayer(entries[at]) && !RankEntry::IsPlayer(entries[first->second]);
    dropped[own ? std::exchange(first->second, at) : at] = true;
  }
  std::vector<Entry> kept;
  for (size_t at = 0; at < entries.size(); ++at) {
    if (!dropped[at]) kept.push_back(std::move(entries[at]));
  }
  const auto nearest = [&distance](const Entry& one, const Entry& other) {
    return std::pair(distance(one), one.Position) < std::pair(distance(other), other.Position);
  };
  if (kept.size() > rows) {
    std::ranges::nth_element(kept, kept.begin() + static_cast<ptrdiff_t>(rows), nearest);
    kept.resize(rows);
  }
  std::ranges::sort(kept, {}, &Entry::Position);
  return kept;
}

}  // namespace

void LeaderboardsScreen::Describe(Fields& f) {
  MenuScreen::Describe(f);
  f("tabManager", tabManager);
  f("distanceLeaderboard", distanceLeaderboard);
  f("feathersLeaderboard", feathersLeaderboard);
  f("torriksLeaderboard", torriksLeaderboard);
  f("closeButton", closeButton);
  f("environmentText", environmentText);
  f("encouragement", encouragement);
}

void LeaderboardsState::OnEnter() {
  if (const auto parameters = FindParameter<LeaderboardsParams>()) {
    _behindContainer = parameters->behindContainer;
    _currentScreen = parameters->currentEnvironment;
  }
  if (_behindContainer) _behindContainer->SetActive(false);
  _leaderboardsSc->environmentText->text = _currentScreen;
  LeaderboardBlackboard().Subscribe<ChangedTabMsg>(this, &LeaderboardsState::OnChangedTab);
  Wire(_leaderboardsSc->closeButton, [this] { OnCloseButton(); });
  _leaderboardsSc->tabManager->Initialize();
  if (UvroController().IsSubstateActive(GameStates::SETTINGS)) UvroController().PopSubState(GameStates::SETTINGS);
  PopupState::OnEnter();
}

void LeaderboardsState::OnExit() {
  _load.reset();
  _leaderboardsSc->tabManager->ResetManager();
  LeaderboardBlackboard().Unsubscribe<ChangedTabMsg>(this);
  if (_behindContainer) _behindContainer->SetActive(true);
  ClearAllLeaderboards();
  PopupState::OnExit();
}

void LeaderboardsState::OnChangedTab() {
  _currentTab = _leaderboardsSc->tabManager->CurrentTab();
  SetupGlobalVariables();
  SetupRankButtonListeners();
  PrepareLeaderboardButtons(true);
}

void LeaderboardsState::SetupGlobalVariables() {
  _chosenLeaderboardId = kStatistics[IndexOf(_currentTab)] + _currentScreen;
  _currentContainer = _leaderboardsSc->Containers()[IndexOf(_currentTab)];
}

void LeaderboardsState::SetupRankButtonListeners() {
  for (const bool myRank : {true, false}) {
    Button& button = myRank ? *_currentContainer->myRankButton : *_currentContainer->topButton;
    button.onClick.Clear();
    button.onClick.Add(this, [this, myRank] {
      if (Active) PrepareLeaderboardButtons(myRank);  // not while the screen fades out
    });
  }
}

void LeaderboardsState::PrepareLeaderboardButtons(bool myRank) {
  _isShowingMyRank = myRank;
  _currentContainer->DisplayLeaderboard(myRank);
  LoadSelectedLeaderboard(myRank);
}

void LeaderboardsState::LoadSelectedLeaderboard(bool myRank) {
  Log::Info("loading Leaderboard: {}. Around player? {}", _chosenLeaderboardId, myRank ? "True" : "False");
  _load.emplace();
  PlayFabManager& cloud = *PlayFabManager::Instance;
  if (!cloud.IsLoggedInToPlayFab || cloud.PlayFabID.empty() || cloud.PlayFabID == "Player") {
    return SetupPlayerList({}, true);
  }
  if (myRank) return LoadAroundPlayer(kRows, {});
  const auto loaded = [this](const GetLeaderboardResult& result) {
    CreateLeaderboard(Ranked(result.Leaderboard, kRows, 0));
  };
  cloud.LoadLeaderboard(_chosenLeaderboardId, kRows, WhileAlive(&*_load, loaded), Failed());
}

// Below a top list that lacks the player, only the player's own row is taken, and a row at place 0 can only mean
// that the player has no entry.
void LeaderboardsState::LoadAroundPlayer(int count, Entries above) {
  auto failed = Failed(above);
  const auto loaded = [this, count, above = std::move(above)](const GetLeaderboardResult& result) {
    Entries page = Ranked(result.Leaderboard, static_cast<size_t>(count), PlaceOfPlayer(result.Leaderboard));
    if (above.empty()) return ShowAroundPlayer(page);
    std::erase_if(page, [](const Entry& entry) { return !RankEntry::IsPlayer(entry); });
    Entries entries = above;
    if (page.empty()) return SetupPlayerList(entries, true);
    entries.push_back(page.front());
    if (RankEntry::MayBeOffBoard(page.front())) return SetupPlayerList(entries, true, false);
    SetupPlayerList(Ranked(std::move(entries), kRows, 0), true);  // it may hold the player's place already
  };
  PlayFabManager::Instance->LoadLeaderboardAroundPlayer(_chosenLeaderboardId, count, WhileAlive(&*_load, loaded),
                                                        std::move(failed));
}

// An entry of 0 in first place looks like no entry at all, and only the top of the board tells them apart.
void LeaderboardsState::ShowAroundPlayer(const Entries& entries) {
  if (std::ranges::none_of(entries, RankEntry::MayBeOffBoard)) return SetupPlayerList(entries, true);
  const auto checked = [this, entries](const GetLeaderboardResult& top) {
    SetupPlayerList(entries, true, !top.Leaderboard.empty() && RankEntry::IsPlayer(top.Leaderboard.front()));
  };
  // When that fails, the rows that have come show, without a place of the player's own.
  PlayFabManager::Instance->LoadLeaderboard(_chosenLeaderboardId, 1, WhileAlive(&*_load, checked), Failed(entries));
}

// A player who is not at the top gets the last row.
void LeaderboardsState::CreateLeaderboard(Entries top) {
  if (std::ranges::any_of(top, RankEntry::IsPlayer)) return SetupPlayerList(top, true);
  if (top.size() >= kRows) top.resize(kRows - 1);
  LoadAroundPlayer(1, std::move(top));
}

void LeaderboardsState::SetupPlayerList(const Entries& entries, bool clearFirst, bool playerOnBoard) {
  if (clearFirst) ClearLeaderboard();
  for (const PlayerLeaderboardEntry& entry : entries | std::views::take(kRows)) {
    SceneObject& row = Instantiate(*UvroController().config->rankEntryPrefab, &ShownList());
    row.name = entry.DisplayName;
    _currentShownPlayerList.emplace_back(row);
    if (RankEntry* view = row.Get<RankEntry>()) view->SetupRankEntry(entry, _currentTab, playerOnBoard);
  }
  ShowEncouragement();
}

SceneObject& LeaderboardsState::ShownList() const {
  return _isShowingMyRank ? *_currentContainer->myRankContainer : *_currentContainer->topRankContainer;
}

// Its rows are the list's only children.
void LeaderboardsState::ShowEncouragement() {
  _leaderboardsSc->encouragement->SetActive(static_cast<size_t>(ShownList().ChildCount()) <=
                                            kMostRowsOverEncouragement);
}

void LeaderboardsState::ClearLeaderboard() {
  for (const Ref<SceneObject>& row : std::exchange(_currentShownPlayerList, {})) {
    if (row) row->DestroyNow();
  }
}

void LeaderboardsState::ClearAllLeaderboards() {
  ClearLeaderboard();  // every row that was made is on that list
  _leaderboardsSc->encouragement->SetActive(false);
}

void LeaderboardsState::OnFailedLoad(const PlayFabError& error) {
  Log::Error("Error loading a leaderboard: ");
  Log::Error(error.FullReport());
}

// Every failure is logged, and one of the latest load shows as a list that came so: the rows that came already, else
// those shown before, and below a short list the encouragement. The rows above a top list's own row are such rows.
PlayFabManager::OnError LeaderboardsState::Failed(Entries cameAlready) {
  const auto show = WhileAlive(&*_load, [this, cameAlready = std::move(cameAlready)] {
    if (cameAlready.empty()) return ShowEncouragement();
    SetupPlayerList(cameAlready, true, false);
  });
  return [show](const PlayFabError& error) {
    OnFailedLoad(error);
    show();
  };
}

}  // namespace Uvro
