// What carries web requests out of the process. Game code uses engine/net/web.h.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/net/message.h"

namespace Engine {

class Network {
 public:
  using Ticket = uint64_t;
  using Finished = std::pair<Ticket, WebReply>;
  static constexpr const char* kReplyTooLarge = "The reply is too large";

  virtual ~Network() = default;
  virtual void Start(Ticket ticket, WebRequest request) = 0;
  virtual std::vector<Finished> TakeFinished() = 0;
  virtual bool IsReachable() const = 0;
};

// Sends nothing: it remembers each request and fails it.
class NullNetwork : public Network {
 public:
  std::vector<WebRequest> sent;
  bool reachable = false;
  bool silent = false;  // the answers wait for as long as this is set

  void Start(Ticket ticket, WebRequest request) override {
    sent.push_back(std::move(request));
    finished_.emplace_back(ticket, WebReply::Failed("There is no network"));
  }
  std::vector<Finished> TakeFinished() override {
    return silent ? std::vector<Finished>() : std::exchange(finished_, {});
  }
  bool IsReachable() const override { return reachable; }

 private:
  std::vector<Finished> finished_;
};

std::unique_ptr<Network> OpenNetwork();  // costs nothing until its first request

}  // namespace Engine
