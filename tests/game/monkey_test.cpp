/*
 * Lets the driver's monkey loose on the whole game from several saves, and fails when a step or
 * the way home throws. A round is fifty steps and a return to the island, after which
 * LeadSomewhere sets the scene for the next round. Game and monkey are both seeded from
 * PELLOWIN_SEED, and a failure's trace names seed and round.
 */
#include "game/player.h"

namespace Testing {
namespace {

struct Save {
  const char* name;
  int entries;  // of the maps that are finished; none before the first launch
  int feathers;
};
constexpr Save kSaves[] = {
    {"FirstLaunch", -1, 0}, {"Beginner", 3, 700}, {"BeforeTheLastLevel", 32, 9000}, {"Veteran", 33, 60000}};

// GoogleTest finds this by its signature and names a failing case's save with it, instead of
// dumping bytes.
void PrintTo(const Save& save, std::ostream* out) { *out << save.name; }

// A map may hand over to the island by itself, to show there what a win on it opened: then it is opened again.
void OpenMap(Driver& player, const std::string& button, int index) {
  const std::string icon = fmt::format("level{}", index);
  const auto backOnIsland = [&] { return Driver::State() == "LOCATION_VIEW" && Driver::CanTap(button); };
  for (int tries = 0; tries < 3; ++tries) {
    TapPastPopups(player, button);
    // Without this pause the island just tapped could itself pass for a return to it.
    player.Wait(1);
    player.WaitFor([&] { return Driver::CanTap(icon) || Drive::HasPopup() || backOnIsland(); }, 30);
    if (!backOnIsland()) return;
  }
}

// Left to itself a monkey seldom gets far from the island, so each round starts somewhere else.
void LeadSomewhere(Driver& player, int round) {
  const auto pick = [&](size_t count) { return static_cast<size_t>(player.random() % count); };
  std::vector<std::pair<size_t, int>> open;  // zones and levels
  // Collects the playable levels in order, up to and including the first unfinished one; closed
  // then stops the later zones too. So open.back() is the furthest level reached.
  for (size_t zone = 1, closed = 0; zone < AllZones().size(); ++zone) {
    for (int index = 0; index < std::ssize(AllZones()[zone]->levels) && !closed; ++index) {
      if (AllZones()[zone]->levels[index]->IsInfoPoint()) continue;
      open.emplace_back(zone, index);
      closed = !PlayerData::instance().GetLevelProgress(static_cast<int>(zone), index).missionCompleted;
    }
  }
  const auto [zone, index] = pick(3) == 0 ? open.back() : open[pick(open.size())];

  enum Place { Shop, Run, Death, Endless, Map, Win, EndlessCard, kPlaces };
  // The usual 400 steps make 8 rounds, and the last leads nowhere, so rounds 0 to 6 visit each of
  // the seven places once.
  const int place = round % kPlaces;
  if (place == Shop) return TapPastPopups(player, pick(2) ? "shopButton" : "characterButton");
  // In zone 1 no endless run is open yet, so these two places fall through to a level's run.
  if ((place == Endless || place == EndlessCard) && zone > 1) {
    const bool hasAll = Preferences::GetInt(Constants::AllUvroStars) && Preferences::GetInt(Constants::GameComplete);
    // Zone 2 offers the forest alone, zone 3 the forest or the coastline.
    EnterEndless(player, std::array{"forest", "coastline", "city", "dock"}[pick(hasAll ? 4 : zone - 1)]);
    player.Run("autoplay 100");
    if (place == EndlessCard) player.WaitFor([] { return Drive::HasPopup() || Driver::State() != "ENDLESS"; }, 60);
    return;
  }
  OpenMap(player, std::array{"", "forest", "coastline", "city"}[zone], index);
  if (place == Map) return;
  EnterLevel(player, index);
  player.Run(place == Win ? "autoplay" : fmt::format("autoplay {}", pick(300)));
  if (place == Death) player.WaitFor([] { return Drive::HasPopup() || Driver::State() != "INGAME"; }, 60);
}

using Monkey = testing::TestWithParam<Save>;

TEST_P(Monkey, CausesNoErrorAndNeverGetsStuck) {
  constexpr int kStepsPerRound = 50;
  const int rounds = FromEnvironment("PELLOWIN_MONKEY_STEPS", 400) / kStepsPerRound;
  const auto seed = static_cast<uint64_t>(FromEnvironment("PELLOWIN_SEED", 1));
  GameApp game("{}", [seed](AppOptions& options, Backends&) { options.seed = seed; });
  // Gives each save its own sequence: with seed 1, Beginner gets 103, and FirstLaunch's -1 wraps
  // round to 99.
  game.player.random.seed(seed * 100 + static_cast<uint64_t>(GetParam().entries));
  if (GetParam().entries >= 0) ArriveWithProgress(game.player, GetParam().entries, GetParam().feathers);

  std::set<std::string> visited;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE(fmt::format("seed {}, round {}", seed, round));
    for (int step = 0; step < kStepsPerRound; ++step) {
      ASSERT_NO_THROW(game.player.Monkey(1)) << Driver::Dump();
      visited.insert(Driver::State());
      if (const auto menus = UvroMenusController::_instance) {
        for (const auto& overlay : menus->SubStates()) visited.insert(overlay->Id());
      }
    }
    if (round % 9 == 4) game.Relaunch();  // in the middle of whatever it was doing
    ASSERT_NO_THROW(Drive::GoHome(game.player));
    if (round + 1 < rounds) ASSERT_NO_THROW(LeadSomewhere(game.player, round));
  }
  fmt::print("visited: {}\n", fmt::join(visited, " "));
}

INSTANTIATE_TEST_SUITE_P(From, Monkey, testing::ValuesIn(kSaves));

}  // namespace
}  // namespace Testing
