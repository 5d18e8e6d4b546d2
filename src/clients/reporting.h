// Small clients of the services that the game only reports to.
#pragma once

#include <string>
#include <variant>

#include "engine/core/data.h"
#include "engine/net/web.h"

namespace Clients {

std::string ApplicationId();  // such as "org.example.pellowin"

// The maker's hosted functions.
namespace Functions {
Engine::Future<Engine::WebReply> Call(const std::string& baseAddress, const std::string& apiKey, std::string_view name,
                                      const Engine::Json& body);
}

// The vendor publishes no HTTP form, so this posts a form of our own to the configured address and does not reach the
// vendor: POST /v1/events {gameId, sessionId, name, value}, with the key in X-Sdk-Key.
namespace ByteBrew {
void Initialize();  // reports "session_start"
void NewCustomEvent(const std::string& name, const std::variant<std::monostate, std::string, float>& value = {});
}  // namespace ByteBrew

// Install attribution, in the server-to-server form. The vendor opens that only under a contract.
namespace Singular {
void Initialize();  // reports the launch
}

}  // namespace Clients
