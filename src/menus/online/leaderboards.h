// The cloud's leaderboards of one endless environment. Each tab lists the rows around the player, or the top ones.
#pragma once

#include "menus/online/leaderboard_views.h"
#include "menus/popups/popup_state.h"

namespace Uvro {

class LeaderboardsScreen : public MenuScreen {
 public:
  Ref<TabManager> tabManager;
  Ref<LeaderboardContainer> distanceLeaderboard, feathersLeaderboard, torriksLeaderboard;
  Ref<Button> closeButton;
  Ref<Text> environmentText;
  Ref<SceneObject> encouragement;  // fills the room that a short list leaves

  std::array<Ref<LeaderboardContainer>, 3> Containers() const {  // by tab
    return {distanceLeaderboard, feathersLeaderboard, torriksLeaderboard};
  }
  void Describe(Fields& f) override;
};

class LeaderboardsState : public PopupState {
 public:
  static Blackboard& LeaderboardBlackboard() { return Uvro::LeaderboardBlackboard(); }

  void Initialize() override { _leaderboardsSc = LoadScreen<LeaderboardsScreen>(); }
  void OnEnter() override;
  void OnExit() override;

 private:
  using Entries = std::vector<RankEntry::Entry>;

  void OnCloseButton() { Close(); }
  void OnChangedTab();
  void SetupGlobalVariables();
  void SetupRankButtonListeners();
  void PrepareLeaderboardButtons(bool myRank);
  void LoadSelectedLeaderboard(bool myRank);
  void LoadAroundPlayer(int count, Entries above);
  void CreateLeaderboard(Entries top);
  void ShowAroundPlayer(const Entries& entries);
  void SetupPlayerList(const Entries& entries, bool clearFirst, bool playerOnBoard = true);
  SceneObject& ShownList() const;
  void ShowEncouragement();
  void ClearLeaderboard();
  void ClearAllLeaderboards();
  static void OnFailedLoad(const Clients::PlayFab::PlayFabError& error);
  Clients::PlayFab::OnError Failed(Entries cameAlready = {});

  Ref<LeaderboardsScreen> _leaderboardsSc;
  Tabs _currentTab = Tabs::Distance;
  Ref<LeaderboardContainer> _currentContainer;
  std::string _chosenLeaderboardId;
  bool _isShowingMyRank = true;
  std::vector<Ref<SceneObject>> _currentShownPlayerList;
  Ref<SceneObject> _behindContainer;
  std::string _currentScreen;    // the environment
  std::optional<Tracked> _load;  // owns the callbacks of the latest load, so that a late answer fills no other list
};

}  // namespace Uvro
