// The parts of a leaderboard: its tabs, its two lists and their rows.
#pragma once

#include <array>

#include "clients/playfab.h"
#include "engine/engine.h"
#include "engine/ui/widgets.h"
#include "framework/blackboard.h"
#include "menus/widgets/highscore_ui.h"

namespace Uvro {

enum class Tabs { Distance, Feathers, Torriks };
size_t IndexOf(Tabs tab);  // throws std::out_of_range for a value that is no tab

struct ChangedTabMsg {};
Blackboard& LeaderboardBlackboard();

// The buttons here and in a LeaderboardContainer may have a child "whenOn", which shows while theirs is the one open.
class TabManager : public Component {
 public:
  Color activeColor, inactiveColor;

  void Initialize();  // opens the first tab
  void OpenPage(Tabs tab);
  void ResetManager();
  Tabs CurrentTab() const { return _currentTab; }

  void Describe(Fields& f) override;

 private:
  struct Option {
    Ref<Button> button;
    Ref<Text> text;
    Ref<SceneObject> page;
  };
  std::array<Option, 3> _options;
  Tabs _currentTab = Tabs::Distance;
};

class LeaderboardContainer : public Component {
 public:
  Ref<SceneObject> myRankContainer, topRankContainer;  // the parents of the rows
  Ref<Button> myRankButton, topButton;

  void DisplayLeaderboard(bool myRank);
  void Describe(Fields& f) override;
};

class RankEntry : public Component {
 public:
  using Entry = Clients::PlayFab::PlayerLeaderboardEntry;

  Ref<Text> rankText, playerName, targetText;
  Ref<Image> targetIcon, background, rankOutline, rankDisc;
  std::shared_ptr<Sprite> distanceIcon, feathersIcon, torriksIcon;
  std::shared_ptr<Sprite> currentPlayerBackground, otherPlayersBackground;
  std::vector<Color> podiumColors;  // of the disc, from first place down

  static bool IsPlayer(const Entry& entry);
  // The service answers with the player's own row at place 0 and the value 0 also when the player has no entry on
  // the board; `onBoard` false shows that row without a place.
  static bool MayBeOffBoard(const Entry& entry) {
    return entry.Position == 0 && entry.StatValue == 0 && IsPlayer(entry);
  }
  void SetupRankEntry(const Entry& entry, Tabs tab, bool onBoard = true);
  void SelectCurrentIcon(Tabs tab);

  void Describe(Fields& f) override;
};

// The high scores of this device, with a row for the player's latest. No screen has one at present.
class Leaderboard : public Component {
 public:
  Ref<SceneObject> entriesRoot;  // holds `entriesCount` rows and the player's
  int entriesCount = 0;
  Ref<HighscoreUI> playerEntry;
  bool forcePlayerDisplay = false;
  bool displayPlayer = true;

  void Open();
  void Close() { SetActive(false); }
  void Populate();

  void Describe(Fields& f) override;
};

}  // namespace Uvro
