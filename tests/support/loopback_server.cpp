#include "support/loopback_server.h"

#include <httplib.h>

#include "engine/net/url.h"

namespace Testing {

namespace {

using namespace std::chrono_literals;

std::unique_ptr<httplib::Server> MakeSelfSignedServer() {
  const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  const std::unique_ptr<X509, decltype(&X509_free)> owner(X509_new(), X509_free);
  X509* certificate = owner.get();
  X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
  X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
  X509_set_pubkey(certificate, key.get());
  X509_NAME* name = X509_get_subject_name(certificate);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Issuer and subject are the same name, and the certificate is signed with its own key. Signing
  // comes last because the signature covers the fields set above.
  X509_set_issuer_name(certificate, name);
  X509_sign(certificate, key.get(), EVP_sha256());
  return std::make_unique<httplib::SSLServer>(certificate, key.get());
}

void Serve(const Web::Handler& handler, const httplib::Request& in, httplib::Response& out) {
  TextPairs parts;
  for (const auto& [name, part] : in.files) parts.emplace_back(name, part.content);
  const WebReply reply = handler({in.method, in.target, TextPairs(in.headers.begin(), in.headers.end()),
                                  parts.empty() ? in.body : Url::EncodeForm(parts)});
  out.status = reply.status;
  out.headers.insert(reply.headers.begin(), reply.headers.end());
  if (reply.failure.empty()) {
    out.body = reply.body;
    return;
  }
  // Announces one byte more than it sends, then gives up: a body of 5 bytes is declared as 6, so
  // the client sees the connection end too early.
  out.set_content_provider(reply.body.size() + 1, "text/plain", [reply](size_t, size_t, httplib::DataSink& sink) {
    sink.write(reply.body.data(), reply.body.size());
    return false;
  });
}

}  // namespace

LoopbackServer::LoopbackServer(Web::Handler handler, Security security)
    : server_(security == Security::None ? std::make_unique<httplib::Server>() : MakeSelfSignedServer()) {
  setenv("no_proxy", "127.0.0.1", 1);
  const auto serve = std::bind_front(Serve, std::move(handler));
  server_->Get(".*", httplib::Server::Handler(serve)).Post(".*", httplib::Server::Handler(serve));
  server_->new_task_queue = [] { return new httplib::ThreadPool(1); };
  // One request per connection, so that an idle connection cannot hold the only worker thread.
  server_->set_keep_alive_max_count(1);
  const int port = server_->bind_to_any_port("127.0.0.1");
  address_ = fmt::format("{}://127.0.0.1:{}", security == Security::None ? "http" : "https", port);
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::yield();
}

LoopbackServer::~LoopbackServer() {
  server_->stop();
  thread_.join();
}

bool WaitInRealTime(TestApp& app, const std::function<bool()>& condition) {
  // Each pass sleeps at least 1 ms, so 30 s of waiting is at most 30,000 frames, or 3 s of game
  // time.
  const double usualFrame = std::exchange(app.Clock().frameSeconds, 1e-4);
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!condition() && std::chrono::steady_clock::now() < deadline) {
    app.Step();
    std::this_thread::sleep_for(1ms);
  }
  app.Clock().frameSeconds = usualFrame;
  return condition();
}

}  // namespace Testing
