/*
 * Shows leaderboards: tabs, the switch between two lists, rows from the cloud service, and a
 * separate table of this device's scores. TabManager opens a page and then broadcasts
 * ChangedTabMsg, upon which a listener can read CurrentTab and load the fitting rows. RankEntry
 * turns one service entry into a row and decides whether it is the player's own. Leaderboard takes
 * its scores from PlayerData and reuses the rows it already has.
 */
#include "menus/online/leaderboard_views.h"

#include <charconv>

#include "data/save/player_data.h"
#include "engine/core/utf8.h"
#include "services/cloud/playfab_manager.h"

namespace Uvro {
namespace {

// A type of its own, as AppLocal is asked for its object by type.
struct TabBoard {
  Blackboard board;
};

// A button without that child is left as it is.
void MarkOpen(Button& button, bool open) {
  if (SceneObject* mark = button.Object().FindChild("whenOn")) mark->SetActive(open);
}

}  // namespace

// The result serves as an index into arrays of three, so a bad value has to stop here.
size_t IndexOf(Tabs tab) {
  if (tab < Tabs::Distance || tab > Tabs::Torriks) throw std::out_of_range("tab");
  return static_cast<size_t>(tab);
}

Blackboard& LeaderboardBlackboard() { return AppLocal<TabBoard>().board; }

void TabManager::Describe(Fields& f) {
  f("option1Button", _options[0].button);
  f("option2Button", _options[1].button);
  f("option3Button", _options[2].button);
  f("option1Text", _options[0].text);
  f("option2Text", _options[1].text);
  f("option3Text", _options[2].text);
  f("option1Page", _options[0].page);
  f("option2Page", _options[1].page);
  f("option3Page", _options[2].page);
  f("activeColor", activeColor);
  f("inactiveColor", inactiveColor);
}

// Old handlers go first, or a second call would make each click open its page twice. The last step
// already broadcasts, so a listener must subscribe before this call to hear of the first tab.
void TabManager::Initialize() {
  ResetManager();
  for (const Tabs tab : {Tabs::Distance, Tabs::Feathers, Tabs::Torriks}) {
    _options[IndexOf(tab)].button->onClick.Add(this, [this, tab] { OpenPage(tab); });
  }
  OpenPage(Tabs::Distance);
}

// A bad tab throws before anything has changed. The current tab is stored before the broadcast
// because listeners read it from there. The open tab's button is disabled, so it cannot be clicked
// again.
void TabManager::OpenPage(Tabs tab) {
  const Option& chosen = _options[IndexOf(tab)];
  _currentTab = tab;
  for (const Option& option : _options) {
    const bool open = &option == &chosen;
    option.page->SetActive(open);
    option.button->interactable = !open;
    option.text->color = open ? activeColor : inactiveColor;
    MarkOpen(*option.button, open);
  }
  LeaderboardBlackboard().Broadcast(ChangedTabMsg{});
}

// Removes all click handlers of the three buttons, whoever added them.
void TabManager::ResetManager() {
  for (const Option& option : _options) option.button->onClick.Clear();
}

void LeaderboardContainer::Describe(Fields& f) {
  f("myRankContainer", myRankContainer);
  f("topRankContainer", topRankContainer);
  f("myRankButton", myRankButton);
  f("topButton", topButton);
}

// Switches the view only; filling the list is left to the caller.
void LeaderboardContainer::DisplayLeaderboard(bool myRank) {
  myRankContainer->SetActive(myRank);
  topRankContainer->SetActive(!myRank);
  MarkOpen(*myRankButton, myRank);
  MarkOpen(*topButton, !myRank);
}

void RankEntry::Describe(Fields& f) {
  f("rankText", rankText);
  f("playerName", playerName);
  f("targetText", targetText);
  f("targetIcon", targetIcon);
  f("background", background);
  f("rankOutline", rankOutline);
  f("rankDisc", rankDisc);
  f("distanceIcon", distanceIcon);
  f("feathersIcon", feathersIcon);
  f("torriksIcon", torriksIcon);
  f("currentPlayerBackground", currentPlayerBackground);
  f("otherPlayersBackground", otherPlayersBackground);
  f("podiumColors", podiumColors);
}

// An entry with a name is judged by the name alone; the id counts only when the name is empty.
bool RankEntry::IsPlayer(const Entry& entry) {
  const PlayFabManager& cloud = *PlayFabManager::Instance;
  return entry.DisplayName.empty() ? entry.PlayFabId == cloud.PlayFabID : entry.DisplayName == cloud.DisplayName;
}

void RankEntry::SetupRankEntry(const Entry& entry, Tabs tab, bool onBoard) {
  const bool own = IsPlayer(entry);
  const bool unranked = own && !onBoard;
  // A negative place becomes a huge number here and so fails the podium test below.
  const auto place = static_cast<size_t>(entry.Position);

  targetText->text = fmt::format("{}{}", entry.StatValue, tab == Tabs::Distance ? " m" : "");
  // Places count from 0, so place 0 reads "1.". The sum is made in 64 bits, where even the largest
  // int can take one more.
  rankText->text = unranked ? "-" : fmt::format("{}.", int64_t{entry.Position} + 1);
  if (!unranked && place < podiumColors.size()) rankDisc->color = podiumColors[place];
  SelectCurrentIcon(tab);
  background->sprite = own ? currentPlayerBackground : otherPlayersBackground;
  rankOutline->SetEnabled(own);
  playerName->text = own ? "YOU" : entry.DisplayName.empty() ? "PLAYER" : Utf8::ToUpper(entry.DisplayName);
}

void RankEntry::SelectCurrentIcon(Tabs tab) {
  // The icons stand in the order of the Tabs values.
  targetIcon->sprite = std::array{distanceIcon, feathersIcon, torriksIcon}[IndexOf(tab)];
}

void Leaderboard::Describe(Fields& f) {
  f("entriesRoot", entriesRoot);
  f("entriesCount", entriesCount);
  f("playerEntry", playerEntry);
  f("forcePlayerDisplay", forcePlayerDisplay);
  f("displayPlayer", displayPlayer);
}

void Leaderboard::Open() {
  SetActive(true);
  Populate();
}

void Leaderboard::Populate() {
  const PlayerData& player = PlayerData::instance();
  SceneObject& ownRow = playerEntry->Object();
  const int last = entriesRoot->ChildCount() - 1;
  // With the player's row at the end, children 0 to entriesCount - 1 are the ordinary rows, which
  // the next step shows.
  ownRow.SetSiblingIndex(last);
  for (int i = 0; i < entriesCount; ++i) entriesRoot->Child(i).SetActive(true);

  int place = -1;
  if (displayPlayer) {
    const std::string& text = playerEntry->score->text;
    int score = 0;
    // Text that does not begin with a number leaves the score at 0.
    std::from_chars(text.data(), text.data() + text.size(), score);
    place = player.GetScorePlace(score);
  }
  if (place >= 0 && place < entriesCount) {
    ownRow.SetActive(true);
    // Pushes the later rows down by one: at place 3, the rows from 3 on become 4 and up.
    ownRow.SetSiblingIndex(place);
  }
  // The last child is now either the player's row or the ordinary row pushed out by it. It stays
  // only when the player's row is forced and the scores fill the list.
  if (!forcePlayerDisplay || std::ssize(player.highscores) < entriesCount) entriesRoot->Child(last).SetActive(false);

  auto next = player.highscores.begin();
  for (int i = 0; i < entriesCount; ++i) {
    HighscoreUI* row = entriesRoot->Child(i).Get<HighscoreUI>();
    // The player's row uses up a number but no score. At place 3, child 4 shows the fourth stored
    // score with the number 5.
    if (!row || playerEntry == row) continue;
    row->SetActive(next != player.highscores.end());
    if (next == player.highscores.end()) continue;
    row->playerName->text = next->name;
    row->number->text = std::to_string(i + 1);
    row->score->text = std::to_string(next->score);
    ++next;
  }

  // Brings the forced row back if it was the last child and has just been hidden.
  if (forcePlayerDisplay) ownRow.SetActive(true);
  playerEntry->number->text = std::to_string(place + 1);
}

}  // namespace Uvro
