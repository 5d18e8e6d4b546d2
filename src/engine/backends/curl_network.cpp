// libcurl's multi interface, on a thread of its own because a handshake takes longer than a frame.
#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "engine/backends/network.h"
#include "engine/core/ascii.h"

namespace Engine {

namespace {

using namespace std::chrono_literals;

constexpr auto kLastWords = 250ms;  // how long quitting waits for what was sent as the game closed
// A ceiling and not a delay: curl_multi_poll returns sooner on socket activity or on a
// curl_multi_wakeup.
constexpr int kIdlePollMilliseconds = 1000;
constexpr int kClosingPollMilliseconds = 10;
constexpr long kMaxRedirects = 5;
constexpr size_t kMaxHeaderBytes = 256 << 10;

// One request on its way.
class Transfer {
 public:
  // libcurl keeps bare pointers to this object, to the body and to the header list, so a Transfer
  // must stay at one address until its handle is off the multi handle. CurlNetwork holds it by
  // unique_ptr for that.
  Transfer(Network::Ticket ticket, WebRequest request) : ticket_(ticket), request_(std::move(request)) {
    Set(CURLOPT_URL, request_.url.c_str());
    Set(CURLOPT_PROTOCOLS_STR, "http,https");
    Set(CURLOPT_SSL_VERIFYPEER, 1L);
    Set(CURLOPT_SSL_VERIFYHOST, 2L);
    Set(CURLOPT_NOSIGNAL, 1L);
    Set(CURLOPT_QUICK_EXIT, 1L);  // never wait for a name lookup that has been given up
    Set(CURLOPT_ACCEPT_ENCODING, "");
    // libcurl takes 0 as no time limit at all, so a tiny timeout is raised to 1 ms: 0.0004 s gives
    // 0.4, is cut to 0 and becomes 1.
    Set(CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(request_.timeoutSeconds * 1000)));
    Set(CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    Set(CURLOPT_WRITEDATA, this);
    Set(CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    Set(CURLOPT_HEADERDATA, this);

    if (request_.method != "GET") {
      Set(CURLOPT_CUSTOMREQUEST, request_.method.c_str());
      // The size goes first so that a body with zero bytes in it is sent whole. The body itself is
      // not copied by libcurl; request_ keeps it alive.
      Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
      Set(CURLOPT_POSTFIELDS, request_.body.data());
    } else if (request_.headers.empty()) {
      // Only a bare GET follows a redirection: headers and bodies hold secrets that are meant for one host.
      Set(CURLOPT_FOLLOWLOCATION, 1L);
      Set(CURLOPT_MAXREDIRS, kMaxRedirects);
      Set(CURLOPT_REDIR_PROTOCOLS_STR, request_.url.starts_with("https:") ? "https" : "http,https");
    }
    for (const auto& [name, value] : request_.headers) AddHeader(name + ": " + value);
    // A header without a value removes libcurl's own. Otherwise a larger body could be held back
    // while the server is asked whether it wants it.
    AddHeader("Expect:");
    Set(CURLOPT_HTTPHEADER, headers_.get());
  }

  CURL* Handle() const { return handle_.get(); }
  bool Uploads() const { return request_.method != "GET"; }

  // Call once, since the reply is moved out. The size check comes first because a callback that
  // stops the transfer also yields a curl error, whose text would hide the reason. A 404 is a
  // normal reply here, with its status set.
  Network::Finished Finish(CURLcode result) {
    if (tooLarge_) return {ticket_, WebReply::Failed(Network::kReplyTooLarge)};
    if (result != CURLE_OK) return {ticket_, WebReply::Failed(curl_easy_strerror(result))};
    long status = 0;
    curl_easy_getinfo(Handle(), CURLINFO_RESPONSE_CODE, &status);
    reply_.status = static_cast<int>(status);
    return {ticket_, std::move(reply_)};
  }

 private:
  // curl_easy_setopt takes a variable argument, so the exact type passed matters: numbers are
  // written as 1L or cast to curl_off_t.
  template <class Value>
  void Set(CURLoption option, Value value) {
    curl_easy_setopt(Handle(), option, value);
  }

  void AddHeader(const std::string& line) { headers_.reset(curl_slist_append(headers_.release(), line.c_str())); }

  // Checks before it appends, so the body never exceeds maxReplyBytes; exactly that many is still
  // accepted. Returning anything but count makes libcurl end the transfer.
  static size_t OnBody(char* bytes, size_t, size_t count, void* transfer) {
    auto& self = *static_cast<Transfer*>(transfer);
    self.tooLarge_ = self.reply_.body.size() + count > self.request_.maxReplyBytes;
    if (self.tooLarge_) return CURL_WRITEFUNC_ERROR;
    self.reply_.body.append(bytes, count);
    return count;
  }

  static size_t OnHeader(char* bytes, size_t, size_t count, void* transfer) {
    auto& self = *static_cast<Transfer*>(transfer);
    self.headerBytes_ += count;
    self.tooLarge_ = self.headerBytes_ > kMaxHeaderBytes;
    if (self.tooLarge_) return CURL_WRITEFUNC_ERROR;
    const std::string_view line(bytes, count);
    // headerBytes_ is not reset along with the headers, so the limit covers a whole chain of
    // redirections.
    if (line.starts_with("HTTP/")) {
      self.reply_.headers.clear();  // those of a redirection
    } else if (const size_t colon = line.find(':'); colon != line.npos) {
      self.reply_.headers.emplace_back(line.substr(0, colon), Ascii::Trimmed(line.substr(colon + 1)));
    }
    return count;
  }

  Network::Ticket ticket_;
  WebRequest request_;
  WebReply reply_;
  size_t headerBytes_ = 0;
  bool tooLarge_ = false;
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers_{nullptr, curl_slist_free_all};
  // Declared last and so destroyed first, while the request and header list it points to still
  // exist.
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle_{curl_easy_init(), curl_easy_cleanup};
};

class CurlNetwork : public Network {
 public:
  // Without a Start there is no worker to stop. The wakeup spares a wait of up to a second in the
  // poll, and the join must precede the cleanup because the worker uses multi_ until it ends.
  ~CurlNetwork() override {
    if (!multi_) return;
    worker_.request_stop();
    curl_multi_wakeup(multi_);
    worker_.join();
    curl_multi_cleanup(multi_);
  }

  void Start(Ticket ticket, WebRequest request) override {
    if (!multi_) {
      [[maybe_unused]] static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
      multi_ = curl_multi_init();
      worker_ = std::jthread([this](const std::stop_token& stop) { Work(stop); });
    }
    const std::lock_guard lock(mutex_);
    waiting_.emplace_back(ticket, std::move(request));
    // If the worker is not polling just now, its next poll returns at once, so the request is not
    // left waiting.
    curl_multi_wakeup(multi_);
  }

  std::vector<Finished> TakeFinished() override {
    const std::lock_guard lock(mutex_);
    return std::exchange(finished_, {});
  }

  // Looks only at the local interfaces and sends nothing: true means that one besides loopback is
  // running with an IP address, not that a server answers.
  bool IsReachable() const override {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return false;
    bool found = false;
    for (const ifaddrs* each = interfaces; each && !found; each = each->ifa_next) {
      const bool hasAddress =
          each->ifa_addr && (each->ifa_addr->sa_family == AF_INET || each->ifa_addr->sa_family == AF_INET6);
      found = hasAddress && (each->ifa_flags & IFF_RUNNING) && !(each->ifa_flags & IFF_LOOPBACK);
    }
    freeifaddrs(interfaces);
    return found;
  }

 private:
  void Work(const std::stop_token& stop) {
    while (!stop.stop_requested()) Advance(kIdlePollMilliseconds);

    const auto deadline = std::chrono::steady_clock::now() + kLastWords;
    do {
      Advance(kClosingPollMilliseconds);
    } while (std::chrono::steady_clock::now() < deadline &&
             std::ranges::any_of(running_, [](const auto& entry) { return entry.second->Uploads(); }));
    // A handle must leave the multi handle before clear() destroys its Transfer and with it the
    // handle.
    for (const auto& [handle, transfer] : running_) curl_multi_remove_handle(multi_, handle);
    running_.clear();
  }

  // One round on the worker: wait, start what is queued, move data along, report what is done.
  void Advance(int waitMilliseconds) {
    curl_multi_poll(multi_, nullptr, 0, waitMilliseconds, nullptr);
    for (auto& [ticket, request] : TakeWaiting()) {
      auto transfer = std::make_unique<Transfer>(ticket, std::move(request));
      CURL* handle = transfer->Handle();
      if (curl_multi_add_handle(multi_, handle) == CURLM_OK) {
        running_[handle] = std::move(transfer);
      } else {
        Report(transfer->Finish(CURLE_FAILED_INIT));
      }
    }

    int left = 0;
    curl_multi_perform(multi_, &left);
    while (const CURLMsg* message = curl_multi_info_read(multi_, &left)) {
      CURL* handle = message->easy_handle;
      // The message is read before the handle is removed, because removal invalidates it. Erasing
      // comes last, as it frees the handle.
      Report(running_.at(handle)->Finish(message->data.result));
      curl_multi_remove_handle(multi_, handle);
      running_.erase(handle);
    }
  }

  std::vector<std::pair<Ticket, WebRequest>> TakeWaiting() {
    const std::lock_guard lock(mutex_);
    return std::exchange(waiting_, {});
  }

  void Report(Finished finished) {
    const std::lock_guard lock(mutex_);
    finished_.push_back(std::move(finished));
  }

  CURLM* multi_ = nullptr;
  std::map<CURL*, std::unique_ptr<Transfer>> running_;  // the worker's own
  std::mutex mutex_;
  std::vector<std::pair<Ticket, WebRequest>> waiting_;
  std::vector<Finished> finished_;
  std::jthread worker_;
};

}  // namespace

std::unique_ptr<Network> OpenNetwork() { return std::make_unique<CurlNetwork>(); }

}  // namespace Engine
