#include "clients/local/stand_in.h"
#include "clients/service.h"
#include "engine/net/web.h"
#include "engine/ui/widgets.h"
#include "run_game.h"
#include "runner/track/track_manager.h"
#include "runs/widgets/ladder_controller.h"
#include "services/cloud/playfab_manager.h"
#include "shell/common/helpers.h"

namespace Uvro {
namespace {

// An endless run against a leaderboard that tells of two rivals at a time.
class Ladder : public testing::Test {
 protected:
  // Rivals come best first and the player's own row goes last, so ownBest should be below them
  // all. Position is the size of the board before the row is added: with {200, 130, 50, 40} and
  // 30, the positions run from 0 to 4.
  void Start(std::vector<int> rivals, int ownBest) {
    game.player.Until("TITLE_SCREEN");
    ASSERT_TRUE(game.RunUntil([] { return !PlayFabManager::Instance->PlayFabID.empty(); }));
    Json board = Json::array();
    const auto add = [&board](const std::string& id, int distance) {
      board.push_back({{"PlayFabId", id}, {"StatValue", distance}, {"Position", board.size()}});
    };
    for (const int distance : rivals) add(fmt::format("rival{}", distance), distance);
    add(PlayFabManager::Instance->PlayFabID, ownBest);

    // The board is captured by value, because the handler still answers requests after this method
    // has returned.
    Web::Route(fmt::format("{}/Client/GetLeaderboard", Clients::kStandInAddress), [board](const WebRequest& request) {
      const Json asked = Json::parse(request.body);
      const std::string around = asked.value("PlayFabId", PlayFabManager::Instance->PlayFabID);
      auto last = std::ranges::find_if(board, [&](const Json& entry) { return entry["PlayFabId"] == around; });
      // A request with a StartPosition is about the top of the board, whoever else it names.
      if (asked.contains("StartPosition")) last = board.begin();
      // The answer holds the row asked about and up to two above it. On the board 200, 130, 50,
      // 40, 30, a question around 30 brings 50, 40 and 30, and one around 50 brings 200, 130 and
      // 50. The minimum keeps the range from starting before the first row.
      const auto first = asked["MaxResultsCount"] == 1 ? last : last - std::min<ptrdiff_t>(2, last - board.begin());
      WebReply reply;
      reply.status = 200;
      reply.body = Json{{"code", 200}, {"data", {{"Leaderboard", std::vector<Json>(first, last + 1)}}}}.dump();
      return reply;
    });
    game.Start("endless forest");
  }
  void RunTo(int metres) {
    ASSERT_TRUE(game.RunUntil([=] { return RunGame::Track().DistanceTraveled() >= metres; }));
    // Some steps more let the widget take in the new distance before a test reads it.
    game.Step(4);
  }
  static LadderController& Widget() { return *FindComponent<LadderController>(); }
  // The label may keep its text while the container is hidden, so the visibility decides; an empty
  // string means that no rival is shown.
  static std::string NextRival() {
    return Widget().ladderContainer->ActiveSelf() ? Widget().nextDistanceText->text : "";
  }

  RunGame game;
};

TEST_F(Ladder, CountsRivalsPassedAndFetchesMoreUntilThePlayerLeads) {
  Start({200, 130, 50, 40}, 30);
  EXPECT_EQ(NextRival(), "40m");
  EXPECT_EQ(Widget().fillImage->color, Widget().behindColor);
  RunTo(40);
  // Drawing level is not passing: at 40 the rival at 40 is still the next one.
  EXPECT_EQ(NextRival(), "40m");

  // At 51 both rivals of the first answer, 40 and 50, are behind, and 130 can come only from a
  // second request.
  RunTo(51);
  EXPECT_EQ(Widget().passedText->text, "YOU PASSED<br>2 PLAYERS!");
  EXPECT_GT(Widget().passedCanvas->alpha, 0.9f);
  EXPECT_EQ(NextRival(), "130m");
  EXPECT_EQ(Widget().fillImage->color, Widget().passedColor);

  RunTo(120);
  EXPECT_EQ(Widget().passedCanvas->alpha, 0);
  RunTo(131);
  EXPECT_EQ(Widget().passedText->text, "YOU PASSED<br>1 PLAYER!");
  RunTo(201);
  EXPECT_EQ(NextRival(), "");
  // The scale ends at 1200 here although the leader has just 200. The tolerance of 0.002 is 2.4 m,
  // room for what the hero runs after reaching 201.
  EXPECT_NEAR(Widget().bar->Value(), 201.0f / 1200, 0.002f);
}

TEST_F(Ladder, ScalesItsBarToTheLeaderAndStaysHiddenOnceTheConnectionWasLost) {
  Start({5000}, 3000);
  const SceneObject& area = Widget().barTextArea->Object();
  // Both marks fit a scale of 6000 counted from its middle: 3000/6000 - 1/2 = 0 for the own best,
  // and 5000/6000 - 1/2 = 1/3 for the leader.
  EXPECT_NEAR(area.FindChild("PersonalBest")->Get<RectTransform>()->AnchoredPosition().y, 0, 0.01f);
  EXPECT_NEAR(area.FindChild("Leader")->Get<RectTransform>()->AnchoredPosition().y, Widget().barTextArea->Size().y / 3,
              0.01f);
  EXPECT_EQ(NextRival(), "5000m");

  Clients::Local::StopStandIn();
  // The loss has to be noticed before the service comes back, or the ladder would have had no
  // reason to hide.
  ASSERT_TRUE(game.RunUntil([] { return !Helpers::InternetAvailable(); }, 120));
  Clients::Local::StartStandIn();
  ASSERT_TRUE(game.RunUntil(Helpers::InternetAvailable, 120));
  game.Step(5);
  EXPECT_EQ(NextRival(), "");
}

// Boards whose every answer brings rivals that the ladder has not seen: all behind the run, all behind but one just
// ahead of it, or the next ones up an honest board of a rival every 5 m. In the 30 s from its first request, the ladder
// asks at most once in 5 s, asks no more once an answer brings nobody ahead, and names no rival whom the run passed.
TEST(LadderAgainst, BoardsThatAlwaysSendNewRivals) {
  using Rivals = std::vector<std::pair<std::string, int>>;  // best first
  // As a limit for the banner this lets any number through, for boards where the count of passed
  // rivals is not the point.
  constexpr int kAny = std::numeric_limits<int>::max();
  struct Board {
    const char* name;
    // The request counts from 0 and goes into the made-up names, so that no answer repeats an
    // earlier one; run is the distance in metres when the question arrives.
    std::function<Rivals(int request, const std::string& around, int run)> above;
    int mostRequests;  // for rivals, in 30 s
    int mostPassed;    // at once on the banner
    bool leads;        // at the end, with nobody ahead on the board
  };
  // A million metres behind is out of reach of any run here. The 40 rivals of one answer are also
  // the most that the AllBehind banner may count, so a second batch must not be added to the
  // first.
  const auto behind = [](int request, int run) {
    Rivals rivals;
    for (int rival = 0; rival < 40; ++rival)
      rivals.emplace_back(fmt::format("ghost{}_{}", request, rival), run - 1000000 + rival);
    return rivals;
  };
  const Board boards[] = {
      {"AllBehind", [&](int request, const std::string&, int run) { return behind(request, run); }, 1, 40, true},
      {"OneJustAhead",
       [&](int request, const std::string&, int run) {
         Rivals rivals = behind(request, run);
         // Being 3 m ahead, this rival is soon passed and the ladder needs another answer. At one
         // request in 5 s, that makes 7 in 30 s: one at the start and six more.
         rivals.emplace(rivals.begin(), fmt::format("ahead{}", request), run + 3);
         return rivals;
       },
       7, kAny, false},
      {"Honest",
       [](int, const std::string& around, int) {
         // The number is read from the name: "rival100" gives 100 and brings 105 to 200, while the
         // player's own id gives 0 and brings 5 to 100. Three answers thus reach 300 m, which is
         // 30 s at 10 m/s.
         const int from = around.starts_with("rival") ? std::stoi(around.substr(5)) : 0;
         Rivals rivals;
         for (int metres = from + 100; metres > from; metres -= 5)
           rivals.emplace_back(fmt::format("rival{}", metres), metres);
         return rivals;
       },
       3, kAny, false},
  };
  for (const Board& board : boards) {
    SCOPED_TRACE(board.name);
    RunGame game;
    game.player.Until("TITLE_SCREEN");
    ASSERT_TRUE(game.RunUntil([] { return !PlayFabManager::Instance->PlayFabID.empty(); }));
    std::vector<double> asked;  // when, in unscaled seconds
    Web::Route(fmt::format("{}/Client/GetLeaderboard", Clients::kStandInAddress), [&](const WebRequest& request) {
      const Json question = Json::parse(request.body);
      const std::string own = PlayFabManager::Instance->PlayFabID;
      const std::string around = question.value("PlayFabId", own);
      // Requests can arrive before there is a track, and such a run counts as 0 m.
      const int run = TrackManager::instance() ? RunGame::Track().DistanceTraveled() : 0;
      Json rows = Json::array();
      // Questions for a single row are not requests for rivals: they get just the row asked about
      // and do not count towards the limit.
      if (question["MaxResultsCount"] > 1) {
        for (const auto& [id, metres] : board.above(static_cast<int>(asked.size()), around, run)) {
          rows.push_back({{"PlayFabId", id}, {"StatValue", metres}, {"Position", rows.size()}});
        }
        asked.push_back(Time::UnscaledNow());
      }
      rows.push_back({{"PlayFabId", around}, {"StatValue", 0}, {"Position", rows.size()}});
      return WebReply{.status = 200, .body = Json{{"code", 200}, {"data", {{"Leaderboard", rows}}}}.dump()};
    });
    game.Start("endless forest");
    const LadderController& ladder = *FindComponent<LadderController>();
    int passed = 0;
    while (asked.empty() || Time::UnscaledNow() < asked.front() + 30) {
      // The loop lasts until 30 s after the first request, so with this limit the first request
      // has to come within about 30 s. Without it, a ladder that asks nothing would keep the loop
      // going forever.
      ASSERT_LT(Time::UnscaledNow(), 60) << "no request for rivals";
      game.Step();
      if (ladder.passedText->text.starts_with("YOU PASSED<br>")) {
        // "YOU PASSED<br>" has 14 characters, and std::stoi stops at the space after the number:
        // "2 PLAYERS!" gives 2.
        passed = std::max(passed, std::stoi(ladder.passedText->text.substr(14)));
      }
      const std::string& next = ladder.nextDistanceText->text;
      // There is no number to read in "...", and std::stoi would throw on it.
      if (!ladder.ladderContainer->ActiveSelf() || next == "...") continue;
      // One metre of slack, as the label may lag a little behind the distance.
      ASSERT_GE(std::stoi(next), RunGame::Track().DistanceTraveled() - 1) << next;
    }
    EXPECT_LE(static_cast<int>(asked.size()), board.mostRequests);
    for (size_t request = 1; request < asked.size(); ++request) EXPECT_GE(asked[request] - asked[request - 1], 5);
    EXPECT_LE(passed, board.mostPassed);
    EXPECT_EQ(!ladder.ladderContainer->ActiveSelf(), board.leads);
    // A hero who stood still would pass nobody and could meet the limits above without testing
    // them.
    EXPECT_GT(RunGame::Track().DistanceTraveled(), 200);
  }
}

}  // namespace
}  // namespace Uvro
