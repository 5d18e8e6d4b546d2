// The stand-in's PlayFab title: accounts, their data and their best statistics, in the service's own wire forms.
#pragma once

#include <map>
#include <optional>

#include "clients/local/database.h"
#include "engine/core/data.h"
#include "engine/net/message.h"

namespace Clients::Local {

class Title {
 public:
  using TitleData = std::map<std::string, std::string>;

  // The file is opened by the first call.
  Title(std::filesystem::path file, TitleData titleData) : file_(std::move(file)), titleData_(std::move(titleData)) {}

  // A call that fails changes nothing.
  Engine::WebReply Answer(const std::string& path, const Engine::WebRequest& request);

 private:
  using Json = Engine::Json;
  struct Call {
    Engine::Data body;
    std::string player;  // whose ticket came with it
  };

  Json Dispatch(const std::string& path, const Engine::WebRequest& request);
  std::string Authenticate(const std::string& path, const Engine::WebRequest& request);
  Json BeginSession(const std::string& player, bool newlyCreated);
  Json LeaderboardPage(const std::string& statistic, int start, int count);

  Json LoginWithDevice(const Call& call);
  Json LoginWithEmail(const Call& call);
  Json GetAccountInfo(const Call& call);
  Json UpdateDisplayName(const Call& call);
  Json AddUsernamePassword(const Call& call);
  Json UnlinkDevice(const Call& call);
  Json ExecuteFunction(const Call& call);
  Json GetTitleData(const Call& call);
  Json GetUserData(const Call& call);
  Json UpdateUserData(const Call& call);
  Json UpdateStatistics(const Call& call);
  Json GetStatistics(const Call& call);
  Json GetLeaderboard(const Call& call);
  Json GetLeaderboardAroundPlayer(const Call& call);

  std::filesystem::path file_;
  TitleData titleData_;
  std::optional<Database> db_;
  std::map<std::string, std::string> tickets_, entityTokens_;  // to the player; they last for the launch
};

}  // namespace Clients::Local
