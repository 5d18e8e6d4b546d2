// Facebook. A desktop program shares through the browser, so starting the client only notes who is asking.
#pragma once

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

}  // namespace Clients::Facebook
