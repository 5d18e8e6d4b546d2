// The start-up hooks and the service objects without the rest of the game, against a stand-in that a test can watch
// and overrule. For the programs that know the whole game.
#pragma once

#include <nlohmann/json.hpp>

#include "app/start_up.h"
#include "clients/local/stand_in.h"
#include "clients/service.h"
#include "engine/net/url.h"
#include "support/loopback_server.h"

namespace Testing {

enum class Wire { InProcess, Loopback };

class ServicesApp {
 public:
  // Answers in the stand-in's place when it gives a reply.
  using Overrule = std::function<std::optional<WebReply>(const std::string& path)>;

  explicit ServicesApp(Overrule overrule = {}, Wire wire = Wire::InProcess)
      : overrule_(std::move(overrule)),
        server_(wire == Wire::Loopback ? std::make_unique<LoopbackServer>(Handler()) : nullptr),
        app([this](AppOptions& options, Backends& backends) { SetUp(options, backends); }) {}

  // Answers that path with the reply from now on; without one, the stand-in answers everything again.
  void Answer(std::string path, std::optional<WebReply> reply) {
    const std::lock_guard lock(mutex_);
    overrule_ = [=](const std::string& asked) { return asked.ends_with(path) ? reply : std::nullopt; };
  }

  std::vector<WebRequest> Requests(std::string_view pathEnd) {
    const std::lock_guard lock(mutex_);
    std::vector<WebRequest> found = requests_;
    std::erase_if(found, [pathEnd](const auto& request) { return !Url::PathOf(request.url).ends_with(pathEnd); });
    return found;
  }

  std::vector<Json> Bodies(std::string_view pathEnd) {
    std::vector<Json> bodies;
    for (const WebRequest& request : Requests(pathEnd)) bodies.push_back(Json::parse(request.body));
    return bodies;
  }

  // Also ends the stand-in, so that its file is closed.
  void Quit() {
    app.Quit();
    const std::lock_guard lock(mutex_);
    standIn_.reset();
  }

  void ForgetRequests() {
    const std::lock_guard lock(mutex_);
    requests_.clear();
  }

  [[nodiscard]] bool Wait(const std::function<bool()>& condition) {
    return server_ ? WaitInRealTime(app, condition) : app.RunUntil(condition);
  }

  Json settings = Json::object();  // for the next launch
  std::shared_ptr<NullKeyring::Items> keyring = std::make_shared<NullKeyring::Items>();

 private:
  Web::Handler Handler() {
    return [this](const WebRequest& request) {
      const std::lock_guard lock(mutex_);
      requests_.push_back(request);
      const auto overruled = overrule_ ? overrule_(Url::PathOf(request.url)) : std::nullopt;
      return overruled ? *overruled : standIn_->Answer(request);
    };
  }

  void SetUp(AppOptions& options, Backends& backends) {
    Json all = settings;
    all["standIn"] = false;
    if (server_) {
      backends.network = OpenNetwork();
      for (const char* name :
           {"playFab", "functions", "byteBrew", "singular", "signIn", "probe", "clock", "geolocation"}) {
        all[name]["address"] = server_->Address();
      }
      for (const char* name :
           {"installationsAddress", "remoteConfigAddress", "analyticsAddress", "appId", "apiKey", "apiSecret"}) {
        all["firebase"][name] = std::string_view(name).ends_with("Address") ? server_->Address() : "secret";
      }
      all["signIn"]["projectId"] = "project";
    }
    options.settings = Data(all, "the test's settings");
    backends.keyring = std::make_unique<NullKeyring>(keyring);

    options.beforeFirstScene.push_back([this] {
      const std::lock_guard lock(mutex_);
      standIn_.emplace([now = Time::UtcNow()] { return now; });
      if (!server_) Web::Route(std::string(Clients::kStandInAddress), Handler());
      Web::AssumeReachable(true);
    });
    options.afterFirstScene.push_back([] {
      Scenes::LoadNow("Services", Data::Parse(R"({"objects": [{"template": "shell/services"}]})", "the test"));
    });
    Uvro::AddStartUpHooks(options);
  }

  std::mutex mutex_;
  Overrule overrule_;
  std::vector<WebRequest> requests_;
  std::optional<Clients::Local::StandIn> standIn_;
  std::unique_ptr<LoopbackServer> server_;

 public:
  TestApp app;  // last: it starts at once, and uses the members above
};

// Fails every request, or those to one path.
inline ServicesApp::Overrule Failing(std::string pathEnd = {}) {
  return [pathEnd](const std::string& path) {
    return path.ends_with(pathEnd) ? std::optional(WebReply::Failed("no route to host")) : std::nullopt;
  };
}

}  // namespace Testing
