/*
 * Signs a player in with one HTTP request and keeps the resulting id for the application. An
 * anonymous sign-in takes the same path, with a stored GUID as its token.
 */
#include "clients/gaming_services.h"

#include <nlohmann/json.hpp>

#include "clients/service.h"
#include "engine/core/app_local.h"
#include "engine/core/settings.h"
#include "engine/net/identity.h"

namespace Clients::GamingServices {

namespace {

struct Player {
  std::string id;
};

// Prefers the platform's own message, and falls back to the general error if the body is not a
// record with one.
std::string RefusalOf(const WebReply& reply) {
  try {
    return RequiredText(ParseRecord(reply.body, "the reply")["message"]);
  } catch (const ContentError&) {
    return reply.Error();
  }
}

}  // namespace

Task<> InitializeAsync() {
  // A project id is demanded only when the address differs from kStandInAddress.
  if (AddressOf("signIn.address") != kStandInAddress && Settings::Text("signIn.projectId").empty()) {
    throw std::runtime_error("The setting signIn.projectId is empty");
  }
  co_return;
}

Task<> SignInAnonymouslyAsync() { return SignInAsync({"anonymous", StoredGuid("SignIn.InstallId")}); }

Task<> SignInAsync(Credential credential) {
  Json body = {{"projectId", Settings::Text("signIn.projectId")},
               {"provider", credential.provider},
               {"token", credential.token}};
  if (credential.identity) body["identity"] = *credential.identity;
  const WebReply reply = co_await Web::Fetch(JsonPost(AddressOf("signIn.address") + "/v1/sign-in", body));
  // Tested before the general failure, which would otherwise hide a refusal.
  if (reply.status == 401 || reply.status == 403) throw AuthenticationError(RefusalOf(reply));
  if (!reply.Succeeded()) throw std::runtime_error(reply.Error());
  // Set only after success, so a failed attempt keeps the previous player.
  AppLocal<Player>().id = RequiredText(ParseRecord(reply.body, "the reply")["playerId"]);
}

bool IsSignedIn() { return !PlayerId().empty(); }
const std::string& PlayerId() { return AppLocal<Player>().id; }

}  // namespace Clients::GamingServices
