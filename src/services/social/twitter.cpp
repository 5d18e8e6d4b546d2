#include "services/social/twitter.h"

#include "clients/service.h"
#include "clients/twitter.h"
#include "engine/backends/desktop.h"
#include "engine/core/settings.h"
#include "engine/render/graphics.h"
#include "engine/ui/sprite.h"

namespace Uvro {
namespace {

namespace Twitter = Clients::Twitter;

// A page of 30 posts at its largest, each a share of a post that quotes another, with four pictures in both and every
// user in full, is 161,000 tokens and 1.2 MB: well within this and within the 8 MB of a reply.
constexpr int kTimelineTokens = 400'000;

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
  if (!posted) Log::Warning("Twitter Error:\n{}", reply.text);
  callback(posted, PledgeSocialTarget::Twitter);
}

// The timeline has the newest post first.
TweetsByLocation NewestByLocation(const Data& timeline) {
  TweetsByLocation newest;
  for (const Data& post : timeline.Items()) {
    for (const Data& hashtag : post["entities"]["hashtags"].Items()) {
      const std::string tag = Clients::TextOrEmpty(hashtag["text"]);
      if (std::ranges::count(TwitterQuery::locationTags, tag) == 0) continue;
      newest.try_emplace(tag, Tweet{Clients::TextOrEmpty(post["full_text"]), Clients::TextOrEmpty(post["id_str"])});
      break;
    }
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
  if (!reply.success) co_return Log::Warning(reply.text);
  try {
    tweets = NewestByLocation(Clients::ParseList(reply.text, "the timeline", kTimelineTokens));
  } catch (const ContentError& error) {
    co_return Log::Warning(error.what());
  }
  onQueryReady.Invoke(tweets);
}

}  // namespace Uvro
