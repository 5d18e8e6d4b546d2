/*
 * Signs a player in to the platform, with a credential or anonymously, under a time limit for each
 * step and a fixed number of attempts. InitializeAndSignInAsync picks a provider method, which
 * wraps its credential into Attempt and lets TryWithRetriesAsync run it. A SignIn record shared
 * through AppLocal remembers whether an attempt has got through and whether a sign-in is running.
 * GetUserId and further callers wait on the second mark; a provider method called directly does
 * not set it.
 */
#include "services/cloud/corvane_services.h"

#include "clients/gaming_services.h"
#include "engine/net/identity.h"

namespace BrondelEngine::Services {

namespace {

namespace Platform = Clients::GamingServices;

constexpr std::string_view DEBUG_LOG_PREFIX = "[BrondelCorvaneServices] ";
constexpr int MAX_RETRIES = 3;
// Applies to one step, not to a whole attempt. Initializing and signing in may take 10 s each, so
// three attempts with two pauses can last about 3 * 20 + 2 * 2 = 64 s.
constexpr std::chrono::seconds TimeoutDuration{10};
constexpr std::chrono::seconds RetryDelay{2};

struct SignIn {
  bool isCorvaneServicesInitialized = false;
  bool isSiginingIn = false;
};

// A type of its own lets the retry loop tell a timeout from other runtime errors.
struct TimedOut : std::runtime_error {
  TimedOut() : std::runtime_error("timed out") {}
};

// Both halves are needed: the first says that an attempt has got through here, the second that the
// platform has a player now.
bool IsSignedIn() { return AppLocal<SignIn>().isCorvaneServicesInitialized && Platform::IsSignedIn(); }
bool NoSignInRuns() { return !AppLocal<SignIn>().isSiginingIn; }

// Polls the step once a frame, so that the clock can be checked while it is pending. A step begun
// at 100 s has until 110 s; completion is tested before the deadline, so a step found done at 110
// s still counts.
Task<> WithTimeout(Task<> step) {
  const Future<> result = Spawn(std::move(step));
  const double deadline = Time::Now() + TimeoutDuration.count();
  while (!result.IsDone()) {
    if (Time::Now() >= deadline) throw TimedOut();
    co_await NextFrame();
  }
  result.Result();
}

// Without a credential it is anonymous.
Task<> Attempt(std::optional<Platform::Credential> credential) {
  co_await WithTimeout(Platform::InitializeAsync());
  // A credential is used even when a player is signed in already, whereas the anonymous path keeps
  // that player.
  if (credential) {
    co_await WithTimeout(Platform::SignInAsync(*credential));
  } else if (!Platform::IsSignedIn()) {
    Log::Info("{} Signing in anonymously...", DEBUG_LOG_PREFIX);
    co_await WithTimeout(Platform::SignInAnonymouslyAsync());
    Log::Info("{} Anonymous sign-in succeeded.", DEBUG_LOG_PREFIX);
  }
  // Reached only when no step threw, so a failed attempt does not set it.
  AppLocal<SignIn>().isCorvaneServicesInitialized = true;
}

Task<bool> SignInWith(std::string title, std::optional<Platform::Credential> credential) {
  Log::Info("{} Starting {} sign-in (up to {} attempts)...", DEBUG_LOG_PREFIX, title, MAX_RETRIES);
  // The bound function keeps its own copy of the credential and passes a fresh copy to each
  // attempt, so a retry has the same one as the first try.
  co_return co_await BrondelCorvaneServices::TryWithRetriesAsync(std::bind_front(Attempt, credential));
}

}  // namespace

Task<bool> BrondelCorvaneServices::InitializeAndSignInAsync(eSignInOption option, std::string credential) {
  if (IsSignedIn()) co_return true;
  // A caller that waits gets the outcome of the sign-in already running, and its own option and
  // credential go unused. Asking for Google during an anonymous sign-in gives true if the
  // anonymous one succeeds.
  if (!NoSignInRuns()) {
    co_await Until(NoSignInRuns);
    co_return IsSignedIn();
  }

  Task<bool> signIn;
  switch (option) {
    case eSignInOption::Anonymously: signIn = SignInAnonymouslyAsync(); break;
    case eSignInOption::Google: signIn = SignInWithGoogleAsync(credential); break;
    case eSignInOption::Facebook: signIn = SignInWithFacebookAsync(credential); break;
    case eSignInOption::Apple: signIn = SignInWithAppleAsync(credential); break;
    case eSignInOption::Steam: signIn = SignInWithSteamAsync(credential); break;
  }
  // A value outside the enum leaves the task empty. Leaving before the mark is set matters, as
  // nothing would clear it and later callers would wait for good.
  if (!signIn) co_return false;

  // Spawned, so that the mark is cleared even when the caller's routine is stopped.
  AppLocal<SignIn>().isSiginingIn = true;
  // The task is a parameter and not a capture: parameters live in the coroutine's frame, while
  // captures would die with the temporary lambda.
  co_return co_await Spawn([](Task<bool> running) -> Task<bool> {
    const bool signedIn = co_await running;
    AppLocal<SignIn>().isSiginingIn = false;
    co_return signedIn;
  }(std::move(signIn)));
}

Task<std::string> BrondelCorvaneServices::GetUserId() {
  co_await Until(NoSignInRuns);
  if (!AppLocal<SignIn>().isCorvaneServicesInitialized) co_await InitializeAndSignInAsync(eSignInOption::Anonymously);
  // The platform is asked directly and the result of the sign-in is ignored, so a failed one still
  // ends in an id.
  co_return Platform::IsSignedIn() ? Platform::PlayerId() : NewGuid();
}

Task<bool> BrondelCorvaneServices::SignInAnonymouslyAsync() {
  return SignInWith("Corvane Services init + anonymous", std::nullopt);
}

Task<bool> BrondelCorvaneServices::SignInWithGoogleAsync(std::string idToken) {
  return SignInWith("Google", Platform::Credential{"google", std::move(idToken)});
}

Task<bool> BrondelCorvaneServices::SignInWithFacebookAsync(std::string accessToken) {
  return SignInWith("Facebook", Platform::Credential{"facebook", std::move(accessToken)});
}

Task<bool> BrondelCorvaneServices::SignInWithAppleAsync(std::string idToken) {
  return SignInWith("Apple", Platform::Credential{"apple", std::move(idToken)});
}

Task<bool> BrondelCorvaneServices::SignInWithSteamAsync(std::string sessionTicket,
                                                        std::optional<std::string> identity) {
  return SignInWith("Steam", Platform::Credential{"steam", std::move(sessionTicket), std::move(identity)});
}

// Logs each exception derived from std::exception and tries again, so callers get false instead of
// a throw. The specific handlers must stay above the general one, which would otherwise catch a
// timeout first.
Task<bool> BrondelCorvaneServices::TryWithRetriesAsync(std::function<Task<>()> attempt) {
  for (int number = 1;; ++number) {
    try {
      co_await attempt();
      Log::Info("{} Success on attempt {}.", DEBUG_LOG_PREFIX, number);
      co_return true;
    } catch (const TimedOut&) {
      Log::Warning("{} [Attempt {}] Timed out after {}s.", DEBUG_LOG_PREFIX, number, TimeoutDuration.count());
    } catch (const Platform::AuthenticationError& error) {
      Log::Warning("{} [Attempt {}] Auth failed: {}", DEBUG_LOG_PREFIX, number, Log::Quote(error.what()));
    } catch (const std::exception& error) {
      Log::Warning("{} [Attempt {}] Error: {}", DEBUG_LOG_PREFIX, number, Log::Quote(error.what()));
    }
    // Stops before the pause, so there are waits after attempts 1 and 2 but none after 3. The
    // pause stands outside the handlers because C++ forbids co_await inside a catch block.
    if (number == MAX_RETRIES) break;
    Log::Info("{} Waiting {}s before retry...", DEBUG_LOG_PREFIX, RetryDelay.count());
    co_await Seconds(RetryDelay.count());
  }
  Log::Error("{} All {} attempts failed. Giving up.", DEBUG_LOG_PREFIX, MAX_RETRIES);
  co_return false;
}

}  // namespace BrondelEngine::Services
