// Our client of Twitter's REST API. Its tokens last as long as the application and are neither stored nor logged.
// Without keys every step fails, and nothing is sent.
#pragma once

#include <string>

#include "engine/core/task.h"
#include "engine/net/message.h"

namespace Clients::Twitter {

struct Credentials {
  std::string key, secret;
};

void SetConsumer(Credentials consumer);

// A player's consent, by PIN.
Engine::Task<std::string> RequestToken();         // gives the page that shows the PIN; empty on failure
Engine::Task<bool> AccessToken(std::string pin);  // whether the game may now act for the player

Engine::Task<bool> BearerToken();  // lets the game read in its own name

struct Reply {
  bool success = false;
  std::string text;  // the body, or why there is none
};

// A path is such as "statuses/update".
Engine::Task<Reply> Post(std::string path, Engine::TextPairs parameters);  // for the player
Engine::Task<Reply> Get(std::string path, Engine::TextPairs parameters);   // with the bearer token

// OAuth 1.0a with HMAC-SHA1. The address has no query; the fields are the oauth_ ones and those of the query and form.
std::string Signature(const std::string& method, const std::string& address, Engine::TextPairs fields,
                      const std::string& consumerSecret, const std::string& tokenSecret);

}  // namespace Clients::Twitter
