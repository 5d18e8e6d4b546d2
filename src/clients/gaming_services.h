// Player sign-in to a gaming-services platform. No public HTTP form is known, so this speaks one of our own to the
// configured address and does not reach a vendor:
//   POST /v1/sign-in {projectId, provider, token, identity?}  ->  {playerId}, or 401 with {message}
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/task.h"

namespace Clients::GamingServices {

struct AuthenticationError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Credential {
  std::string provider;  // "google", "facebook", "apple" or "steam"
  std::string token;
  std::optional<std::string> identity;
};

// Each fails with an AuthenticationError when the platform refuses, and with another error for anything else.
Engine::Task<> InitializeAsync();
Engine::Task<> SignInAnonymouslyAsync();  // as the same player at every launch
Engine::Task<> SignInAsync(Credential credential);

bool IsSignedIn();
const std::string& PlayerId();

}  // namespace Clients::GamingServices
