#include "services/social/twitter.h"

#include "clients/service.h"
#include "clients/twitter.h"
#include "engine/backends/desktop.h"
#include "engine/core/settings.h"
#include "engine/core/utf8.h"
#include "engine/render/graphics.h"
#include "engine/ui/sprite.h"

namespace Uvro {
namespace {

namespace Twitter = Clients::Twitter;

// A page of 30 posts at its largest, each a share of a post that quotes another, with four pictures in both and every
// user in full, is 161,000 tokens and 1.2 MB: well within this and within the 8 MB of a reply.
constexpr int kTimelineTokens = 400'000;
// A post holds 280 characters, and its links written out stay well within this; its id is a 64-bit number.
constexpr size_t kMaxPostLength = 1000;
constexpr size_t kMaxPostIdLength = 20;

void HandOverKeys() {
  Twitter::SetConsumer({Settings::Secret("twitter.consumerKey"), Settings::Secret("twitter.consumerSecret")});
}

Routine OpenAuthorisationPage(std::function<void(bool)> callback) {
  const std::string page = co_await Twitter::RequestToken();
  const bool opened = !page.empty() && App::TheDesktop().OpenUrl(page);
  if (!opened) Log::Warning("error in authentication");
  callback(opened);
}

Routine RedeemPin(std::string pin, std::function<void(bool)> callback) { callback(co_await Twitter::AccessToken(pin)); }

std::optional<int64_t> MediaIdIn(const std::string& reply) {
  try {
    return Clients::ParseRecord(reply, "the upload's reply")["media_id"].Int64();
  } catch (const ContentError&) {
    return std::nullopt;
  }
}

Routine UploadAndPost(std::string message, std::string png, TwitterPost::Completion callback) {
  Twitter::Reply reply = co_await Twitter::Post("media/upload", {{"media_data", Clients::ToBase64(png)}});
  const auto mediaId = reply.success ? MediaIdIn(reply.text) : std::nullopt;
  if (mediaId) {
    reply = co_await Twitter::Post("statuses/update", {{"media_ids", std::to_string(*mediaId)}, {"status", message}});
  }
  const bool posted = mediaId && reply.success;
  if (!posted) Log::Warning("Twitter Error:\n{}", Log::Quote(reply.text));
  callback(posted, PledgeSocialTarget::Twitter);
}

// The timeline has the newest post first. A post longer than a post can be is cut to kMaxPostLength characters, and
// one whose id is no such number is left out; one warning says how many.
TweetsByLocation NewestByLocation(const Data& timeline) {
  TweetsByLocation newest;
  int cut = 0, refused = 0;
  for (const Data& post : timeline.Items()) {
    for (const Data& hashtag : post["entities"]["hashtags"].Items()) {
      const std::string tag = Clients::TextOrEmpty(hashtag["text"]);
      if (std::ranges::count(TwitterQuery::locationTags, tag) == 0) continue;
      Tweet tweet{Clients::TextOrEmpty(post["full_text"]), Clients::TextOrEmpty(post["id_str"])};
      if (tweet.id_str.size() > kMaxPostIdLength) {
        ++refused;
        break;
      }
      if (tweet.full_text.size() > kMaxPostLength) {
        const std::string_view kept = Utf8::Prefix(tweet.full_text, kMaxPostLength);
        cut += kept.size() < tweet.full_text.size();
        tweet.full_text.resize(kept.size());
      }
      newest.try_emplace(tag, std::move(tweet));
      break;
    }
  }
  if (cut || refused) {
    Log::Warning(
        "The timeline held {} posts longer than {} characters, cut to that length, and {} without a post's id, "
        "left out",
        cut, kMaxPostLength, refused);
  }
  return newest;
}

}  // namespace

std::string EncodeAsPng(const Sprite& picture) { return Graphics::EncodePng(picture.Rasterise(picture.Size())); }

void TwitterPost::StartAuthentication(std::function<void(bool)> callback) {
  HandOverKeys();
  _routineRunner->StartRoutine(OpenAuthorisationPage(std::move(callback)));
}

void TwitterPost::GenerateAccessToken(std::string pin, std::function<void(bool)> callback) {
  _routineRunner->StartRoutine(RedeemPin(std::move(pin), std::move(callback)));
}

void TwitterPost::Post(std::string message, const Sprite& picture, Completion callback) {
  _routineRunner->StartRoutine(UploadAndPost(std::move(message), EncodeAsPng(picture), std::move(callback)));
}

void TwitterQuery::OnCreated() { userId = Settings::Text("twitter.userId"); }

void TwitterQuery::StartQuery() {
  tweets.clear();
  HandOverKeys();
  StartRoutine(Query());
}

Routine TwitterQuery::Query() {
  if (!co_await Twitter::BearerToken()) co_return Log::Warning("error in authentication");
  Log::Info("authenticated");

  const Twitter::Reply reply = co_await Twitter::Get(
      "statuses/user_timeline", {{"count", "30"}, {"user_id", userId}, {"tweet_mode", "extended"}});
  if (!reply.success) co_return Log::Warning(Log::Quote(reply.text));
  try {
    tweets = NewestByLocation(Clients::ParseList(reply.text, "the timeline", kTimelineTokens));
  } catch (const ContentError& error) {
    co_return Log::Warning(Log::Quote(error.what()));
  }
  onQueryReady.Invoke(tweets);
}

}  // namespace Uvro
