// A web server on this machine, for tests of what really goes over the wire.
#pragma once

#include <memory>
#include <thread>

#include "engine/net/web.h"
#include "support/test_app.h"

namespace httplib {
class Server;
}

namespace Testing {

class LoopbackServer {
 public:
  enum class Security { None, SelfSigned };

  // The handler runs on the server's one thread. A reply with a failure is cut off after its body.
  // A multipart body reaches it as a plain form.
  explicit LoopbackServer(Web::Handler handler, Security security = Security::None);
  ~LoopbackServer();
  const std::string& Address() const { return address_; }

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::string address_;
};

// Runs frames while other threads work. Game time moves only a little, so that no time-out of the game's interferes.
[[nodiscard]] bool WaitInRealTime(TestApp& app, const std::function<bool()>& condition);

}  // namespace Testing
