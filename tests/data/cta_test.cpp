/*
 * Checks when call-to-action popups may show, which item comes next, and how a list from the cloud
 * is read, cached and given its pictures. The fixture loads the manager with its blocker object,
 * and keeps a separate rules object for the tests of days and counters. Tests of lists pass JSON
 * to RefreshConfig, answer the requests through Web::Route, then look at the items, the
 * preferences, the CTA_Images folder and the log. Fetching and decoding go on across frames and
 * worker threads, so these tests wait for a condition before they look. After a relaunch the
 * manager has to be loaded and the routes set again.
 */
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include <future>
#include <map>
#include <set>

#include "data/cta/cta_manager.h"
#include "data_app.h"
#include "engine/app/application.h"
#include "engine/backends/network.h"
#include "engine/core/workers.h"
#include "engine/net/web.h"
#include "engine/render/graphics.h"
#include "engine/ui/sprite.h"
#include "forge/forged_pictures.h"
#include "support/hostile_files.h"
#include "support/loopback_server.h"

namespace Uvro {
namespace {

using namespace std::chrono_literals;
using Testing::JpegDeclaring;
using Testing::PngDeclaring;

struct CTATest : testing::Test {
  Testing::TestApp app;
  CTAConfig rules;

  CTATest() { LoadManager(); }
  void LoadManager() {
    app.Load(R"([{"name": "CTA", "TorrikCTAManager": {"_config": "config/cta", "_downloadingBlocker": "Blocker"}},
                 {"name": "Blocker"}])");
    app.Step();
  }
  static TorrikCTAManager& Manager() { return *TorrikCTAManager::Instance; }
  // Each call stands for one more start of the game: the setup counts the opening, works out
  // whether popups may show, and leaves the answer in CanShowCTA.
  bool AllowedAtNextStart(bool debug = false) {
    rules.SetupCTAValues(debug);
    return rules.CanShowCTA;
  }
};

TEST_F(CTATest, PopupsWaitWholeLocalDaysAndThenStayAllowed) {
  rules.dayOnwards = {false, 3};  // a value of 1 or more holds even when disabled
  // With this offset the local date is already the 16th, while the test of a damaged date below,
  // which sets no offset, gets the 15th from the same clock.
  app.Clock().localOffset = 13h;
  EXPECT_FALSE(AllowedAtNextStart());
  EXPECT_EQ(Preferences::GetString("FIRST_DAY_OPENED"), "16/06/2025");
  // 70 hours are short of the three days, and the 2 hours added further down complete them. The
  // debug start between the two is allowed without the wait.
  app.Clock().start += 70h;
  EXPECT_FALSE(AllowedAtNextStart());
  EXPECT_TRUE(AllowedAtNextStart(true));
  app.Clock().start += 2h;
  EXPECT_TRUE(AllowedAtNextStart());
  // The clock is back at the first day, yet the answer stays yes: once the wait is over it is not
  // weighed again.
  app.Clock().start -= 72h;
  EXPECT_TRUE(AllowedAtNextStart());
  // One for each of the five starts above, whether it was allowed or not.
  EXPECT_EQ(Preferences::GetInt("EVERY_APP_OPEN"), 5);
}

TEST_F(CTATest, ADamagedFirstDateStartsTheWaitAgain) {
  // The 31st of February is no date. Were it read loosely as some day in 2020, the wait would long
  // be over and the start allowed; instead today's date is stored in its place.
  Preferences::SetString("FIRST_DAY_OPENED", "31/02/2020");
  EXPECT_FALSE(AllowedAtNextStart());
  EXPECT_EQ(Preferences::GetString("FIRST_DAY_OPENED"), "15/06/2025");
}

TEST_F(CTATest, ACounterCountsUpToItsRuleOnlyWhileAllowed) {
  rules.dayOnwards = {false, 0};
  rules.specificLevels = {{false, {1, 2}}, {true, {1, 3}}};
  Preferences::SetInt("CURRENT_WINS", 9);
  // Before the first setup nothing is allowed, so neither the stored 9 wins nor the enabled level
  // 1, 3 brings up a popup.
  EXPECT_FALSE(rules.CheckCTA("CURRENT_WINS", {true, 2}, true, true));
  EXPECT_FALSE(rules.CheckCTA(1, 3));
  ASSERT_TRUE(AllowedAtNextStart());

  // A disabled rule is not due even at a count of 0.
  EXPECT_FALSE(rules.CheckCTA("CURRENT_WINS", {false, 0}, true, true));
  // With a rule of 2 the first two checks are counted, the third is due and the fourth begins a
  // new count. The 9 stored earlier does not make the first one due.
  for (const bool due : {false, false, true, false})
    EXPECT_EQ(rules.CheckCTA("CURRENT_WINS", {true, 2}, true, true), due);
  int shown = 0;
  // The rule for level 1, 2 is in the list but disabled, so its callback must not run. The count
  // of 1 below comes from level 1, 3 alone.
  EXPECT_FALSE(rules.CheckCTA(1, 2, [&] { ++shown; }));
  EXPECT_TRUE(rules.CheckCTA(1, 3, [&] { ++shown; }));
  EXPECT_EQ(shown, 1);

  // Announced before the calls that cause it. An unknown counter is an error in the log, is never
  // due, and must not be created in the preferences by being asked for.
  app.log.ExpectError("Error: CTA Service Point NOPE does not exist.");
  rules.IncreaseCounter("NOPE");
  EXPECT_FALSE(rules.CheckCTA("NOPE", {true, 0}, true, true));
  EXPECT_FALSE(Preferences::HasKey("NOPE"));
}

TEST_F(CTATest, ItemsComeInTurnAndAnIndexBeyondTheListStartsAgain) {
  int index = 0;
  // With no items there is nothing to return, and the index says so with -1.
  EXPECT_FALSE(rules.GetCTA(index, false));
  EXPECT_EQ(index, -1);
  // There is no cached list here, so the items come from what the game itself brings: three, as
  // the indices below show.
  Manager().RefreshConfigNoInternet();
  // 3 is one past the last index and -4 lies before the first. Both begin at 0, and after index 2
  // the turn goes back to 0.
  for (const int stored : {3, -4}) {
    Preferences::SetInt("CTA_INDEX", stored);
    for (const int expected : {0, 1, 2, 0}) {
      EXPECT_TRUE(rules.GetCTA(index, false).value().ctaSprite);
      EXPECT_EQ(index, expected);
    }
  }
}

TEST_F(CTATest, ANewerListIsCachedAndOnlyItsWebPicturesAreFetched) {
  std::vector<std::string> asked;
  // The empty prefix takes requests to any address, so a request that should not have been made
  // shows up in the list too.
  Web::Route("", [&](const WebRequest& request) {
    asked.push_back(request.url);
    if (request.url.ends_with("gone.png")) return WebReply{.status = 404};
    return WebReply{.status = 200,
                    .body = request.url.ends_with("page.html") ? "<html>" : Graphics::EncodePng(Bitmap(4, 2))};
  });
  // Of the six items three lead to a request: gone.png, page.html and one for up.jpg. The file
  // address is not asked for, the fourth has no web address, and the last two come down to the
  // same file name, so one download serves both.
  const std::string list = R"({"version": 2, "ctaItems": [{"ctaSpriteURL": "file:///etc/secret.png"},
    {"ctaSpriteURL": "https://example.org/gone.png"}, {"ctaSpriteURL": "https://example.org/page.html"},
    {"ctaSprite": "art/icons/play.svg"}, {"ctaSpriteURL": "https://example.org/..%2F..%2Fup.jpg?x=1"},
    {"ctaSpriteURL": "https://example.org/again/up.jpg"}]})";
  // A position in the old list means nothing in a new one, so taking the list has to set this back
  // to 0.
  Preferences::SetInt("CTA_INDEX", 2);
  bool finished = false;
  Manager().RefreshConfig(list, [&] { finished = true; });
  EXPECT_TRUE(FindObject("Blocker"));
  ASSERT_TRUE(WaitInRealTime(app, [&] { return finished; }));
  EXPECT_FALSE(FindObject("Blocker"));
  EXPECT_EQ(asked.size(), 3u);
  EXPECT_EQ(Preferences::GetInt("CTA_INDEX"), 0);
  // A list from outside cannot name one of the game's own pictures: the path in ctaSprite is not
  // loaded.
  EXPECT_FALSE(Manager().GetCTAItems()[3].ctaSprite);
  const auto folder = app.DataFolder() / "CTA_Images";
  // The reply was a PNG under a name ending in jpg. The picture is read by its bytes, so the name
  // does not matter.
  EXPECT_EQ(Sprite::FromBytes(Files::Read(folder / "up.jpg", Testing::kTestFileBytes).value())->Size(), Vec2(4, 2));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
  // The 404 and the page that is no picture make the 2.
  EXPECT_EQ(app.log.Count("did not come, and are left out: 2; the first for this reason: HTTP 404"), 1);

  finished = false;
  // The version equals the cached one, so the list is not taken, and the callback runs before the
  // call returns.
  Manager().RefreshConfig(R"({"version": 2, "ctaItems": []})", [&] { finished = true; });
  EXPECT_TRUE(finished);
  // An item that is no record throws even though the version is newer. The cache is left as it
  // was, and reading it again gives the six items.
  EXPECT_THROW(Manager().RefreshConfig(R"({"version": 3, "ctaItems": [7]})", {}), ContentError);
  Manager().RefreshConfigNoInternet();
  EXPECT_EQ(Manager().GetCTAItems().size(), 6u);
}

TEST_F(CTATest, AHugePictureIsRefusedFromItsHeaderAndTheRestAreKeptAtThePopupsSize) {
  using M = TorrikCTAManager;
  // The declared pictures have a header that states a size but no image to match. With 4096 a side
  // and 12582912 pixels in all, many.png has 4096 by 3073 and is one row too large, while
  // within.png has 4096 by 3072 and meets the limit exactly.
  const std::map<std::string, std::string> replies = {
      {"wide.png", Graphics::EncodePng(Bitmap(1600, 600))},
      {"small.png", Graphics::EncodePng(Bitmap(4, 2))},
      {"huge.png", PngDeclaring({8192, 8192})},
      {"long.png", PngDeclaring({M::kMaxPictureSide + 1, 1})},
      {"many.png", PngDeclaring({M::kMaxPictureSide, M::kMaxPicturePixels / M::kMaxPictureSide + 1})},
      {"huge.jpg", JpegDeclaring({8192, 8192})},
      {"within.png", PngDeclaring({M::kMaxPictureSide, M::kMaxPicturePixels / M::kMaxPictureSide})},
  };
  Web::Route("https://example.org/", [&](const WebRequest& request) {
    // The address up to and with its last slash is 20 characters, so what is left is the key in
    // the map. A name that is not there throws.
    return WebReply{.status = 200, .body = replies.at(request.url.substr(20))};
  });
  std::string list = R"({"version": 2, "ctaItems": [)";
  for (const auto& [name, bytes] : replies)
    list += fmt::format(R"({{"ctaSpriteURL": "https://example.org/{}"}},)", name);
  // The last item left a comma behind, which becomes the closing bracket.
  list.back() = ']';
  bool finished = false;
  Manager().RefreshConfig(list + "}", [&] { finished = true; });
  // The callback alone is not enough to wait for, as pictures may still be on their way after it.
  // The closing warning tells that the last one is settled.
  ASSERT_TRUE(WaitInRealTime(app, [&] { return finished && app.log.Count("did not come"); }));

  // A size of 0 stands for a picture that was not kept, so the checks below can compare sizes
  // alone.
  const auto kept = [&](const std::string& name) {
    const auto bytes = Files::Read(app.DataFolder() / "CTA_Images" / name, Testing::kTestFileBytes);
    return bytes ? Sprite::DeclaredSize(*bytes) : Int2(0);
  };
  // 788 / 1600 is 0.4925, and 600 times that is 295.5, rounded up to 296.
  EXPECT_EQ(kept("wide.png"), Int2(788, 296)) << "fitted to the popup's box, with its proportions";
  EXPECT_EQ(kept("small.png"), Int2(4, 2)) << "never enlarged";
  for (const char* name : {"huge.png", "long.png", "many.png", "huge.jpg", "within.png"})
    EXPECT_EQ(kept(name), Int2(0)) << name;
  // The four are huge.png, long.png, many.png and huge.jpg. The one in the next check is
  // within.png, which passes the limit and then fails in the decoder.
  EXPECT_EQ(app.log.Count("pictures refused as larger than 4096 pixels on a side or 12582912 in all: 4"), 1);
  EXPECT_EQ(app.log.Count("did not come, and are left out: 1; the first for this reason: the reply is not a picture"),
            1)
      << "the largest that is taken is decoded";
}

// A host that takes the connection and then says nothing: the blocker goes after its time and the map answers, while
// the pictures go on coming, a few at a time, each within a short time. Those that never come get one warning.
TEST_F(CTATest, SilentPictureHostsHoldTheBlockerOnlyForItsTime) {
  // The cast to a reference throws if the test app runs on another network, rather than letting
  // the test go on with a null pointer.
  auto& network = dynamic_cast<NullNetwork&>(*Application::Current().GetBackends().network);
  network.silent = true;
  // This host has a route and is answered by it, even while the network is silent. The requests to
  // the other six hosts reach the network and hang there.
  Web::Route("https://late.example/",
             [](const WebRequest&) { return WebReply{.status = 200, .body = Graphics::EncodePng(Bitmap(4, 2))}; });
  std::string list = R"({"version": 2, "ctaItems": [)";
  for (int i = 0; i < 7; ++i) {
    list += fmt::format(R"({}{{"ctaSpriteURL": "https://{}.example/{}.png"}})", i ? "," : "",
                        i == 3 ? "late" : "silent", i);
  }
  bool finished = false;
  Manager().RefreshConfig(list + "]}", [&] { finished = true; });
  EXPECT_TRUE(FindObject("Blocker"));
  // A tenth of a second before the limit everything still waits. The 0.2 seconds allowed next
  // reach a tenth past it, so the blocker can go neither early nor late.
  app.RunFor(TorrikCTAManager::kBlockerSeconds - 0.1);
  EXPECT_FALSE(finished);
  EXPECT_TRUE(FindObject("Blocker"));
  ASSERT_TRUE(app.RunUntil([&] { return finished; }, 0.2));
  EXPECT_FALSE(FindObject("Blocker"));
  // The hanging requests fill all the places, so no further one is sent until one of them ends.
  ASSERT_EQ(network.sent.size(), size_t{TorrikCTAManager::kFetchesAtOnce});
  for (const WebRequest& request : network.sent) EXPECT_LE(request.timeoutSeconds, TorrikCTAManager::kFetchSeconds);

  // From here on the requests are answered with an error at once or run out of time, so the queue
  // moves on to the late picture and the rest.
  network.silent = false;
  ASSERT_TRUE(WaitInRealTime(app, [&] { return app.log.Count("did not come") > 0; }));
  // The seventh, 3.png, was answered by its route and does not count as sent.
  EXPECT_EQ(network.sent.size(), 6u);
  EXPECT_TRUE(std::filesystem::exists(app.DataFolder() / "CTA_Images" / "3.png")) << "for a later popup";
  EXPECT_EQ(app.log.Count("did not come, and are left out: 6; the first for this reason: There is no network"), 1);
}

// While the decoder is busy, no more than a few replies wait for it: the rest are asked for only as those are kept.
TEST_F(CTATest, NoMoreThanAFewPicturesWaitForTheDecoder) {
  std::promise<void> release;
  // This job holds the decoder until the promise is kept. The future is shared because the plain
  // kind can only be moved, which would keep the lambda from being copied.
  Workers::Post([busy = release.get_future().share()](const std::stop_token&) { busy.wait(); });
  int asked = 0;
  Web::Route("https://example.org/", [&](const WebRequest&) {
    ++asked;
    return WebReply{.status = 200, .body = Graphics::EncodePng(Bitmap(4, 2))};
  });
  std::string list = R"({"version": 2, "ctaItems": [)";
  for (int i = 0; i < 7; ++i)
    list += fmt::format(R"({}{{"ctaSpriteURL": "https://example.org/{}.png"}})", i ? "," : "", i);
  Manager().RefreshConfig(list + "]}", {});
  // A second is ample for more requests to go out if replies waiting for the decoder did not count
  // against the limit.
  app.RunFor(1);
  EXPECT_EQ(asked, TorrikCTAManager::kFetchesAtOnce);
  release.set_value();
  const auto folder = app.DataFolder() / "CTA_Images";
  // The folder is looked for first, since going through one that does not exist yet would throw.
  ASSERT_TRUE(WaitInRealTime(app, [&] {
    return std::filesystem::exists(folder) && std::distance(std::filesystem::directory_iterator(folder), {}) == 7;
  }));
  EXPECT_EQ(asked, 7);
}

// Quitting while a large picture is decoded leaves either no file or the whole picture at the popup's size.
TEST_F(CTATest, QuittingWhileAPictureIsDecodedLeavesNoPartOfIt) {
  // 4096 by 2000 pixels stay under both limits but take the decoder a while, which gives the quit
  // something to interrupt.
  Bitmap stripes(TorrikCTAManager::kMaxPictureSide, 2000);
  // There are 4 bytes a pixel, so i / 256 changes every 64 pixels: stripes of opaque red and of
  // nothing, by way of the first and the last byte.
  for (size_t i = 0; i < stripes.pixels.size(); i += 4) stripes.pixels[i] = stripes.pixels[i + 3] = (i / 256) % 2 * 255;
  const std::string png = Graphics::EncodePng(stripes);
  bool answered = false;
  Web::Route("https://example.org/", [&](const WebRequest&) {
    answered = true;
    return WebReply{.status = 200, .body = png};
  });
  Manager().RefreshConfig(R"({"version": 2, "ctaItems": [{"ctaSpriteURL": "https://example.org/large.png"}]})", {});
  ASSERT_TRUE(app.RunUntil([&] { return answered; }));
  // The reply has been given by now. Two more frames let the game pick it up before it quits.
  app.Step(2);
  app.Quit();
  const auto kept = Files::Read(app.DataFolder() / "CTA_Images" / "large.png", Testing::kTestFileBytes);
  // Whether the file is there depends on timing, so both outcomes pass. The box of 10000 is larger
  // than the picture, so the width read is the width stored: 788, and not 4096.
  if (kept) EXPECT_EQ(Sprite::DecodeToFit(*kept, {10000, 10000}).width, 788);
  EXPECT_FALSE(
      std::filesystem::exists(Files::TemporaryOf(app.DataFolder() / "CTA_Images" / "large.png", Files::Writers::One)));
}

// The folder holds the pictures of the list in force alone: taking a newer list removes those of the older one, and a
// start what an older version left. Nothing is followed there: a link at the folder itself is removed and a folder of
// its own made in its place, and a link in it is removed, never what it leads to.
TEST_F(CTATest, TheFolderKeepsOnlyThePicturesOfTheListInForce) {
  const auto answer = [] {
    Web::Route("https://example.org/",
               [](const WebRequest&) { return WebReply{.status = 200, .body = Graphics::EncodePng(Bitmap(4, 2))}; });
  };
  answer();
  const auto folder = app.DataFolder() / "CTA_Images";
  // Stands for a folder of the player's that links may lead to. Its one file has to outlast all
  // that follows.
  Testing::TempFolder outside;
  Files::Replace(outside.Path() / "mine.png", "not the game's");
  // The error code keeps a folder that is not there from throwing. It counts as empty.
  const auto kept = [&] {
    std::set<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  };
  // Each call needs a higher version than the one before, or the list is not taken, and at least
  // one name, as the closing bracket replaces the last character. It waits for the folder as well
  // as for the callback, because pictures can still arrive afterwards.
  const auto take = [&](int version, std::initializer_list<std::string> names) {
    std::string list = fmt::format(R"({{"version": {}, "ctaItems": [)", version);
    for (const std::string& name : names) list += fmt::format(R"({{"ctaSpriteURL": "https://example.org/{}"}},)", name);
    list.back() = ']';
    bool finished = false;
    Manager().RefreshConfig(list + "}", [&] { finished = true; });
    EXPECT_TRUE(WaitInRealTime(app, [&] { return finished && kept().size() == names.size(); }));
    EXPECT_EQ(kept(), std::set<std::string>(names));
  };
  take(2, {"a.png", "b.png"});
  take(3, {"b.png", "c.png"});

  // Four leftovers of different kinds: a plain file, a folder, a link to a folder inside that one,
  // and a link to a file.
  Files::Replace(folder / "old.png", Graphics::EncodePng(Bitmap(4, 2)));
  std::filesystem::create_directory(folder / "older");
  std::filesystem::create_directory_symlink(outside.Path(), folder / "older" / "link");
  std::filesystem::create_symlink(outside.Path() / "mine.png", folder / "linked.png");
  app.Relaunch();
  LoadManager();
  answer();
  // Checked before any refresh and without waiting: loading the manager has already cleared the
  // folder, and kept the two pictures of the cached list.
  EXPECT_EQ(kept(), (std::set<std::string>{"b.png", "c.png"}));
  EXPECT_TRUE(std::filesystem::exists(outside.Path() / "mine.png"));

  std::filesystem::remove_all(folder);
  // Pictures written through this link would land in the outside folder, and clearing the folder
  // through it would delete mine.png.
  std::filesystem::create_directory_symlink(outside.Path(), folder);
  take(4, {"d.png"});
  EXPECT_FALSE(std::filesystem::is_symlink(folder));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outside.Path()), {}), 1) << "only what was there";
  EXPECT_TRUE(std::filesystem::exists(outside.Path() / "mine.png"));

  // What lies at a kept picture's name and is no picture file is removed, and the picture fetched in its place.
  for (const Testing::HostileCase& hostile : Testing::kHostileCases) {
    SCOPED_TRACE(hostile.what);
    Testing::PlantAt(folder / "d.png", hostile.kind);
    // Called directly with the items in force, since a list of the same version would not be taken
    // again.
    Manager().DownloadImages(Manager().GetCTAItems(), {});
    EXPECT_TRUE(WaitInRealTime(app, [&] { return std::filesystem::is_regular_file(folder / "d.png"); }));
    // The size tells the fetched picture from a plain file that was planted there, which would
    // pass the wait above at once.
    EXPECT_EQ(std::filesystem::file_size(folder / "d.png"), Graphics::EncodePng(Bitmap(4, 2)).size());
  }
  EXPECT_EQ(app.log.Count("was no picture file, and is removed"), 4);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outside.Path()), {}), 1);
}

TEST_F(CTATest, ALongListOfUnusablePicturesLogsAFewLinesAndHowManyMore) {
  std::string list = R"({"version": 2, "ctaItems": [)";
  for (int i = 0; i < 100; ++i) list += fmt::format(R"({}{{"ctaSpriteURL": "nowhere{}"}})", i ? "," : "", i);
  bool finished = false;
  Manager().RefreshConfig(list + "]}", [&] { finished = true; });
  ASSERT_TRUE(app.RunUntil([&] { return finished; }));
  EXPECT_EQ(app.log.Count("Not the web address of a picture: nowhere"), 5);
  // The search text would also match nowhere40 to nowhere49, so a count of 1 shows that the lines
  // stopped after the first five, 0 to 4.
  EXPECT_EQ(app.log.Count("Not the web address of a picture: nowhere4"), 1);
  EXPECT_EQ(app.log.Count("95 more lines about call-to-action pictures are left out of the log"), 1);
}

// A popup shows one item at the end of a level, with a sentence and a button's label: an item whose text is longer than
// any such is refused, and those after the first hundred are left out, before the list is kept.
TEST_F(CTATest, AListIsHeldToWhatThePopupCanShow) {
  std::string list = R"({"version": 3, "ctaItems": [)";
  for (int i = 0; i < 150; ++i) {
    // Items 1 and 4 are one byte too long, the first in its description and the second in its
    // label. Item 2 is exactly at the limit and has to stay.
    const std::string description(i == 1 ? 1001 : i == 2 ? 1000 : 1, 'd'), label(i == 4 ? 1001 : 1, 'l');
    list += fmt::format(R"({}{{"ctaDescription": "{}", "ctaLinkText": "{}", "ctaLink": "https://example.org/{}"}})",
                        i ? "," : "", description, label, i);
  }
  Manager().RefreshConfig(list + "]}", {});
  // The cut at 100 goes by place in the list, before refusals: items 0 to 99 less the two refused
  // make 98, and items 100 and 101 do not move up.
  ASSERT_EQ(Manager().GetCTAItems().size(), 98u);
  // With item 1 gone, item 2 has moved to index 1. In the same way item 99 ends up at index 97.
  EXPECT_EQ(Manager().GetCTAItems()[1].ctaDescription.size(), 1000u) << "as long as a text can be";
  EXPECT_EQ(Manager().GetCTAItems()[97].ctaLink, "https://example.org/99");
  EXPECT_EQ(app.log.Count("2 of the 150 call-to-action items are refused: a text is longer than 1000 bytes"), 1);
  EXPECT_EQ(app.log.Count("50 call-to-action items after the first 100 are left out"), 1);
  const Json cached = Json::parse(Preferences::GetString("DOWNLOADED_CTA_CONFIG_KEY"));
  ASSERT_EQ(cached["ctaItems"].size(), 98u);
  EXPECT_EQ(cached["ctaItems"][97]["ctaLink"], "https://example.org/99");
}

TEST_F(CTATest, APicturesFileNameStaysInItsFolder) {
  // An encoded slash and a backslash part a path as a plain slash does, but other escapes stay as
  // written. A query is searched only where the path gives no name: there f=a.b.jpeg is taken
  // before c.png. A name needs something before its ending, and an ending of a picture's length.
  const std::pair<const char*, const char*> names[] = {
      {"a/b%2Fpicture.png?alt=media", "picture.png"},
      {"https://example.org/picture", ""},
      {"https://example.org/get?id=1&f=a.b.jpeg&v=c.png", "f=a.b.jpeg"},
      {"https://example.org/..\\..\\x.png", "x.png"},
      {"https://example.org/.png", ""},
      {"https://example.org/a.toolong", ""},
      {"%2F%2Fa.png%2F", ""},
      {"https://example.org/o/images%2F%2Fpic.webp?alt=media&token=1", "pic.webp"},
      {"x%2Fa%2b.png", "a%2b.png"},
      {"%2", ""}};
  for (const auto& [address, name] : names) EXPECT_EQ(TorrikCTAManager::GetSpriteFilename(address), name) << address;
  // The last name has its length given because it holds a zero byte. Without the 7 it would end
  // there and be the same as the second.
  for (const std::string& name : std::vector<std::string>{"", "..", "../save.bin", "/etc/x.png", {"..\0.png", 7}}) {
    EXPECT_EQ(TorrikCTAManager::GetDownloadedSpriteFilePath(name), "") << name;
  }
}

// Such an address froze the game for as long as the square of its length, and was cached whole to do so again at
// every launch: it is refused before anything is kept, also from a list that an earlier version cached.
TEST_F(CTATest, AnItemWithAnAddressLongerThanAnyRealOneIsRefusedBeforeItIsKept) {
  std::vector<std::string> asked;
  Web::Route("", [&](const WebRequest& request) {
    asked.push_back(request.url);
    return WebReply{.status = 200, .body = Graphics::EncodePng(Bitmap(4, 2))};
  });
  // 300,000 characters of encoded slashes, far past the limit of 2048.
  std::string escapes;
  for (int i = 0; i < 100'000; ++i) escapes += "%2F";
  // The 20 characters in front and the 6 of /b.png make up the 26 taken off, so the address comes
  // out exactly at the limit.
  const std::string longest =
      "https://example.org/" + std::string(DownloadedCTAItems::kMaxAddressLength - 26, 'a') + "/b.png";
  ASSERT_EQ(longest.size(), DownloadedCTAItems::kMaxAddressLength);
  const auto listOf = [&](int version) {
    // The first item is refused for its picture's address and the third for its link. The second
    // is kept, and its unknown member future must not reach the cache.
    return fmt::format(R"({{"version": {}, "ctaItems": [{{"ctaSpriteURL": "https://example.org/{}x.png"}},
      {{"ctaSpriteURL": "{}", "ctaDescription": "kept", "future": 1}},
      {{"ctaSpriteURL": "https://example.org/y.png", "ctaLink": "https://example.org/{}"}}]}})",
                       version, escapes, longest, escapes);
  };
  const auto cached = [] { return Preferences::GetString("DOWNLOADED_CTA_CONFIG_KEY"); };
  bool finished = false;
  Manager().RefreshConfig(listOf(7), [&] { finished = true; });
  ASSERT_TRUE(app.RunUntil([&] { return finished; }));
  EXPECT_EQ(app.log.Count("2 of the 3 call-to-action items are refused: an address is longer than 2048 bytes"), 1);
  ASSERT_EQ(Manager().GetCTAItems().size(), 1u);
  EXPECT_EQ(Manager().GetCTAItems()[0].ctaDescription, "kept");
  // Nor is y.png asked for, though its own address is fine: the refusal of its link takes the
  // whole item out.
  EXPECT_THAT(asked, testing::ElementsAre(longest));
  // The one address takes 2048 bytes of this, which leaves about 250 for all the rest.
  EXPECT_LT(cached().size(), 2300u);
  // Both sides are parsed first, so the order of members and the spacing play no part.
  EXPECT_EQ(Json::parse(cached()), Json::parse(fmt::format(
                                       R"({{"version": 7, "ctaItems": [{{"usingSpriteURL": false, "ctaSpriteURL": "{}",
                                           "ctaDescription": "kept", "showDescription": false, "ctaLinkText": "",
                                           "ctaLink": "", "ctaLinkIOSOverride": "", "ctaLinkAndroidOverride": ""}}]}})",
                                       longest)))
      << "what the game reads of the item that is kept";

  // As an earlier version cached it: refused as it is read, with one warning, and the cache is rewritten without it.
  Preferences::SetString("DOWNLOADED_CTA_CONFIG_KEY", listOf(8));
  // The refresh after this one brings the same version 8, so the two calls show the cache and the
  // cloud's copy each being checked on their own.
  Manager().RefreshConfigNoInternet();
  Manager().RefreshConfig(listOf(8), {});
  EXPECT_EQ(Manager().GetCTAItems().size(), 1u);
  EXPECT_LT(cached().size(), 2300u);
  // The third is the warning from the list of version 7 above.
  EXPECT_EQ(app.log.Count("call-to-action items are refused"), 3) << "one for the cache, one for the cloud's copy";
}

// The map gets the title data at each entry. The same text as the one read last, in this launch or in the launch
// that cached its list, is not read again: it is only weighed against the cache, as a text read anew would be.
TEST_F(CTATest, TheSameListIsReadOnceAndThenOnlyWeighedAgainstTheCache) {
  // Kept as a function because it has to be called again after the relaunch.
  const auto noPictures = [&] {
    Web::Route("", [](const WebRequest&) { return WebReply{.status = 404}; });
    app.log.AllowError("Error: HTTP 404");
  };
  noPictures();
  // The first item's link is over 3000 characters, so it is refused with a warning on each
  // reading. That makes the warning a count of how often the list was read.
  const std::string list = fmt::format(R"({{"version": 4, "ctaItems": [{{"ctaLink": "https://example.org/{}"}},
      {{"ctaSpriteURL": "https://example.org/a.png", "ctaDescription": "kept"}}]}})",
                                       std::string(3000, 'a'));
  const auto reads = [&] { return app.log.Count("1 of the 2 call-to-action items are refused"); };
  // ASSERT_EQ returns from the function it stands in, so it ends this lambda and not the test.
  const auto refresh = [&] {
    bool finished = false;
    Manager().RefreshConfig(list, [&] { finished = true; });
    EXPECT_TRUE(app.RunUntil([&] { return finished; }));
    ASSERT_EQ(Manager().GetCTAItems().size(), 1u);
    EXPECT_EQ(Manager().GetCTAItems()[0].ctaDescription, "kept");
  };
  refresh();
  EXPECT_EQ(reads(), 1);
  // A mark: taking the list as new would set it back to 0, so a 1 that survives shows that the
  // cache was used.
  Preferences::SetInt("CTA_INDEX", 1);
  refresh();
  app.Relaunch();
  LoadManager();
  noPictures();
  refresh();
  EXPECT_EQ(reads(), 1) << "read once, also over a launch";
  EXPECT_EQ(Preferences::GetInt("CTA_INDEX"), 1) << "taken from the cache, as a list no newer than it is";

  Preferences::DeleteKey("DOWNLOADED_CTA_CONFIG_KEY");
  refresh();
  EXPECT_EQ(reads(), 2) << "with the cache gone, the list is taken as new";
  EXPECT_EQ(Preferences::GetInt("CTA_INDEX"), 0);
  // Now the cache holds version 3 and the list 4. The text is known, but its items are needed, so
  // it has to be read once more and the mark is reset.
  Preferences::SetString("DOWNLOADED_CTA_CONFIG_KEY", R"({"version": 3, "ctaItems": []})");
  Preferences::SetInt("CTA_INDEX", 1);
  refresh();
  EXPECT_EQ(reads(), 3) << "newer than the cache, so its items are needed";
  EXPECT_EQ(Preferences::GetInt("CTA_INDEX"), 0);
  EXPECT_EQ(Json::parse(Preferences::GetString("DOWNLOADED_CTA_CONFIG_KEY"))["version"], 4);

  std::string older = list;
  // The first 4 in the text is the version, so this makes it version 2 and leaves all else as it
  // was.
  older.replace(older.find("4"), 1, "2");
  // The first pass reads the new text and finds it older than the cache; the second recognises it.
  // Together they add one reading.
  for (int time = 0; time < 2; ++time) {
    bool finished = false;
    Manager().RefreshConfig(older, [&] { finished = true; });
    EXPECT_TRUE(finished) << "older than the cache";
  }
  EXPECT_EQ(reads(), 4) << "a list left for the cache is not read again either";
  // A text that fails must not be remembered as read, or the second call would pass over it in
  // silence.
  for (int time = 0; time < 2; ++time) {
    EXPECT_THROW(Manager().RefreshConfig(R"({"version": 5, "ctaItems": [{"ctaLink": 5}]})", {}), ContentError);
  }
  EXPECT_EQ(Manager().GetCTAItems().size(), 1u);
}

// Members that the game does not know, and items past those that it keeps, may be megabytes: the cache holds only
// what the game reads of the items that it keeps, and so does a cache that an earlier version wrote whole, from its
// first reading on. A version that reads the cache reads the same items from it.
TEST_F(CTATest, OnlyWhatTheGameReadsOfTheKeptItemsIsCached) {
  const std::string large(1 << 20, 'u');
  const auto listOf = [&](int version) {
    std::string list = fmt::format(R"({{"notes": "{}", "version": {}, "ctaItems": [)", large, version);
    for (int i = 0; i < 120; ++i) {
      // One megabyte goes into the list's own notes, into items 0 to 2, which are kept, and into
      // 101 to 119, which are past the hundred. So both ways of shedding weight are tested.
      list += fmt::format(R"({}{{"ctaDescription": "d{}", "showDescription": true, "ctaLink": "https://example.org/{}",
                             "future": {{"notes": ["{}"]}}}})",
                          i ? "," : "", i, i, i < 3 || i > 100 ? large : "");
    }
    return list + "]}";
  };
  const auto cached = [] { return Preferences::GetString("DOWNLOADED_CTA_CONFIG_KEY"); };
  const auto expectKept = [&](int version) {
    // A kept item takes less than 200 bytes when written out, so a single megabyte member left in
    // would break this by far.
    ASSERT_LT(cached().size(), 20'000u);
    const Json stored = Json::parse(cached());
    EXPECT_EQ(stored["version"], version);
    ASSERT_EQ(stored["ctaItems"].size(), 100u);
    // The last item that is kept. Members that the list did not give are written out with their
    // default values.
    EXPECT_EQ(stored["ctaItems"][99],
              Json::parse(R"({"usingSpriteURL": false, "ctaSpriteURL": "", "ctaDescription": "d99",
                              "showDescription": true, "ctaLinkText": "", "ctaLink": "https://example.org/99",
                              "ctaLinkIOSOverride": "", "ctaLinkAndroidOverride": ""})"));
    // What was written has to read back as the same items.
    const DownloadedCTAItems again = DownloadedCTAItems::FromJson(cached());
    ASSERT_EQ(again.ctaItems.size(), Manager().GetCTAItems().size());
    for (size_t i = 0; i < again.ctaItems.size(); ++i) {
      EXPECT_EQ(again.ctaItems[i].ctaLink, Manager().GetCTAItems()[i].ctaLink);
      EXPECT_TRUE(again.ctaItems[i].showDescription);
    }
  };
  Manager().RefreshConfig(listOf(5), {});
  expectKept(5);

  // The cache as it would be if written whole. Reading it without a connection has to be enough to
  // shrink it.
  Preferences::SetString("DOWNLOADED_CTA_CONFIG_KEY", listOf(6));
  Manager().RefreshConfigNoInternet();
  expectKept(6);
}

// A list from outside is read in one pass that builds only what the game reads. Whatever it builds still says what is
// wrong as a whole document would.
TEST_F(CTATest, AListIsReadAsAWholeDocumentWouldBe) {
  // The list's record, its ctaItems and the item add three levels around this. So 98 makes 101
  // levels, which are read, and 99 makes 102, which are refused.
  const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // The descriptions that are read are joined with commas. An empty error means that the text has
  // to be read without one.
  struct Case {
    std::string text, descriptions, error;
  };
  // Where a member comes twice the last one counts: the first case gives b and an empty
  // description, hence the comma at its end. A description inside an unknown member is not the
  // item's, a comment is skipped, and null leaves a link at its default. 4294967296 is one more
  // than 32 bits can hold.
  const Case cases[] = {
      {R"({"version": 2, "ctaItems": [{"ctaDescription": "a"}], "ctaItems": [{"ctaDescription": "b"}, {}]})", "b,"},
      {R"(/* a note */ {"ctaItems": [{"ctaDescription": "a", "x": {"ctaDescription": "no"}, "ctaDescription": "c"}]})",
       "c"},
      {R"({"ctaItems": [{"ctaDescription": "a", "ctaLink": null, "x": )" + nested(98) + "}]}", "a"},
      {R"({"version": 2, "ctaItems": [{"ctaDescription": "a"},)", "", "syntax error"},
      {R"({"ctaItems": [{"ctaDescription": "a", "x": )" + nested(99) + "}]}", "", "nested too deeply"},
      {R"([{"ctaDescription": "a"}])", "", "expected a record"},
      {R"({"version": [2], "ctaItems": []})", "", "version: expected a whole number"},
      {R"({"version": 4294967296, "ctaItems": []})", "", "too large"},
      {R"({"ctaItems": {"ctaDescription": "a"}})", "", "ctaItems: expected a list"},
      {R"({"ctaItems": [[{"ctaDescription": "a"}]]})", "", "expected a record"},
      {R"({"ctaItems": [{"ctaDescription": ["a"]}]})", "", "ctaItems[0].ctaDescription"},
      {R"({"ctaItems": [{"ctaLink": [[1], 2, {"a": 3}]}]})", "", "ctaItems[0].ctaLink: expected a text"},
      {R"({"ctaItems": [{}, {"showDescription": {"a": true}}]})", "", "ctaItems[1].showDescription"}};
  for (const auto& [text, descriptions, error] : cases) {
    try {
      std::string read;
      for (const CTAItem& item : DownloadedCTAItems::FromJson(text).ctaItems) {
        read += (read.empty() ? "" : ",") + item.ctaDescription;
      }
      EXPECT_EQ(read, descriptions) << text;
      // Reached only when nothing was thrown, so a text that should have failed is caught here.
      EXPECT_EQ(error, "") << text;
    } catch (const ContentError& failure) {
      EXPECT_THAT(failure.what(), testing::AllOf(testing::StartsWith("ctaConfiguration"), testing::HasSubstr(error)))
          << text;
      // Every message contains the empty text, so the check above would let an unexpected failure
      // pass without this one.
      EXPECT_NE(error, "") << text;
    }
  }
}

TEST_F(CTATest, TheRatingPopupWaitsTwoDaysOrNinety) {
  // No date can be read from this, so the wait begins at the first question.
  Preferences::SetString("DATE_TO_SHOW_KEY", "soon");
  // The waits add up: 47 hours are short of the two days, and 2 more make 49.
  const auto dueAfter = [&](std::chrono::hours wait) {
    app.Clock().start += wait;
    return Manager().ShouldShowRatingsReviewCTA();
  };
  EXPECT_FALSE(dueAfter(0h));
  EXPECT_FALSE(dueAfter(47h));
  EXPECT_TRUE(dueAfter(2h));
  // The 90 days count from now, not from the first question. One hour short of them it is not due,
  // and an hour past them it is.
  Manager().AddRatingsReviewCTADelay(true);
  EXPECT_FALSE(dueAfter(90 * 24h - 1h));
  EXPECT_TRUE(dueAfter(2h));
}

}  // namespace
}  // namespace Uvro
