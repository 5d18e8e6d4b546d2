#include "clients/local/stand_in.h"
#include "clients/service.h"
#include "engine/net/web.h"
#include "engine/ui/widgets.h"
#include "run_game.h"
#include "runs/widgets/ladder_controller.h"
#include "services/cloud/playfab_manager.h"
#include "shell/common/helpers.h"

namespace Uvro {
namespace {

// An endless run against a leaderboard that tells of two rivals at a time.
class Ladder : public testing::Test {
 protected:
  void Start(std::vector<int> rivals, int ownBest) {
    game.player.Until("TITLE_SCREEN");
    ASSERT_TRUE(game.RunUntil([] { return !PlayFabManager::Instance->PlayFabID.empty(); }));
    Json board = Json::array();
    const auto add = [&board](const std::string& id, int distance) {
      board.push_back({{"PlayFabId", id}, {"StatValue", distance}, {"Position", board.size()}});
    };
    for (const int distance : rivals) add(fmt::format("rival{}", distance), distance);
    add(PlayFabManager::Instance->PlayFabID, ownBest);

    Web::Route(fmt::format("{}/Client/GetLeaderboard", Clients::kStandInAddress), [board](const WebRequest& request) {
      const Json asked = Json::parse(request.body);
      const std::string around = asked.value("PlayFabId", PlayFabManager::Instance->PlayFabID);
      auto last = std::ranges::find_if(board, [&](const Json& entry) { return entry["PlayFabId"] == around; });
      if (asked.contains("StartPosition")) last = board.begin();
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
    game.Step(4);
  }
  static LadderController& Widget() { return *FindComponent<LadderController>(); }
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
  EXPECT_EQ(NextRival(), "40m");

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
  EXPECT_NEAR(Widget().bar->Value(), 201.0f / 1200, 0.002f);
}

TEST_F(Ladder, ScalesItsBarToTheLeaderAndStaysHiddenOnceTheConnectionWasLost) {
  Start({5000}, 3000);
  const SceneObject& area = Widget().barTextArea->Object();
  EXPECT_NEAR(area.FindChild("PersonalBest")->Get<RectTransform>()->AnchoredPosition().y, 0, 0.01f);
  EXPECT_NEAR(area.FindChild("Leader")->Get<RectTransform>()->AnchoredPosition().y, Widget().barTextArea->Size().y / 3,
              0.01f);
  EXPECT_EQ(NextRival(), "5000m");

  Clients::Local::StopStandIn();
  ASSERT_TRUE(game.RunUntil([] { return !Helpers::InternetAvailable(); }, 120));
  Clients::Local::StartStandIn();
  ASSERT_TRUE(game.RunUntil(Helpers::InternetAvailable, 120));
  game.Step(5);
  EXPECT_EQ(NextRival(), "");
}

}  // namespace
}  // namespace Uvro
