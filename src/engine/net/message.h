// What goes out and what comes back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// The largest reply that a request takes unless it names another: also the most that a kept copy of one may hold.
inline constexpr size_t kMaxReplyBytes = 8 << 20;

using TextPairs = std::vector<std::pair<std::string, std::string>>;

struct WebRequest {
  std::string method = "GET";
  std::string url;
  TextPairs headers;
  std::string body;
  double timeoutSeconds = 30;  // of real time, for the whole exchange
  size_t maxReplyBytes = kMaxReplyBytes;

  static WebRequest Get(std::string url);
  static WebRequest Post(std::string url, std::string contentType, std::string body, TextPairs headers = {});
  std::string Header(std::string_view name) const;  // in any case; empty when absent
};

struct WebReply {
  int status = 0;  // 0 when no whole answer came
  TextPairs headers;
  std::string body;
  std::string failure;  // why no whole answer came; it never quotes the query or a header

  static WebReply Failed(std::string why) { return {.failure = std::move(why)}; }
  bool Succeeded() const { return status >= 200 && status < 300; }
  bool IsError() const { return status == 0 || status >= 400; }  // a redirection is neither this nor a success
  std::string Error() const;                                     // the failure, or "HTTP 404"; empty on success
  std::string Header(std::string_view name) const;               // in any case; empty when absent
};

}  // namespace Engine
