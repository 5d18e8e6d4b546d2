// Facebook. A desktop program shares through the browser, so starting the client only notes who is asking.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/app_local.h"

namespace Clients::Facebook {

struct Session {
  bool initialized = false;
  std::string appId;        // may be empty
  std::string clientToken;  // a secret: never log it
};

inline const Session& Current() { return Engine::AppLocal<Session>(); }

inline void Init(std::string appId, std::string clientToken) {
  Engine::AppLocal<Session>() = {true, std::move(appId), std::move(clientToken)};
}

struct ShareResult {
  bool Cancelled = false;
  std::string Error;
  std::string PostId;
  std::string RawResult;
  std::map<std::string, std::string> ResultDictionary;
};

// Opens the share dialog for that link, and answers on the next frame. All that a desktop program learns is whether
// the browser opened, so the result never has a "posted" entry.
void ShareLink(const std::string& link, std::function<void(const ShareResult&)> done);

}  // namespace Clients::Facebook
