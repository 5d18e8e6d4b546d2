// Answers, within this process, for every service whose address is not set, in that service's own wire forms. Accounts,
// the cloud copy and leaderboards so work for this one device, and nothing leaves it. Analytics are accepted and
// dropped. What it serves is in content/stand_in.json; what it keeps is in the data folder, in stand_in.sqlite.
#pragma once

#include <functional>

#include "clients/local/title.h"
#include "engine/core/time.h"

namespace Clients::Local {

class StandIn {
 public:
  // Reads the application's content, data folder and locale. From then on it needs only that clock, so a server's
  // thread may ask it, one request at a time.
  explicit StandIn(std::function<Engine::UtcTime()> now = Engine::Time::UtcNow);

  Engine::WebReply Answer(const Engine::WebRequest& request);  // by the path alone

 private:
  Engine::WebReply AnswerOtherServices(const std::string& path, const Engine::WebRequest& request);
  Engine::WebReply AnswerFirebase(const std::string& path, const Engine::WebRequest& request);

  std::function<Engine::UtcTime()> now_;
  Engine::Data content_;
  Title title_;
  std::string country_;
  std::string refreshToken_, authToken_;
};

void StartStandIn();  // unless the setting "standIn" is false
void StopStandIn();   // what it answered for is offline until it is started again; sessions are kept

}  // namespace Clients::Local
