// Posting for the player, and reading the Trust's news. The keys are the settings "twitter.consumerKey" and
// "twitter.consumerSecret".
#pragma once

#include <map>

#include "shell/state_parameters.h"

namespace Uvro {

std::string EncodeAsPng(const Sprite& picture);  // at its own size

// Its requests are routines of the host: once those are stopped, no callback comes.
class TwitterPost {
 public:
  using Completion = std::function<void(bool success, PledgeSocialTarget)>;

  explicit TwitterPost(Component& routineRunner) : _routineRunner(routineRunner) {}

  // Opens the page that shows the PIN, and tells whether it did: without keys, a connection or the network's token
  // there is no page, and no PIN can work. A failure is also logged.
  void StartAuthentication(std::function<void(bool opened)> callback);
  void GenerateAccessToken(std::string pin, std::function<void(bool)> callback);
  void Post(std::string message, const Sprite& picture, Completion callback);

 private:
  Ref<Component> _routineRunner;
};

struct Tweet {
  std::string full_text;
  std::string id_str;
};

using TweetsByLocation = std::map<std::string, Tweet>;

// Finds the Trust's newest post for each place on the globe.
class TwitterQuery : public Component {
 public:
  static constexpr std::array<std::string_view, 27> locationTags{
      "NPO", "SPO", "CAN", "NA",  "CA",  "SA", "GL", "NAO", "SAO", "ARC", "UK",   "EU", "NEU", "EEU",
      "NAF", "WAF", "EAF", "SAF", "ANT", "ME", "RU", "SAS", "IO",  "EAS", "SWAS", "JP", "AUS"};

  std::string userId;  // the setting "twitter.userId"
  TweetsByLocation tweets;
  Event<const TweetsByLocation&> onQueryReady;  // never within StartQuery, and not after a failure

  void StartQuery();
  void OnCreated() override;

 private:
  Routine Query();
};

// The post behind a news pin.
class TweetText : public Component {
 public:
  std::string tweet;
  std::string id_str;
};

}  // namespace Uvro
