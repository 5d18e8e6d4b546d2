/*
 * Talks to Twitter with two kinds of authorisation, whose credentials are held per application.
 * For posting, SetConsumer comes first, RequestToken then gives the page where the player gets a
 * PIN, and AccessToken trades that PIN for the player's token, with which Post signs its requests
 * by OAuth 1.0a. For reading, BearerToken trades the consumer's credentials alone for a token that
 * Get sends unsigned. A step whose predecessor has not succeeded reports failure without sending
 * anything.
 */
#include "clients/twitter.h"

#include <fmt/ranges.h>
#include <openssl/hmac.h>

#include <algorithm>

#include "clients/service.h"
#include "engine/core/app_local.h"
#include "engine/core/time.h"
#include "engine/net/identity.h"
#include "engine/net/url.h"

namespace Clients::Twitter {
namespace {

constexpr size_t kNonceBytes = 16;

struct Tokens {
  Credentials consumer, request, access;
  std::string bearer;
};

Tokens& Held() { return AppLocal<Tokens>(); }
bool IsComplete(const Credentials& credentials) { return !credentials.key.empty() && !credentials.secret.empty(); }

std::string Api() { return AddressOf("twitter.address"); }

// For example, the path "statuses/update" becomes "/1.1/statuses/update.json" after the base.
std::string AddressOfCall(const std::string& base, const std::string& path) { return base + "/1.1/" + path + ".json"; }

// `oauth` holds the step's own oauth_ fields, if it has any.
WebRequest SignedPost(const std::string& address, const Credentials& token, TextPairs oauth, const TextPairs& form) {
  const auto now = std::chrono::floor<std::chrono::seconds>(Time::UtcNow().time_since_epoch());
  // The nonce and the time make each signature different, even for the same form sent twice.
  oauth.insert(oauth.end(), {{"oauth_consumer_key", Held().consumer.key},
                             {"oauth_nonce", ToHex(RandomBytes(kNonceBytes))},
                             {"oauth_signature_method", "HMAC-SHA1"},
                             {"oauth_timestamp", std::to_string(now.count())},
                             {"oauth_version", "1.0"}});
  // The first step has no token yet, so the field is left out entirely; the signature then uses an
  // empty token secret.
  if (!token.key.empty()) oauth.emplace_back("oauth_token", token.key);

  // The signature covers the oauth fields and the form together, but the header carries only the
  // former, as the form travels in the body. The copy is made before oauth_signature is added,
  // because a signature cannot cover itself.
  TextPairs signedFields = oauth;
  signedFields.insert(signedFields.end(), form.begin(), form.end());
  oauth.emplace_back("oauth_signature",
                     Signature("POST", address, std::move(signedFields), Held().consumer.secret, token.secret));

  std::vector<std::string> header;
  for (const auto& [name, value] : oauth) header.push_back(fmt::format("{}=\"{}\"", name, Url::Encode(value)));
  return WebRequest::Post(address, Url::kFormType, Url::EncodeForm(form),
                          {{"Authorization", fmt::format("OAuth {}", fmt::join(header, ", "))}});
}

// The parts of an upload are not signed.
WebRequest SignedUpload(const std::string& address, const Credentials& token, const TextPairs& parts) {
  // The 16 random bytes give 32 hex digits, which the parts' contents are most unlikely to
  // contain; a boundary found inside a value would cut that part short.
  const std::string boundary = ToHex(RandomBytes(kNonceBytes));
  std::string body;
  for (const auto& [name, value] : parts) {
    body += fmt::format("--{}\r\nContent-Disposition: form-data; name=\"{}\"\r\n\r\n{}\r\n", boundary, name, value);
  }
  // Only the Authorization header of this second request is used. Its form is empty because a
  // multipart body stays out of an OAuth signature; passing the parts there would make the
  // signature wrong.
  return WebRequest::Post(address, "multipart/form-data; boundary=" + boundary, body + "--" + boundary + "--\r\n",
                          {{"Authorization", SignedPost(address, token, {}, {}).Header("Authorization")}});
}

Credentials TokenIn(const WebReply& reply) {
  Credentials token;
  for (const auto& [name, value] : Url::DecodeForm(reply.body)) {
    if (name == "oauth_token") token.key = value;
    if (name == "oauth_token_secret") token.secret = value;
  }
  // A failed status or a missing half gives empty credentials, so callers need only test
  // IsComplete.
  return reply.Succeeded() && IsComplete(token) ? token : Credentials();
}

Task<Reply> Call(WebRequest request) {
  const WebReply reply = co_await Web::Fetch(std::move(request));
  // A failure's body is passed on as its text, since it can hold the service's explanation; the
  // general error stands in only for an empty body.
  co_return Reply{reply.Succeeded(), reply.body.empty() ? reply.Error() : reply.body};
}

}  // namespace

std::string Signature(const std::string& method, const std::string& address, TextPairs fields,
                      const std::string& consumerSecret, const std::string& tokenSecret) {
  // OAuth orders fields by encoded name, then by encoded value for repeated names. Names are
  // compared on their own because in joined pairs "a1=" would come before "a=", the digit being
  // lower than the equals sign. The address must carry no query, as its fields would belong in
  // this list.
  std::ranges::sort(fields, [](const auto& a, const auto& b) {
    if (a.first != b.first) return Url::Encode(a.first) < Url::Encode(b.first);
    return Url::Encode(a.second) < Url::Encode(b.second);
  });
  // The joined fields are encoded once more as a whole, turning their "&" and "=" into "%26" and
  // "%3D", so the only bare "&" left are the two separators.
  const std::string base = fmt::format("{}&{}&{}", method, Url::Encode(address), Url::Encode(Url::EncodeForm(fields)));
  // The "&" stays even when the token secret is empty.
  const std::string key = Url::Encode(consumerSecret) + "&" + Url::Encode(tokenSecret);

  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(base.data()),
       base.size(), digest, &length);
  // SHA-1 gives 20 bytes, so the signature has 28 characters.
  return ToBase64({reinterpret_cast<const char*>(digest), length});
}

void SetConsumer(Credentials consumer) { Held().consumer = std::move(consumer); }

Task<std::string> RequestToken() {
  // Cleared first, so that a failed attempt leaves no older token for AccessToken to use.
  Held().request = {};
  if (!IsComplete(Held().consumer)) co_return "";
  // The callback "oob" asks for a PIN shown to the player instead of a redirect to an address.
  const WebReply reply =
      co_await Web::Fetch(SignedPost(Api() + "/oauth/request_token", {}, {{"oauth_callback", "oob"}}, {}));
  Held().request = TokenIn(reply);
  if (!IsComplete(Held().request)) co_return "";
  co_return Url::WithQuery(Api() + "/oauth/authorize", {{"oauth_token", Held().request.key}});
}

Task<bool> AccessToken(std::string pin) {
  // From here until the exchange succeeds, Post refuses to send; a failed exchange therefore also
  // ends an earlier authorisation.
  Held().access = {};
  if (!IsComplete(Held().request)) co_return false;
  const WebReply reply =
      co_await Web::Fetch(SignedPost(Api() + "/oauth/access_token", Held().request, {{"oauth_verifier", pin}}, {}));
  Held().access = TokenIn(reply);
  co_return IsComplete(Held().access);
}

Task<bool> BearerToken() {
  const Credentials consumer = Held().consumer;
  if (!IsComplete(consumer)) co_return false;
  // Both halves are encoded before joining, so a colon inside one becomes "%3A" and cannot be
  // taken for the separator.
  const std::string basic = ToBase64(Url::Encode(consumer.key) + ":" + Url::Encode(consumer.secret));
  const Reply reply = co_await Call(WebRequest::Post(
      Api() + "/oauth2/token", Url::kFormType, "grant_type=client_credentials", {{"Authorization", "Basic " + basic}}));
  if (!reply.success) co_return false;
  try {
    // An unreadable reply and a missing or empty token all throw ContentError, which becomes a
    // plain false. The bearer is assigned only after these checks, so a failure leaves the one
    // already held.
    Held().bearer = RequiredText(ParseRecord(reply.text, "the token")["access_token"]);
  } catch (const ContentError&) {
    co_return false;
  }
  co_return true;
}

Task<Reply> Post(std::string path, TextPairs parameters) {
  if (!IsComplete(Held().access)) co_return Reply{false, "The player has not authorised the game."};
  // Paths under "media/" go to the upload address as multipart parts; others are sent as a signed
  // form.
  const bool upload = path.starts_with("media/");
  const std::string address = AddressOfCall(upload ? AddressOf("twitter.uploadAddress") : Api(), path);
  co_return co_await Call(upload ? SignedUpload(address, Held().access, parameters)
                                 : SignedPost(address, Held().access, {}, parameters));
}

Task<Reply> Get(std::string path, TextPairs parameters) {
  if (Held().bearer.empty()) co_return Reply{false, "There is no bearer token."};
  // The parameters can go into the query here because no signature has to cover them.
  WebRequest request = WebRequest::Get(Url::WithQuery(AddressOfCall(Api(), path), parameters));
  request.headers.emplace_back("Authorization", "Bearer " + Held().bearer);
  co_return co_await Call(std::move(request));
}

}  // namespace Clients::Twitter
