// A full page of the Trust's timeline as the network sends it for "tweet_mode=extended": every post with its whole
// user, its entities and extended entities, and at its largest: each one shares a post that quotes another, and both
// carry four pictures.
#pragma once

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace Testing::Timeline {

using Engine::Json;

// The end index is exclusive, as the callers compute it: a start of 165 and a seven-character
// hashtag give [165, 172].
inline Json Indices(int from, int to) { return Json::array({from, to}); }

// The span is counted as 23 characters whatever the length of `path`, so a link placed at 110
// covers [110, 133]. The display form keeps at most the first four characters of the path, so
// "GhIjKl2" is shown as "GhIj…".
inline Json LinkEntity(const std::string& path, int from) {
  return {{"url", "https://t.co/" + path},
          {"expanded_url", "https://example.org/uvro/news/" + path + "?utm_source=social&utm_medium=post"},
          {"display_url", "example.org/uvro/news/" + path.substr(0, 4) + "…"},
          {"indices", Indices(from, from + 23)}};
}

// Everything that varies between users follows from `n`, so equal numbers give equal users and a
// test can rebuild the one it expects. The screen name must keep its form, because Share writes
// "uvro_friend_2" into its text by hand.
inline Json User(int n) {
  // Spaced by 7,919, so user 3 gets 1500000000000023757. Such ids lie beyond 2^53, where a double
  // can't hold every integer, which is why the number travels with the same digits as text.
  const std::string id = std::to_string(1'500'000'000'000'000'000 + n * 7'919);
  // A braced list becomes a JSON object when each of its elements is a pair that starts with a
  // string. Real lists are therefore spelled Json::array, even those with one element, so that
  // their shape doesn't depend on what they hold.
  return {{"id", std::stoll(id)},
          {"id_str", id},
          {"name", fmt::format("Uvro Trust friends {} 🐦", n)},
          {"screen_name", fmt::format("uvro_friend_{}", n)},
          {"location", "Wellington, Aotearoa New Zealand"},
          {"description",
           "We rescue, raise and return the Torrik to the wild. Every share helps a chick get home. Volunteers "
           "welcome: see the link below. #Torrik #Conservation"},
          {"url", "https://t.co/AbCdEf" + std::to_string(n)},
          {"entities",
           {{"url", {{"urls", Json::array({LinkEntity("AbCdEf" + std::to_string(n), 0)})}}},
            {"description", {{"urls", Json::array({LinkEntity("GhIjKl" + std::to_string(n), 110)})}}}}},
          {"protected", false},
          {"followers_count", 48'211 + n},
          {"fast_followers_count", 0},
          {"normal_followers_count", 48'211 + n},
          {"friends_count", 1'204},
          {"listed_count", 512},
          {"created_at", "Tue Mar 03 09:15:42 +0000 2009"},
          {"favourites_count", 15'933},
          {"utc_offset", nullptr},
          {"time_zone", nullptr},
          {"geo_enabled", true},
          {"verified", false},
          {"statuses_count", 23'410 + n},
          {"media_count", 4'102},
          {"lang", nullptr},
          {"contributors_enabled", false},
          {"is_translator", false},
          {"is_translation_enabled", false},
          {"profile_background_color", "C0DEED"},
          {"profile_background_image_url", "http://abs.example.org/images/themes/theme1/bg.png"},
          {"profile_background_image_url_https", "https://abs.example.org/images/themes/theme1/bg.png"},
          {"profile_background_tile", false},
          {"profile_image_url", "http://pbs.example.org/profile_images/1234567890/torrik_normal.jpg"},
          {"profile_image_url_https", "https://pbs.example.org/profile_images/1234567890/torrik_normal.jpg"},
          {"profile_banner_url", "https://pbs.example.org/profile_banners/" + id + "/1700000000"},
          {"profile_link_color", "1DA1F2"},
          {"profile_sidebar_border_color", "C0DEED"},
          {"profile_sidebar_fill_color", "DDEEF6"},
          {"profile_text_color", "333333"},
          {"profile_use_background_image", true},
          {"has_extended_profile", true},
          {"default_profile", false},
          {"default_profile_image", false},
          {"pinned_tweet_ids", Json::array({1'700'000'000'000'000'000 + n})},
          {"pinned_tweet_ids_str", Json::array({std::to_string(1'700'000'000'000'000'000 + n)})},
          {"has_custom_timelines", true},
          {"can_dm", false},
          {"can_media_tag", true},
          {"following", false},
          {"follow_request_sent", false},
          {"notifications", false},
          {"muting", false},
          {"blocking", false},
          {"blocked_by", false},
          {"want_retweets", false},
          {"advertiser_account_type", "none"},
          {"advertiser_account_service_levels", Json::array()},
          {"business_profile_state", "none"},
          {"translator_type", "none"},
          {"withheld_in_countries", Json::array()},
          {"require_some_consent", false}};
}

// The "fit" sizes that Picture asks for keep the 4:3 shape of its 2048 by 1536 original (1200 by
// 900, 680 by 510); the cropped thumb is square.
inline Json Size(int w, int h, const char* resize) { return {{"w", w}, {"h", h}, {"resize", resize}}; }

// The same picture is described at several scales, so its numbers belong together: the face box at
// x 812 of 2048 becomes 475 of 1200 and 269 of 680, rounded down. Changing the original size means
// working out the sizes, focus rectangles and face boxes again.
inline Json Picture(int64_t id, int from) {
  // The file name uses only the last five digits of the id, without leading zeros, so pictures
  // whose ids are 100,000 apart share a file name while their id and media key still differ.
  const std::string key = fmt::format("3_{}", id), file = fmt::format("media/F{}xYz.jpg", id % 100'000);
  return {{"id", id},
          {"id_str", std::to_string(id)},
          {"indices", Indices(from, from + 23)},
          {"media_url", "http://pbs.example.org/" + file},
          {"media_url_https", "https://pbs.example.org/" + file},
          {"url", "https://t.co/MeDiA" + std::to_string(id % 1000)},
          {"display_url", "pic.example.org/MeDiA" + std::to_string(id % 1000)},
          {"expanded_url", fmt::format("https://example.org/uvro_trust/status/{}/photo/1", id)},
          {"type", "photo"},
          {"original_info",
           {{"width", 2048},
            {"height", 1536},
            {"focus_rects", Json::array({{{"x", 0}, {"y", 389}, {"w", 2048}, {"h", 1147}},
                                         {{"x", 256}, {"y", 0}, {"w", 1536}, {"h", 1536}},
                                         {{"x", 350}, {"y", 0}, {"w", 1347}, {"h", 1536}},
                                         {{"x", 640}, {"y", 0}, {"w", 768}, {"h", 1536}},
                                         {{"x", 0}, {"y", 0}, {"w", 2048}, {"h", 1536}}})}}},
          {"sizes",
           {{"thumb", Size(150, 150, "crop")},
            {"small", Size(680, 510, "fit")},
            {"medium", Size(1200, 900, "fit")},
            {"large", Size(2048, 1536, "fit")}}},
          {"media_key", key},
          {"ext_alt_text", "A Torrik chick, two weeks old, in the hands of a volunteer at the rescue centre."},
          {"ext_media_availability", {{"status", "Available"}}},
          {"features",
           {{"large", {{"faces", Json::array({{{"x", 812}, {"y", 402}, {"h", 210}, {"w", 210}}})}}},
            {"medium", {{"faces", Json::array({{{"x", 475}, {"y", 235}, {"h", 123}, {"w", 123}}})}}},
            {"small", {{"faces", Json::array({{{"x", 269}, {"y", 133}, {"h", 69}, {"w", 69}}})}}},
            {"orig", {{"faces", Json::array({{{"x", 812}, {"y", 402}, {"h", 210}, {"w", 210}}})}}}}}};
}

// The bounding box follows GeoJSON: longitude before latitude, and a polygon is a list of rings,
// which makes three levels of arrays around the numbers even for one ring. The box holds the point
// that Post gives as its own position, 174.77 by -41.28.
inline Json Place() {
  return {{"id", "0133b4a3d4e5f6a7"},
          {"url", "https://api.example.org/1.1/geo/id/0133b4a3d4e5f6a7.json"},
          {"place_type", "city"},
          {"name", "Wellington City"},
          {"full_name", "Wellington City, New Zealand"},
          {"country_code", "NZ"},
          {"country", "New Zealand"},
          {"contained_within", Json::array()},
          {"bounding_box",
           {{"type", "Polygon"},
            {"coordinates", Json::array({Json::array({Json::array({174.6, -41.36}), Json::array({174.9, -41.36}),
                                                      Json::array({174.9, -41.14}), Json::array({174.6, -41.14})})})}}},
          {"attributes", Json::object()}};
}

// One post of its own, with four pictures, tagged with `tags`.
inline Json Post(int64_t id, int userNumber, const std::vector<std::string>& tags) {
  // This part is 164 characters long, and every index below is counted from its end. Positions
  // come from size(), which counts bytes, so they equal character positions only while the text
  // and the tags are ASCII.
  std::string text =
      "Twelve Torrik chicks went home to the forest this week, thanks to the volunteers who raised them by hand. "
      "Run with them in Pellowin, and share to help the next ones";
  Json hashtags = Json::array();
  for (const std::string& tag : tags) {
    // The entity has to be made before the text grows, since it reads the old length. With 164
    // characters so far, "Torrik" gets [165, 172]: the space at 164 is skipped and the span
    // includes the hash sign.
    hashtags.push_back({{"text", tag}, {"indices", Indices(int(text.size()) + 1, int(text.size() + tag.size()) + 2)}});
    text += " #" + tag;
  }
  // One past the space that the next line adds. After the single tag "Torrik" the text is 172
  // long, so the link is placed at 173, the displayed range ends at 196 and the pictures' link is
  // placed at 197.
  const int linkAt = int(text.size()) + 1;
  text += " https://t.co/LiNk" + std::to_string(id % 1000) + " https://t.co/MeDiA" + std::to_string(id % 1000);
  Json pictures = Json::array();
  // All four pictures get the same indices, because a single link in the text stands for the whole
  // set. Multiplying by 10 before adding `i` leaves room for the four, so neighbouring posts never
  // share a picture id: post ids ending in 998 and 999 give pictures ending in 9980 to 9983 and
  // 9990 to 9993.
  for (int i = 0; i < 4; ++i)
    pictures.push_back(Picture(1'600'000'000'000'000'000 + id % 1'000'000'000 * 10 + i, linkAt + 24));
  const std::string idText = std::to_string(id);
  // The plain entities name only the first picture and the extended ones name all four, so a
  // reader that wants every picture must use the latter. "geo" puts latitude first, while
  // "coordinates" puts longitude first.
  return {{"created_at", "Wed Jun 11 08:02:17 +0000 2025"},
          {"id", id},
          {"id_str", idText},
          {"full_text", text},
          {"truncated", false},
          {"display_text_range", Indices(0, linkAt + 23)},
          {"entities",
           {{"hashtags", hashtags},
            {"symbols", Json::array()},
            {"user_mentions", Json::array({{{"screen_name", "uvro_trust"},
                                            {"name", "Uvro Trust"},
                                            {"id", 1'234'567'890'123'456'789},
                                            {"id_str", "1234567890123456789"},
                                            {"indices", Indices(0, 11)}}})},
            {"urls", Json::array({LinkEntity("LiNk" + std::to_string(id % 1000), linkAt)})},
            {"media", Json::array({pictures[0]})}}},
          {"extended_entities", {{"media", pictures}}},
          {"source", R"(<a href="https://mobile.example.org" rel="nofollow">Social for Android</a>)"},
          {"in_reply_to_status_id", nullptr},
          {"in_reply_to_status_id_str", nullptr},
          {"in_reply_to_user_id", nullptr},
          {"in_reply_to_user_id_str", nullptr},
          {"in_reply_to_screen_name", nullptr},
          {"user", User(userNumber)},
          {"geo", {{"type", "Point"}, {"coordinates", Json::array({-41.28, 174.77})}}},
          {"coordinates", {{"type", "Point"}, {"coordinates", Json::array({174.77, -41.28})}}},
          {"place", Place()},
          {"contributors", nullptr},
          {"is_quote_status", false},
          {"retweet_count", 142},
          {"favorite_count", 1'096},
          {"favorited", false},
          {"retweeted", false},
          {"possibly_sensitive", false},
          {"possibly_sensitive_appealable", false},
          {"lang", "en"}};
}

// Works on its own copy of `post` and embeds a full copy of `quoted`, so later changes to either
// argument don't reach the result. `quoted` must already hold "id" and a text "id_str", because
// looking up a missing key in a const Json is undefined.
inline Json Quoting(Json post, const Json& quoted) {
  const std::string idText = quoted["id_str"];
  post["is_quote_status"] = true;
  post["quoted_status_id"] = quoted["id"];
  post["quoted_status_id_str"] = idText;
  // Dropping 15 characters leaves the last four of a 19-digit id: 1799999999999999998 gives
  // "9998". An id with fewer than 15 digits would make substr throw.
  post["quoted_status_permalink"] = {{"url", "https://t.co/QuOtE" + idText.substr(15)},
                                     {"expanded", "https://example.org/uvro_friend/status/" + idText},
                                     {"display", "example.org/uvro_friend/…"}};
  post["quoted_status"] = quoted;
  return post;
}

// The Trust's share of a post that quotes another; the network repeats the quoted post beside the shared one.
inline Json Share(int64_t id, const std::vector<std::string>& tags) {
  // The three posts take neighbouring ids and separate users: the quoted one is oldest and by user
  // 3, the shared one is by user 2 and the share itself by user 1. The quoted post has no location
  // tag, so a location can come only from `tags`.
  const Json quoted = Post(id - 2, 3, {"Torrik"});
  const Json shared = Quoting(Post(id - 1, 2, tags), quoted);
  Json share = Quoting(Post(id, 1, tags), quoted);
  // The text comes from the shared post, not from the share's own, as the links in a text depend
  // on the id of its post.
  share["full_text"] = "RT @uvro_friend_2: " + std::string(shared["full_text"]);
  // `shared` already contains its quoted post, so one share holds four posts in all: itself, the
  // shared one and the quoted one twice. A page of 30 thus carries 120 posts and as many users.
  share["retweeted_status"] = shared;
  return share;
}

// Newest first; post i is tagged with location i modulo 27, after a tag that is not a location.
inline Json FullPage(std::span<const std::string_view> locations, int posts = 30) {
  // Starts as an empty array and not as null, so a page of zero posts is still a list.
  Json page = Json::array();
  for (int i = 0; i < posts; ++i) {
    // `locations` must not be empty, or the remainder divides by zero. With 27 locations and 30
    // posts, the last three posts repeat locations 0 to 2. Steps of 1,000 keep the three ids used
    // by one share clear of the next share's.
    page.push_back(
        Share(1'800'000'000'000'000'000 - i * 1'000, {"Torrik", std::string(locations[i % locations.size()])}));
  }
  return page;
}

}  // namespace Testing::Timeline
