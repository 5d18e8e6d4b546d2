/*
 * Runs the social features end to end: request signing, the pledge popup with its Twitter,
 * Facebook and Instagram paths, the news timeline and the score picture. The pledge tests start a
 * game, open the popup and play scripted taps; the popup's callback gathers its results as text,
 * which is compared at the end. Twitter traffic goes to a loopback server that recomputes each
 * signature with the game's own signing function, so the fixed signatures in the first test are
 * what anchors that check. The news tests feed a query from a loopback server and look at the
 * tweets it delivers or at the log.
 */
#include <gmock/gmock.h>

#include <set>

#include "clients/service.h"
#include "clients/twitter.h"
#include "engine/core/utf8.h"
#include "engine/net/url.h"
#include "engine/storage/files.h"
#include "services/social/pledge_popup.h"
#include "support/log_lines.h"
#include "support/loopback_server.h"
#include "support/online_game.h"
#include "timeline_page.h"

namespace Testing {
namespace {

using namespace Uvro;
using Clients::Story;
using Clients::StoryKit;
using testing::ElementsAre;
using testing::IsEmpty;

// Shared by the signature test, the popup and the check of the posted status. The line break, the
// heart and the reserved characters must all survive form encoding for that last check to hold.
constexpr char kPost[] = "Run, Torrik! 100% + more & \"home\" ♥ #Home\nhttps://example.org/a?b=c";

// Signatures worked out elsewhere: the protocol's own example, the network's example with blanks, a plus and a
// comma, and a post with every kind of byte that the base string must escape twice.
TEST(Twitter, SignsWhatOthersSign) {
  // The fields include the oauth_ ones but not oauth_signature, which is the result and so cannot
  // be part of what is signed.
  struct Case {
    std::string method, address;
    TextPairs fields;
    std::string consumerSecret, tokenSecret, signature;
  };
  const Case cases[] = {
      {"GET",
       "http://photos.example.net/photos",
       {{"size", "original"},
        {"oauth_version", "1.0"},
        {"oauth_token", "nnpp935s01sl7vtp"},
        {"oauth_consumer_key", "dpf43f3p2l4k3l03"},
        {"oauth_signature_method", "HMAC-SHA1"},
        {"oauth_timestamp", "1191242096"},
        {"oauth_nonce", "kllo9940pd9333jh"},
        {"file", "vacation.jpg"}},
       "kd94hf93k423kf44",
       "pfkkdhi9sl3r4s00",
       "tR3+Ty81lMeYAr/Fid0kMTYa/WM="},
      {"POST",
       "https://api.twitter.com/1.1/statuses/update.json",
       {{"status", "Hello Ladies + Gentlemen, a signed OAuth request!"},
        {"include_entities", "true"},
        {"oauth_consumer_key", "xvz1evFS4wEEPTGEFPHBog"},
        {"oauth_nonce", "kYjzVBB8Y0ZFabxSWbWovY3uYSQ2pTgmZeNu2VS4cg"},
        {"oauth_signature_method", "HMAC-SHA1"},
        {"oauth_timestamp", "1318622958"},
        {"oauth_token", "379629081-TrCcUDmFiGpMDrEGElAFRpVFFO2IwXVlP3tqZFKd"},
        {"oauth_version", "1.0"}},
       "kAcSOqF21Fu85e7zjz7ZN2U4ZRhfV3WpwPAoE3Z7kBw",
       "LswwdoUaIvS8ltyTt5jkRh4J50vUPVVHtR2YPi5kE",
       "hCtSmYh+iHYCEqBWrE7C7hYmtUk="},
      {"POST",
       "http://127.0.0.1:8080/1.1/statuses/update.json",
       {{"status", kPost},
        {"media_ids", "710511363345354753"},
        {"oauth_consumer_key", "game"},
        {"oauth_nonce", "00ff"},
        {"oauth_signature_method", "HMAC-SHA1"},
        {"oauth_timestamp", "1798502400"},
        {"oauth_token", "player"},
        {"oauth_version", "1.0"}},
       "game&secret",
       "secret+2",
       "3s6Ucp4vOhGGJLaFoPV4Zo1yt/A="},
  };
  for (const Case& c : cases) {
    // TwitterServer relies on this same function, so an error in it would go unnoticed by client
    // and server together; only these fixed values would show it.
    EXPECT_EQ(Clients::Twitter::Signature(c.method, c.address, c.fields, c.consumerSecret, c.tokenSecret), c.signature)
        << c.address;
  }
}

// Refuses whatever is not signed with the secrets of its step, carries more than the oauth_ fields in its header, or
// repeats a nonce. The PIN is 4711.
class TwitterServer {
 public:
  using Form = std::map<std::string, std::string>;

  // Doubled braces are fmt's escape for single ones. Both addresses lead to the same server, the
  // upload one with the prefix /upload, which is why kUpload starts with it. The key and secret
  // must match those that Answer checks.
  std::string Settings() const {
    return fmt::format(R"({{"twitter": {{"address": "{0}", "uploadAddress": "{0}/upload", "consumerKey": "game",
                                        "consumerSecret": "game&secret"}}}})",
                       server_.Address());
  }
  const std::string& Address() const { return server_.Address(); }
  // The reply is sent only to a request that passes the checks in Answer; others still get 401. An
  // unknown path throws from at().
  void Overrule(std::string path, WebReply reply) {
    const std::lock_guard lock(mutex_);
    steps_.at(path).reply = std::move(reply);
  }
  // Gives the body fields of the last valid request to the path, without the oauth_ fields of its
  // header, or nothing if there was none. A step with an overruled reply counts too, since Answer
  // records the request before it replies.
  std::optional<Form> Accepted(const std::string& path) {
    const std::lock_guard lock(mutex_);
    return steps_.at(path).accepted;
  }

  static constexpr char kUpload[] = "/upload/1.1/media/upload.json", kUpdate[] = "/1.1/statuses/update.json";

 private:
  // The token and secret are those a request to this step must be signed with; the reply of an
  // earlier step hands them out.
  struct Step {
    std::string token, secret;
    WebReply reply;
    std::optional<Form> accepted = {};
  };

  WebReply Answer(const WebRequest& request) {
    const std::lock_guard lock(mutex_);
    // std::size of the literal counts its terminating NUL, so 6 characters go: the word and the
    // blank after it. The next two lines make form text of the rest: a="1", b="2" becomes a=1&b=2.
    std::string header = request.Header("Authorization").substr(std::size("OAuth"));
    std::erase_if(header, [](char c) { return c == '"' || c == ' '; });
    std::ranges::replace(header, ',', '&');
    const TextPairs oauthFields = Url::DecodeForm(header), formFields = Url::DecodeForm(request.body);
    Form fields(oauthFields.begin(), oauthFields.end());
    // The signature has to leave the map before the fields are signed again below.
    std::string signature = fields.extract("oauth_signature").mapped();
    std::ranges::replace(signature, ' ', '+');  // the server has decoded the header once already
    // Under OAuth 1.0 the body's fields are signed only when the body is form-encoded.
    if (request.Header("Content-Type") == Url::kFormType) fields.insert(formFields.begin(), formFields.end());

    // The whole request target is the key, so an address with a query string or an unknown path
    // throws here.
    Step& step = steps_.at(request.url);
    const bool onlyOauthInHeader =
        std::ranges::all_of(oauthFields, [](const auto& field) { return field.first.starts_with("oauth_"); });
    // The order matters. The signature is computed before operator[] can add empty entries for
    // absent fields. The nonce is stored only once signature, key and token have matched. The last
    // two comparisons demand a callback of "oob" exactly when the step has no token, and the right
    // PIN exactly when the token is "asking": with PIN 1234 that is false == true, hence 401.
    const bool valid =
        onlyOauthInHeader &&
        signature == Clients::Twitter::Signature("POST", Address() + request.url, {fields.begin(), fields.end()},
                                                 "game&secret", step.secret) &&
        fields["oauth_consumer_key"] == "game" && fields["oauth_token"] == step.token &&
        nonces_.insert(fields["oauth_nonce"]).second && (fields["oauth_callback"] == "oob") == step.token.empty() &&
        (fields["oauth_verifier"] == "4711") == (step.token == "asking");
    if (!valid) return {401, {}, R"({"errors": [{"code": 32}]})"};
    step.accepted = Form(formFields.begin(), formFields.end());
    return step.reply;
  }

  // Guards nonces_ and steps_, which are used both by the server's handler and by the test's own
  // calls.
  std::mutex mutex_;
  std::set<std::string> nonces_;
  // The steps form a chain: the first reply yields "asking" with a secret that decodes to
  // "secret+1", the second yields "player" with "secret2", and both posts need the latter pair. A
  // client that left %2B undecoded would sign the second step wrongly and get 401.
  std::map<std::string, Step> steps_{
      {"/oauth/request_token", {"", "", {200, {}, "oauth_token=asking&oauth_token_secret=secret%2B1"}}},
      {"/oauth/access_token", {"asking", "secret+1", {200, {}, "oauth_token=player&oauth_token_secret=secret2"}}},
      {kUpload, {"player", "secret2", {200, {}, R"({"media_id": 710511363345354753})"}}},
      {kUpdate, {"player", "secret2", {200, {}, "{}"}}}};
  // Declared last so that it is built after the members its handler uses and destroyed before
  // them.
  LoopbackServer server_{[this](const WebRequest& request) { return Answer(request); }};
};

// Keeps what was shared and leaves the completion to the test, which can call it late, twice or
// not at all.
class RecordingKit : public StoryKit {
 public:
  bool IsAvailable() const override { return true; }
  void Share(const Story& story, Completion done) override {
    stories.push_back(story);
    // A new share replaces the former completion; until then the old one can still be called.
    complete = std::move(done);
  }

  std::vector<Story> stories;
  Completion complete;
};

class Pledge : public testing::Test {
 protected:
  // Replaces any game of an earlier round, so references into that game end here. By default there
  // are no settings and no network.
  void Start(std::string settings = "{}", OnlineGame::Network network = OnlineGame::Network::None) {
    game.emplace(std::move(settings), network).LogIn();
  }
  void Open(PledgeType type) {
    // The popup must already be closed when it reports. Each outcome is noted as the target's name
    // and the result, such as "Twitter true".
    const auto note = [this](bool success, PledgeSocialTarget target) {
      EXPECT_FALSE(IsOpen());
      outcomes.push_back(fmt::format("{} {}", EnumName(target), success));
    };
    // The type decides the way in: EndOfGame has two pages to pass with nextButton before the
    // networks are offered, LevelUnlocked offers them at once.
    game->Open(GameStates::TWITTER_PLEDGE,
               TwitterPledgeParameters{note, game->Menus().config->twitterConfig->twitterUnlockLevelMessage, "", kPost,
                                       type, Assets::Load<Sprite>("art/icons/feather.svg")});
  }
  static bool IsOpen() { return OnlineGame::IsOpen(GameStates::TWITTER_PLEDGE); }
  // The static_cast holds only because Current hands back the kit installed just before it.
  // StoryKit owns the kit, so the reference lasts no longer than that installation.
  static RecordingKit& InstallKit() {
    StoryKit::Install(std::make_unique<RecordingKit>());
    return static_cast<RecordingKit&>(StoryKit::Current());
  }
  // Takes the popup from the opened authorisation page to a verdict on the PIN: either the popup
  // has closed or it shows WRONG PIN. A failed ASSERT leaves only this helper, not the calling
  // test.
  void EnterPin(const std::string& pin) {
    ASSERT_TRUE(WaitInRealTime(*game, [this] { return !game->Desktop().opened.empty(); }));
    // Emptying the list makes the next call wait for a page of its own instead of finding this
    // one.
    authorisationPage = std::exchange(game->Desktop().opened, {}).front();
    game->player.Tap("pinInputField");
    game->player.Type(pin);
    game->Shot("pledge_pin");
    game->player.Tap("confirmPinButton");
    ASSERT_TRUE(WaitInRealTime(*game, [this] { return !IsOpen() || game->Shows("WRONG PIN"); }));
  }

  std::optional<OnlineGame> game;
  std::vector<std::string> outcomes;
  std::string authorisationPage;
};

// A wrong PIN must report nothing and leave the popup usable; the second attempt runs the whole
// flow again, with fresh nonces, as the server refuses repeated ones.
TEST_F(Pledge, PostsThroughThePinFlowAfterAWrongPin) {
  TwitterServer twitter;
  Start(twitter.Settings(), OnlineGame::Network::Real);
  Open(PledgeType::EndOfGame);
  game->Shot("pledge_1");
  game->Play("expect One last run \n tap nextButton");
  game->Shot("pledge_2");
  game->Play("tap nextButton \n expect I pledge");
  game->Shot("pledge_3");
  game->Play("tap twitterButton");
  game->Shot("pledge_twitter");
  game->Play("tap shareButton");
  EnterPin("1234");
  // The token in the address comes from the server's first reply, so the first signed step has
  // succeeded by now.
  EXPECT_EQ(authorisationPage, twitter.Address() + "/oauth/authorize?oauth_token=asking");
  game->Shot("pledge_wrong_pin");
  EXPECT_THAT(outcomes, IsEmpty());

  game->Play("tap closeProcessing \n tap nextButton \n tap nextButton \n tap twitterButton \n tap shareButton");
  // The blanks around the PIN must be dropped, since the server compares the verifier exactly.
  EnterPin(" 4711 ");
  EXPECT_THAT(outcomes, ElementsAre("Twitter true"));
  EXPECT_EQ(twitter.Accepted(twitter.kUpload).value().at("media_data"),
            Clients::ToBase64(EncodeAsPng(*Assets::Load<Sprite>("art/icons/feather.svg"))));
  // The id arrives as a JSON number and must come back digit for digit. It is odd and above 2^53,
  // so passing it through a double would change it.
  EXPECT_EQ(twitter.Accepted(twitter.kUpdate),
            (TwitterServer::Form{{"media_ids", "710511363345354753"}, {"status", kPost}}));
  // Neither the player's token secret nor the game's consumer secret may appear in the log.
  EXPECT_EQ(game->log.Count("secret2") + game->log.Count("game&secret"), 0);
}

TEST_F(Pledge, ARefusedPostFailsAndAFailedUploadPostsNothing) {
  // An upload refused outright, an upload answered with 200 but no JSON, and a refused post.
  const std::pair<std::string, WebReply> cases[] = {{TwitterServer::kUpload, {403, {}, "no"}},
                                                    {TwitterServer::kUpload, {200, {}, "<html>"}},
                                                    {TwitterServer::kUpdate, {403, {}, "duplicate"}}};
  for (const auto& [path, reply] : cases) {
    TwitterServer twitter;
    twitter.Overrule(path, reply);
    Start(twitter.Settings(), OnlineGame::Network::Real);
    Open(PledgeType::LevelUnlocked);
    game->Play("tap twitterButton \n tap unlockShareButton");
    EnterPin("4711");
    EXPECT_THAT(std::exchange(outcomes, {}), ElementsAre("Twitter false")) << reply.body;
    // The update may reach the server only when the update itself is what gets refused; a failed
    // upload has to stop the flow before it.
    EXPECT_EQ(twitter.Accepted(twitter.kUpdate).has_value(), path == twitter.kUpdate);
    EXPECT_EQ(game->log.Count("Twitter Error:\n" + reply.body), 1);
  }
}

// Without the network's token there is no page with a PIN, so none is asked for.
TEST_F(Pledge, WhenNoAuthorisationPageOpensNoPinIsAskedAndOnlyDecliningIsReported) {
  // Lives outside the loop because one case needs its address and the last check asks what it
  // received.
  TwitterServer refusing;
  refusing.Overrule("/oauth/request_token", {500, {}, "no"});
  using enum OnlineGame::Network;
  const struct {
    const char* name;
    std::string settings;
    OnlineGame::Network network;
  } cases[] = {{"no keys", "{}", None},
               {"the stand-in", R"({"twitter": {"consumerKey": "game", "consumerSecret": "game&secret"}})", None},
               {"a refused token", refusing.Settings(), Real},
               {"no connection", R"({"twitter": {"address": "http://127.0.0.1:9", "consumerKey": "game",
                                                 "consumerSecret": "game&secret"}})",
                Real}};
  for (const auto& [name, settings, network] : cases) {
    // Compares pointers, which is enough here: name refers to the element itself, so only the
    // first round matches and takes pictures.
    const bool first = name == cases[0].name;
    Start(settings, network);
    Open(PledgeType::LevelUnlocked);
    if (first) game->Shot("unlock");
    EXPECT_FALSE(game->CanTap("instagramButton") || game->CanTap("noThanksButton"));
    game->Play("expect Tell your friends \n tap twitterButton");
    if (first) game->Shot("unlock_twitter");
    game->Play("tap unlockShareButton");
    // The failure must show up as a processing error, without the PIN field or its button.
    ASSERT_TRUE(WaitInRealTime(*game, [this] { return game->Shows("ERROR PROCESSING! PLEASE TRY AGAIN."); })) << name;
    if (first) game->Shot("unlock_no_page");
    EXPECT_FALSE(game->Shows("WRONG PIN") || game->CanTap("confirmPinButton") || game->CanTap("pinInputField")) << name;
    // Closing the error returns to the choice of networks, and closing that ends the popup without
    // an outcome, unlike the noThanksButton tapped further down.
    game->Play("tap closeProcessing \n expect Tell your friends \n tap closeUnlock \n wait 0.5");
    EXPECT_EQ(game->log.Count("error in authentication"), 1) << name;
    EXPECT_THAT(game->Desktop().opened, IsEmpty()) << name;
    EXPECT_FALSE(IsOpen()) << name;
    EXPECT_THAT(outcomes, IsEmpty()) << name;
  }
  EXPECT_TRUE(refusing.Accepted("/oauth/request_token")) << "the refused request was signed and sent";

  // Goes on in the last round's game. returnButton leads from the Facebook page back to the
  // choice, and declining there is reported as a success of the target Declined.
  Open(PledgeType::EndOfGame);
  game->Play("tap nextButton \n tap nextButton \n tap facebookButton \n tap returnButton \n tap noThanksButton");
  EXPECT_THAT(outcomes, ElementsAre("Declined true"));
}

TEST_F(Pledge, AFacebookShareSucceedsWhenTheBrowserOpens) {
  Start(R"({"facebook": {"appId": "42"}})");
  // Both rounds share one game, so outcomes and opened addresses add up: two outcomes, but one
  // address, from the round in which the browser could open.
  for (const bool canOpen : {true, false}) {
    game->Desktop().canOpen = canOpen;
    Open(PledgeType::LevelUnlocked);
    game->Play("tap facebookButton");
    game->Shot("unlock_facebook");
    game->Play("tap shareButton \n wait 0.5");
  }
  EXPECT_THAT(outcomes, ElementsAre("Facebook true", "Facebook false"));
  // The link within the query must be percent-encoded whole, or its own colon and slashes would
  // stand bare in the outer address.
  EXPECT_THAT(game->Desktop().opened, ElementsAre("https://www.facebook.com/dialog/share?app_id=42&display=page&href="
                                                  "https%3A%2F%2Fexample.org%2Fpellowin%2Fplay"));
}

TEST_F(Pledge, AStoryCarriesTheChosenStickerAndIsReportedOnce) {
  Start();
  RecordingKit& kit = InstallKit();
  Open(PledgeType::LevelUnlocked);
  game->Play("tap instagramButton \n tap previousSticker");
  game->Shot("unlock_instagram");
  game->Play("tap shareButton");
  // A copy, because a later share grows the vector and may move its elements.
  const Story story = kit.stories.at(0);
  EXPECT_EQ(story.kind, Story::Kind::Video);
  // The background must be a byte-for-byte copy of the shipped video, and the sticker a file that
  // decodes as a picture.
  EXPECT_TRUE(Files::Read(story.background, kTestFileBytes).value() == Assets::ReadBytes("streaming/insta_share.mp4"));
  EXPECT_EQ(story.sticker, game->DataFolder() / "sticker_love.png");
  EXPECT_TRUE(Sprite::FromBytes(Files::Read(story.sticker, kTestFileBytes).value()));
  kit.complete(true, "");
  // A second call of the same completion must be ignored; the final list holds a single result for
  // this visit.
  kit.complete(false, "again");

  auto& popup = dynamic_cast<TwitterPledgeState&>(*game->Menus().FindState("TWITTER_PLEDGE"));
  // Set by hand before the popup opens again: a flag left over from an earlier share must not keep
  // the new visit from sharing.
  popup._sharingImage = true;
  Open(PledgeType::EndOfGame);
  // No new share has happened yet, so this is still the first visit's completion. It must not
  // count as a result of the visit now open.
  kit.complete(true, "");  // of the visit before
  game->Play("tap nextButton \n tap nextButton \n tap instagramButton \n tap shareButton");
  // At the end of a game the story has a picture as background, not the video, and a sticker file
  // of its own.
  EXPECT_EQ(kit.stories.at(1).sticker, game->DataFolder() / "InstaPost.png");
  EXPECT_TRUE(Sprite::FromBytes(Files::Read(kit.stories.at(1).background, kTestFileBytes).value()));
  kit.complete(false, "refused");
  EXPECT_THAT(outcomes, ElementsAre("Instagram true", "Instagram false"));
}

TEST_F(Pledge, AVideoThatCannotBeCopiedFailsTheStoryAndLeavesNoOverlay) {
  Start();
  RecordingKit& kit = InstallKit();
  const auto copy = game->DataFolder() / "insta_share.mp4";
  // A folder with something in it takes the place of the copy, so no file can be written there.
  std::filesystem::create_directories(copy / "in the way");
  // With scaled time standing still, a delay counted in it would never end and the overlay would
  // stay.
  Time::SetScale(0);

  Open(PledgeType::LevelUnlocked);
  // Escape leaves while the overlay is up. After the wait the overlay must be gone, and a visit
  // left this way reports nothing.
  game->Play("tap instagramButton \n tap shareButton \n expect Processing Video... \n key Escape \n wait 4");
  EXPECT_FALSE(game->Shows("Processing Video..."));
  EXPECT_THAT(outcomes, IsEmpty());

  Open(PledgeType::LevelUnlocked);
  // The folder has to go first so that a plain file can take its path. That file makes the share
  // fail as well: the overlay is still up after waiting 2.5 and gone 1 later, and no story reaches
  // the kit.
  std::filesystem::remove_all(copy);
  Files::Replace(copy, "left by an earlier launch");
  game->Play("tap instagramButton \n tap shareButton \n wait 2.5 \n expect Processing Video... \n wait 1");
  EXPECT_FALSE(game->Shows("Processing Video..."));
  EXPECT_THAT(outcomes, ElementsAre("Instagram false"));
  EXPECT_THAT(kit.stories, IsEmpty());
}

// Names and values as the reader of replies counts them.
int TokensOf(const Json& json) {
  // The parser calls back for each start and end of an object or list, each key and each value;
  // returning true keeps everything. {"a": [1]} gives 6: object start, key, list start, value,
  // list end, object end, the limit at which the replies test still reads it.
  int tokens = 0;
  (void)Json::parse(json.dump(), [&](int, Json::parse_event_t, Json&) { return ++tokens > 0; });
  return tokens;
}

// The game's news read from the server, over the network.
TestApp::Setup ReadingNewsFrom(const LoopbackServer& server) {
  // Captures the server by reference, so the server must outlive the returned setup and be
  // declared before the app that uses it.
  return [&server](AppOptions& options, Backends& backends) {
    backends.network = OpenNetwork();
    options.settings = Data::Parse(fmt::format(R"({{"twitter": {{"address": "{}", "consumerKey": "key",
                                                   "consumerSecret": "secret", "userId": "77"}}}})",
                                               server.Address()),
                                   "the test's settings");
  };
}

TEST(News, AFullPageOfTheTimelineIsRead) {
  const Json page = Timeline::FullPage(TwitterQuery::locationTags);
  const std::string body = page.dump();
  // Checks the test's own premise: a smaller page would not show that the reader's limit leaves
  // room for a full one.
  EXPECT_GT(TokensOf(page), 150'000) << "a page at its largest";
  LoopbackServer server([&](const WebRequest& request) -> WebReply {
    if (request.url == "/oauth2/token") return Clients::JsonReply(200, {{"access_token", "bearer"}});
    // The address must match to the letter, including the user id from the settings; anything
    // else, or a request without the bearer token handed out above, gets 404.
    const bool asked = request.url == "/1.1/statuses/user_timeline.json?count=30&user_id=77&tweet_mode=extended";
    if (!asked || request.Header("Authorization") != "Bearer bearer") return {404};
    return {200, {{"Content-Type", "application/json; charset=utf-8"}}, body};
  });
  TestApp app(ReadingNewsFrom(server));
  auto& query = Make<TwitterQuery>();
  std::optional<TweetsByLocation> ready;
  query.onQueryReady.Add(&query, [&](const TweetsByLocation& tweets) { ready = tweets; });
  query.StartQuery();
  // Also ends on a log line about the timeline, so a refused page fails at once instead of running
  // into the time limit.
  ASSERT_TRUE(WaitInRealTime(app, [&] { return ready || app.log.Count("the timeline") > 0; }));
  ASSERT_TRUE(ready) << "the page was refused";
  ASSERT_EQ(ready->size(), TwitterQuery::locationTags.size());
  // The page lists the newer post first, so the first one found for a place has to win.
  EXPECT_EQ(ready->at("NPO").id_str, page[0]["id_str"].get<std::string>()) << "the newer of two posts of a place";
  EXPECT_EQ(ready->at("NPO").full_text, page[0]["full_text"].get<std::string>());
  EXPECT_EQ(ready->at("AUS").id_str, page[26]["id_str"].get<std::string>());
}

// A post is kept and shown on the globe: one longer than a post can be is cut, and one without a post's id left out.
TEST(News, APostIsHeldToWhatAPostCanBe) {
  // Grows to at least 1 MiB. In code points the repeated piece has 9 characters but 12 bytes, so a
  // cut at 1000 characters falls after 111 pieces and one letter, at byte 1333; counting bytes
  // would give a different text.
  std::string longPost;
  while (longPost.size() < (1 << 20)) longPost += "Torrik 🐦 ";
  const auto post = [](const std::string& text, const std::string& id, const char* tag) {
    return Json{{"full_text", text}, {"id_str", id}, {"entities", {{"hashtags", {{{"text", tag}}}}}}};
  };
  // Both SPO posts are needed: the first has an id of a million digits, and had it not been left
  // out, it would win as the earlier of the two.
  const std::string body = Json::array({post(longPost, "1", "NPO"), post("gone", std::string(1 << 20, '9'), "SPO"),
                                        post("kept", "2", "SPO"), post("whole", "3", "UK")})
                               .dump();
  LoopbackServer server([&](const WebRequest& request) -> WebReply {
    if (request.url == "/oauth2/token") return Clients::JsonReply(200, {{"access_token", "bearer"}});
    return {200, {}, body};
  });
  TestApp app(ReadingNewsFrom(server));
  auto& query = Make<TwitterQuery>();
  std::optional<TweetsByLocation> ready;
  query.onQueryReady.Add(&query, [&](const TweetsByLocation& tweets) { ready = tweets; });
  query.StartQuery();
  ASSERT_TRUE(WaitInRealTime(app, [&] { return ready.has_value(); }));
  EXPECT_EQ(Utf8::Length(ready->at("NPO").full_text), 1000u);
  // The cut text must be an unaltered beginning of the post, with nothing appended.
  EXPECT_TRUE(longPost.starts_with(ready->at("NPO").full_text));
  EXPECT_EQ(ready->at("SPO").full_text, "kept");
  EXPECT_EQ(ready->at("UK").full_text, "whole");
  EXPECT_EQ(app.log.Count("The timeline held 1 posts longer than 1000 characters, cut to that length, and 1 without "
                          "a post's id, left out"),
            1);
}

// What the news server answers reaches the log quoted. Raw bytes made the log invalid UTF-8, with NUL and ESC in it; a
// post's name went whole into the path of a complaint; a token too long to be sent was said to be "Out of memory".
TEST(News, WhatTheServerAnswersReachesTheLogQuotedAndCut) {
  // Imitates a log line of its own, then adds an escape sequence, a bell and a carriage return.
  const std::string forged = "\nexception: FORGED LINE from the server\x1b[2J\x07\r";
  const std::string huge = forged + std::string(4'000'000, 'x');
  const WebReply token = Clients::JsonReply(200, {{"access_token", "bearer"}});
  // The expected lines hold the escapes as visible text: a line break appears as a backslash and
  // n, and each byte that is not UTF-8 as U+FFFD. In the last case the token has 8,388,544
  // characters against a limit of 32768 bytes, so the timeline request cannot be sent and its
  // empty list is not used.
  const struct {
    std::string line;  // a part of the warning
    WebReply token, timeline;
  } cases[] = {
      {"\uFFFD\uFFFD\\x00\\nexception: FORGED LINE from the server\\x1b[2J\\x07\\r\uFFFD\uFFFD",
       token,
       {500, {}, "\xff\xfe" + std::string(1, '\0') + forged + std::string(4'000'000, '\xff')}},
      {"the timeline: [\\nexception: FORGED LINE from the server\\x1b[2J\\x07\\rxxx", token,
       Clients::JsonReply(200, Json::array({{{"name", huge}, {"entities", {{"hashtags", 7}}}}}))},
      {"The address and headers are longer than the 32768 bytes that are sent",
       Clients::JsonReply(200, {{"access_token", std::string((8 << 20) - 64, 'b')}}),
       Clients::JsonReply(200, Json::array())},
  };
  // Atomic because the server's handler reads it while the test moves it on.
  std::atomic<size_t> current = 0;
  LoopbackServer server([&](const WebRequest& request) -> WebReply {
    return request.url == "/oauth2/token" ? cases[current].token : cases[current].timeline;
  });
  TestApp app(ReadingNewsFrom(server));
  auto& query = Make<TwitterQuery>();
  // The same query is started again each round, so a failure must not block the next start. The
  // index moves on only after the wait for this round's warning.
  for (; current < std::size(cases); ++current) {
    const std::string& line = cases[current].line;
    query.StartQuery();
    EXPECT_TRUE(WaitInRealTime(app, [&] { return app.log.Count(line) > 0; })) << line;
  }
  EXPECT_EQ(app.log.Count("Out of memory"), 0);
  // Looks at the log after all the rounds, so every warning above is covered.
  ExpectEveryLineSound(app.log, "exception: FORGED");
}

TEST(ScoreSharing, OffersThePictureOnlyOnceItIsWritten) {
  OnlineGame game;
  game.LogIn();
  const auto folder = game.DataFolder() / "Screenshots";
  const ShareScoreParams score{"DOCK", "1234m", "321", "7"};
  game.Open(GameStates::SHARE_SCORE, score);
  // Right after opening the picture is not written yet, so neither sharing nor leaving is
  // possible.
  EXPECT_FALSE(game.CanTap("shareButton") || game.CanTap("backButton"));
  game.Play("expect DOCK \n expect 321 \n tap shareButton");
  game.Shot("share_score");
  EXPECT_EQ(game.Desktop().clipboard, "Try to beat my score on Pellowin - 1234m\nhttps://example.org/pellowin");
  EXPECT_THAT(game.Desktop().opened, ElementsAre((folder / "score.png").string()));
  const Vec2 card = FindObject("ShareScore")->FindDescendant("card")->Get<RectTransform>()->ScreenRect().Size();
  // The saved picture must show the card alone, not the whole screen; the tolerance of under 3
  // pixels allows for rounding its edges.
  EXPECT_LT(glm::distance(Sprite::FromBytes(Files::Read(folder / "score.png", kTestFileBytes).value())->Size(), card),
            3);
  game.Play("tap backButton");

  std::filesystem::remove_all(folder);
  // A file where the folder should be makes it impossible to write the picture.
  Files::Replace(folder, "in the way");
  // Announced before the screen opens, since the error is logged while it tries to save.
  game.log.ExpectError("Screenshots");
  game.Open(GameStates::SHARE_SCORE, score);
  game.RunFor(2);
  EXPECT_FALSE(game.CanTap("shareButton"));
  // Without a picture sharing stays off, but the player must still be able to leave.
  game.Press(Key::Escape);
  EXPECT_FALSE(game.IsOpen(GameStates::SHARE_SCORE));
}

}  // namespace
}  // namespace Testing
