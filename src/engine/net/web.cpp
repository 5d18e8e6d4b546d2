/*
 * Gives each request a ticket and answers it either in this process, by a route or a refusal, or
 * through the network backend. Both kinds of reply wait until DeliverReplies matches them by
 * ticket to the callbacks that Send stored, so a callback does not run inside Send. Tickets,
 * callbacks, waiting replies and routes are shared through one Exchanges per application.
 */
#include "engine/net/web.h"

#include <strings.h>

#include <algorithm>
#include <map>

#include "engine/app/application.h"
#include "engine/core/app_local.h"
#include "engine/core/log.h"

namespace Engine {

namespace {

// Names match in any case, and the first match wins. Sizes are compared first because strncasecmp
// looks at no more than name.size() bytes, and would take "Content-Type" for "Content". A missing
// header and an empty one both give an empty text.
std::string FindHeader(const TextPairs& headers, std::string_view name) {
  const auto found = std::ranges::find_if(headers, [name](const auto& header) {
    return header.first.size() == name.size() && strncasecmp(header.first.data(), name.data(), name.size()) == 0;
  });
  return found == headers.end() ? std::string() : found->second;
}

struct Exchanges {
  Network::Ticket lastTicket = 0;
  std::map<Network::Ticket, Web::Callback> callbacks;
  std::vector<Network::Finished> answeredHere;
  std::map<std::string, Web::Handler, std::greater<>> routes;  // of two prefixes of one address, the longer is first
  bool assumeReachable = false;
};

Network& TheNetwork() { return *Application::Current().GetBackends().network; }

// Of the address and headers together, more than any server takes. A token from outside can make them longer, and
// the transfer would then fail for want of memory, which says nothing of what happened.
constexpr size_t kMaxHeadBytes = 32 << 10;

bool HasLongHead(const WebRequest& request) {
  size_t bytes = request.url.size();
  // Separators are not counted, and a sum of exactly kMaxHeadBytes still passes.
  for (const auto& [name, value] : request.headers) bytes += name.size() + value.size();
  return bytes > kMaxHeadBytes;
}

// A token that came from outside must not be able to add headers of its own.
bool HasBrokenHeader(const WebRequest& request) {
  return std::ranges::any_of(request.headers, [](const auto& header) {
    return (header.first + header.second).find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos;
  });
}

// Gives nothing when the request is one for the network. The checks of the headers come before the
// routes, so a routed request is held to the same rules as one that leaves the process.
std::optional<WebReply> AnswerHere(const WebRequest& request) {
  if (HasBrokenHeader(request)) return WebReply::Failed("A header holds a line break");
  if (HasLongHead(request)) {
    return WebReply::Failed(
        fmt::format("The address and headers are longer than the {} bytes that are sent", kMaxHeadBytes));
  }
  for (const auto& [prefix, handler] : AppLocal<Exchanges>().routes) {
    if (!request.url.starts_with(prefix)) continue;
    // Stands as the reply unless the handler runs through to its return.
    WebReply reply = WebReply::Failed("The request could not be answered");
    Guarded(prefix, [&] { reply = handler(request); });
    // A routed reply keeps to the request's size limit too, and fails with the network's own text.
    return reply.body.size() > request.maxReplyBytes ? WebReply::Failed(Network::kReplyTooLarge) : reply;
  }
  if (request.url.starts_with("https://") || request.url.starts_with("http://")) return std::nullopt;
  return WebReply::Failed("Only http and https addresses can be reached");
}

}  // namespace

WebRequest WebRequest::Get(std::string url) { return {.url = std::move(url)}; }

WebRequest WebRequest::Post(std::string url, std::string contentType, std::string body, TextPairs headers) {
  // Placed first, so that Header() finds this type even if the given headers hold another.
  headers.emplace(headers.begin(), "Content-Type", std::move(contentType));
  return {.method = "POST", .url = std::move(url), .headers = std::move(headers), .body = std::move(body)};
}

std::string WebRequest::Header(std::string_view name) const { return FindHeader(headers, name); }
std::string WebReply::Header(std::string_view name) const { return FindHeader(headers, name); }

std::string WebReply::Error() const {
  if (Succeeded()) return {};
  return failure.empty() ? fmt::format("HTTP {}", status) : failure;
}

void Web::Send(WebRequest request, const Tracked* owner, Callback done) {
  auto& exchanges = AppLocal<Exchanges>();
  const Network::Ticket ticket = ++exchanges.lastTicket;
  // Stored before the request is started or answered, so that the reply finds it. Without a
  // callback nothing is stored, and DeliverReplies drops the reply.
  if (done) exchanges.callbacks[ticket] = owner ? WhileAlive(owner, std::move(done)) : std::move(done);
  // A handler runs at once, so what is sent in the last frame before quitting still takes effect.
  if (auto reply = AnswerHere(request)) {
    exchanges.answeredHere.emplace_back(ticket, std::move(*reply));
  } else {
    TheNetwork().Start(ticket, std::move(request));
  }
}

Future<WebReply> Web::Fetch(WebRequest request) {
  Future<WebReply> future;
  Send(std::move(request), nullptr, [future](const WebReply& reply) { future.Complete(reply); });
  return future;
}

void Web::Route(std::string prefix, Handler handler) {
  auto& routes = AppLocal<Exchanges>().routes;
  // emplace leaves an existing key as it is, so the old handler must go before a new one can take
  // its place.
  routes.erase(prefix);
  if (handler) routes.emplace(std::move(prefix), std::move(handler));
}

bool Web::IsReachable() { return AppLocal<Exchanges>().assumeReachable || TheNetwork().IsReachable(); }
void Web::AssumeReachable(bool assumed) { AppLocal<Exchanges>().assumeReachable = assumed; }

void Web::DeliverReplies() {
  auto& exchanges = AppLocal<Exchanges>();
  // Taken out whole, because a callback may send a request that is answered here. That reply lands
  // in the emptied list and waits for the next call, instead of growing the list being walked.
  auto finished = std::exchange(exchanges.answeredHere, {});
  std::ranges::move(TheNetwork().TakeFinished(), std::back_inserter(finished));
  for (const auto& [ticket, reply] : finished) {
    // Extracting removes the callback before it runs, so it is called once at most and may itself
    // send requests.
    if (const auto waiting = exchanges.callbacks.extract(ticket)) {
      Guarded("a web request's callback", [&] { waiting.mapped()(reply); });
    }
  }
}

}  // namespace Engine
