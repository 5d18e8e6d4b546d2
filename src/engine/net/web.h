// Web requests. None blocks a frame: each is answered once, on the main thread, at the start of a later frame.
// Only http and https leave the process, with certificates verified. Those outstanding at quit are never answered.
#pragma once

#include <functional>

#include "engine/core/task.h"
#include "engine/net/message.h"

namespace Engine::Web {

using Callback = std::function<void(const WebReply&)>;

// The callback is skipped once its owner is gone; a null owner always hears. The request goes out either way.
void Send(WebRequest request, const Tracked* owner = nullptr, Callback done = {});
Future<WebReply> Fetch(WebRequest request);  // const WebReply reply = co_await Web::Fetch(WebRequest::Get(url));

// Addresses that begin with the prefix are answered in this process. The longest prefix wins, and an empty handler
// ends the route.
using Handler = std::function<WebReply(const WebRequest&)>;
void Route(std::string prefix, Handler handler);

bool IsReachable();                  // there is a network, which says nothing of what can be reached through it
void AssumeReachable(bool assumed);  // for when the services are routed and so need no network

void DeliverReplies();  // for Application

}  // namespace Engine::Web
