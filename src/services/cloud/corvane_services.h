// Signs the player in to the gaming-services platform. A failed sign-in is logged and gives false; it never throws.
#pragma once

#include "engine/engine.h"

namespace BrondelEngine::Services {

class BrondelCorvaneServices {
 public:
  NAMED_MEMBER_ENUM(eSignInOption, Anonymously, Google, Facebook, Apple, Steam)

  // Does nothing when signed in already, and waits for a sign-in that is under way instead of starting another.
  static Task<bool> InitializeAndSignInAsync(eSignInOption option, std::string credential = {});
  static Task<std::string> GetUserId();  // signs in first; without a player, a new random id at every call

  static Task<bool> SignInAnonymouslyAsync();
  static Task<bool> SignInWithGoogleAsync(std::string idToken);
  static Task<bool> SignInWithFacebookAsync(std::string accessToken);
  static Task<bool> SignInWithAppleAsync(std::string idToken);
  static Task<bool> SignInWithSteamAsync(std::string sessionTicket, std::optional<std::string> identity = {});

  static Task<bool> TryWithRetriesAsync(std::function<Task<>()> attempt);
};

// The platform's cloud save is not used: these store nothing and send nothing.
class BrondelCloudSave {
 public:
  static Task<bool> Save(std::string /*key*/, std::string /*json*/) { co_return false; }
  static Task<std::optional<std::string>> Load(std::string /*key*/) { co_return std::nullopt; }
  static Task<> Delete(std::string /*key*/) { co_return; }
};

}  // namespace BrondelEngine::Services
