/*
 * Keeps the call-to-action list in force, fetches its pictures and times the rate-us popup. A text
 * from the cloud is parsed, weighed by version against the cached list, and either dropped or
 * cached and put in force, after which its pictures are downloaded in coroutines. The cached list,
 * or else the built-in one, serves when the cloud has nothing newer or cannot be reached. Pictures
 * are found by the file name in their address, so downloading, reading and clearing the folder
 * must all derive it the same way.
 */
#include "data/cta/cta_manager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <functional>
#include <set>
#include <unordered_set>

#include "data/constants.h"
#include "engine/core/ascii.h"
#include "engine/core/cloud_text.h"
#include "engine/core/counted.h"
#include "engine/core/dates.h"
#include "engine/net/web.h"
#include "engine/storage/files.h"
#include "engine/storage/preferences.h"

namespace Uvro {
namespace {

constexpr char kCachedListKey[] = "DOWNLOADED_CTA_CONFIG_KEY";
constexpr char kRatingDateKey[] = "DATE_TO_SHOW_KEY";
constexpr std::chrono::days kShortDelay{2}, kLongDelay{90};

constexpr char kCachedTextKey[] = "DOWNLOADED_CTA_CONFIG_FINGERPRINT";  // of the cloud's text whose list is cached

// A list that an earlier version cached whole, or with an item that is now refused, is kept as this one keeps it from
// then on.
std::optional<DownloadedCTAItems> CachedList() {
  if (!Preferences::HasKey(kCachedListKey)) return std::nullopt;
  try {
    const std::string text = Preferences::GetString(kCachedListKey);
    DownloadedCTAItems list = DownloadedCTAItems::FromJson(text);
    // Writing the cleaned list back makes the next read find nothing to change, so the warnings
    // about refused items are not repeated at each read.
    if (std::string kept = list.ToJson(); kept != text) Preferences::SetString(kCachedListKey, kept);
    return list;
  } catch (const ContentError& error) {
    Log::Warning("The cached call-to-action list is ignored: {}", Log::Quote(error.what()));
    // A damaged cache counts as none, so the next usable list from the cloud replaces it whatever
    // its version.
    return std::nullopt;
  }
}

// The standard promises the same hash only within one run of a program. A stored fingerprint that
// no longer matches just means that the text is read again.
uint64_t Fingerprint(std::string_view text) { return std::hash<std::string_view>()(text) ^ text.size(); }

bool HasOverlongAddress(const CTAItem& item) {
  return std::ranges::any_of(
      std::array{&item.ctaSpriteURL, &item.ctaLink, &item.ctaLinkIOSOverride, &item.ctaLinkAndroidOverride},
      [](const std::string* address) { return address->size() > DownloadedCTAItems::kMaxAddressLength; });
}

bool HasOverlongText(const CTAItem& item) {
  return std::max(item.ctaDescription.size(), item.ctaLinkText.size()) > DownloadedCTAItems::kMaxTextLength;
}

// A name, a dot, and three or four letters, digits or underscores.
bool LooksLikeFileName(std::string_view text) {
  // The last dot decides, so "a.b.png" is judged by "png". A dot at the very start leaves no name
  // and is refused, and so is an ending of two letters, as in "a.gz".
  const size_t dot = text.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  const std::string_view ending = text.substr(dot + 1);
  return (ending.size() == 3 || ending.size() == 4) &&
         std::ranges::all_of(ending, [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

bool IsWebAddress(std::string_view address) {
  // Eight characters are enough for the longer of the two schemes, and substr copes with a shorter
  // address. The case of the letters does not matter.
  const std::string scheme = Ascii::ToLower(address.substr(0, 8));
  return scheme.starts_with("http://") || scheme.starts_with("https://");
}

// A list from outside may be long, so only its first few pictures have lines of their own in the log.
constexpr int kPicturesWithLines = 5;

}  // namespace

// What one list's pictures came to, said once they have all come or failed.
struct TorrikCTAManager::Batch {
  // Held up by the Counted object in each Download, so it falls on every way out of that routine.
  int left = 0;  // still on their way
  int lines = 0;
  bool problemLeftOut = false;
  int refused = 0;
  int failed = 0;
  std::string firstFailure;

  void Failed(std::string why) {
    if (failed++ == 0) firstFailure = std::move(why);
  }

  void Note(LogLevel level, const std::string& text) {
    // Counts on past the limit so that Report can say how many were left out: after 8 notes, 5 are
    // written and 3 reported.
    if (++lines <= kPicturesWithLines) {
      Log::Write(level, text);
    } else {
      // Remembers that a warning was among the lines left out, so that their summary is logged as
      // a warning too.
      problemLeftOut |= level != LogLevel::Info;
    }
  }

  void Report() const {
    if (lines > kPicturesWithLines) {
      Log::Write(problemLeftOut ? LogLevel::Warning : LogLevel::Info,
                 fmt::format("{} more lines about call-to-action pictures are left out of the log",
                             lines - kPicturesWithLines));
    }
    if (refused) {
      Log::Warning("Call-to-action pictures refused as larger than {} pixels on a side or {} in all: {}",
                   kMaxPictureSide, kMaxPicturePixels, refused);
    }
    if (failed) {
      Log::Warning("Call-to-action pictures that did not come, and are left out: {}; the first for this reason: {}",
                   failed, Log::Quote(firstFailure));
    }
  }
};

DownloadedCTAItems DownloadedCTAItems::FromJson(std::string_view text) {
  static const CloudShape shape{.members = {"version"},
                                .list = "ctaItems",
                                .maxItems = kMaxItems,
                                .itemMembers =
                                    [] {
                                      // The known names come from CTAItem's own Describe, so a
                                      // field added there is read here without a change. ToJson
                                      // lists its members by hand and has to be extended as well.
                                      CTAItem item;
                                      return KnownFieldNames(Fields::Of(item));
                                    }(),
                                .maxListed = 0};  // an item holds no lists: one is wrong however long
  const auto [data, leftOut] = ReadShaped(text, "ctaConfiguration", shape);
  if (!data.IsRecord()) data.Fail("expected a record");
  DownloadedCTAItems list;
  // A missing version stays 0, which RefreshConfig takes, together with an empty list, to mean
  // that nothing is published.
  if (data["version"]) list.version = data["version"].Int();
  const std::vector<Data> items = data["ctaItems"].Items();
  // The total for the warnings includes what was cut off: of 130 items, 100 are read, 30 are left
  // out, and this gives 130.
  const size_t all = items.size() + leftOut;
  size_t overlongAddresses = 0, overlongTexts = 0;
  for (const Data& read : items) {
    CTAItem item;
    ReadKnownFields(Fields::Of(item), read);
    // An item with both faults counts as one with an overlong address alone, so the two warnings
    // never count the same item twice.
    const bool address = HasOverlongAddress(item), text = !address && HasOverlongText(item);
    overlongAddresses += address;
    overlongTexts += text;
    if (!address && !text) list.ctaItems.push_back(std::move(item));
  }
  if (overlongAddresses) {
    Log::Warning("{} of the {} call-to-action items are refused: an address is longer than {} bytes", overlongAddresses,
                 all, kMaxAddressLength);
  }
  if (overlongTexts) {
    Log::Warning("{} of the {} call-to-action items are refused: a text is longer than {} bytes", overlongTexts, all,
                 kMaxTextLength);
  }
  if (leftOut) Log::Warning("{} call-to-action items after the first {} are left out", leftOut, kMaxItems);
  return list;
}

std::string DownloadedCTAItems::ToJson() const {
  Json items = Json::array();
  for (const CTAItem& item : ctaItems) {
    items.push_back({{"usingSpriteURL", item.usingSpriteURL},
                     {"ctaSpriteURL", item.ctaSpriteURL},
                     {"ctaDescription", item.ctaDescription},
                     {"showDescription", item.showDescription},
                     {"ctaLinkText", item.ctaLinkText},
                     {"ctaLink", item.ctaLink},
                     {"ctaLinkIOSOverride", item.ctaLinkIOSOverride},
                     {"ctaLinkAndroidOverride", item.ctaLinkAndroidOverride}});
  }
  // By default the library throws on text that is not valid UTF-8; the replace handler puts a
  // substitute character there, so a bad string from outside cannot stop the list from being
  // cached.
  return Json{{"version", version}, {"ctaItems", std::move(items)}}.dump(-1, ' ', false,
                                                                         Json::error_handler_t::replace);
}

void TorrikCTAManager::Describe(Fields& f) {
  SingletonPattern::Describe(f);
  f("_config", _config);
  f("_downloadingBlocker", _downloadingBlocker);
}

// What an older version kept of older lists goes: the folder holds the pictures of the cached list alone.
void TorrikCTAManager::OnStarted() {
  ShowBlocker(false);
  const auto cached = CachedList();
  // Without a cached list no name is kept, and the folder is emptied.
  KeepOnlyPicturesOf(cached ? cached->ctaItems : std::vector<CTAItem>());
}

void TorrikCTAManager::ShowBlocker(bool shown) {
  if (_downloadingBlocker) _downloadingBlocker->SetActive(shown);
}

// The same text as the last one read, in this launch or when its list was cached, is not read again: what it said is
// known, and it is only weighed against the cache again.
std::optional<TorrikCTAManager::ReadBefore> TorrikCTAManager::ReadBeforeAs(uint64_t fingerprint) const {
  // The reading in memory comes first because it also holds an error or the fact that nothing is
  // published, neither of which is stored in the preferences.
  if (_lastRead && _lastRead->fingerprint == fingerprint) return _lastRead;
  uint64_t cachedText = 0;
  int version = 0;
  const std::string stored = Preferences::GetString(kCachedTextKey);
  // Reads back what RefreshConfig stores, the fingerprint in hexadecimal and then the version:
  // "1f3a 7" is version 7. An empty or damaged entry yields fewer than two values and counts as
  // not read.
  if (std::sscanf(stored.c_str(), "%" SCNx64 " %d", &cachedText, &version) == 2 && cachedText == fingerprint) {
    return ReadBefore{.fingerprint = fingerprint, .version = version};
  }
  return std::nullopt;
}

void TorrikCTAManager::RefreshConfig(const std::string& pSerializedString, Action pOnRefreshFinished) {
  const uint64_t fingerprint = Fingerprint(pSerializedString);
  std::optional<DownloadedCTAItems> cloud;
  std::optional<ReadBefore> read = ReadBeforeAs(fingerprint);
  // A text that has failed before fails again with the same reason, without being parsed.
  if (read && !read->error.empty()) throw ContentError(read->error);
  if (!read) {
    try {
      cloud = DownloadedCTAItems::FromJson(pSerializedString);
    } catch (const ContentError& error) {
      // The failure is remembered before it is passed on; the list in force and the cache stay as
      // they were.
      _lastRead = ReadBefore{.fingerprint = fingerprint, .error = error.what()};
      throw;
    }
    read = ReadBefore{.fingerprint = fingerprint,
                      .version = cloud->version,
                      .nothingPublished = cloud->version == 0 && cloud->ctaItems.empty()};
  }
  _lastRead = read;
  // With version 5 cached, a cloud list of version 5 or 4 is passed over and one of 6 is taken.
  // New content under an old number therefore does not reach the game.
  if (const auto cached = CachedList(); read->nothingPublished || (cached && cached->version >= read->version)) {
    _ctaItems = cached ? cached->ctaItems : _config->ctaItems;
    // No picture is fetched on this path, so the caller is told before RefreshConfig returns.
    if (pOnRefreshFinished) pOnRefreshFinished();
    return;
  }
  if (!cloud) cloud = DownloadedCTAItems::FromJson(pSerializedString);  // read before, but its list is no longer cached
  // The stored turn belonged to the list being replaced, so the new one starts from its first
  // item.
  Preferences::SetInt(Constants::CTAIndex, 0);
  Preferences::SetString(kCachedListKey, cloud->ToJson());
  Preferences::SetString(kCachedTextKey, fmt::format("{:x} {}", fingerprint, cloud->version));
  // The move empties cloud's items, so the list has to be written to the cache before it.
  _ctaItems = std::move(cloud->ctaItems);
  KeepOnlyPicturesOf(_ctaItems);
  // The routine gets a copy of the items, since a later refresh may replace _ctaItems while the
  // pictures are still coming.
  DownloadImages(_ctaItems, std::move(pOnRefreshFinished));
}

void TorrikCTAManager::RefreshConfigNoInternet() {
  const auto cached = CachedList();
  _ctaItems = cached ? cached->ctaItems : _config->ctaItems;
}

void TorrikCTAManager::DownloadImages(std::vector<CTAItem> pCTAItems, Action pOnDownloadFinished) {
  StartRoutine(DownloadAll(std::move(pCTAItems), std::move(pOnDownloadFinished)));
}

// Each file is asked for once; a few are on their way at a time, over all the lists.
Routine TorrikCTAManager::DownloadAll(std::vector<CTAItem> items, Action onFinished) {
  // Shared with each Download, which may still be adding to it long after the blocker is gone. The
  // items and the callback are taken by value for the same reason: a coroutine outlives the call
  // that started it.
  const auto batch = std::make_shared<Batch>();
  // A web address is asked for once for each file that it names; any other address is noted once.
  std::unordered_set<std::string> files, others;
  for (const CTAItem& item : items) {
    const auto file = GetDownloadedSpriteFilePath(GetSpriteFilename(item.ctaSpriteURL));
    const bool web = !file.empty() && IsWebAddress(item.ctaSpriteURL);
    // Two addresses that end in the same file name share one file, so only the first is fetched.
    // Addresses that cannot be used are told apart by their full text.
    if (!(web ? files.insert(file.string()) : others.insert(item.ctaSpriteURL)).second) continue;
    StartRoutine(Download(item.ctaSpriteURL, batch));
  }
  // Relies on each Download having run up to its first wait when StartRoutine returns; one that
  // had nothing to fetch has already lowered the count again.
  if (batch->left > 0) {
    ++_blocking;
    ShowBlocker(true);
    // Unscaled time keeps the limit the same while the game is slowed or paused.
    const double until = Time::UnscaledNow() + kBlockerSeconds;
    co_await Until([batch, until] { return batch->left == 0 || Time::UnscaledNow() >= until; });
    // Lists can overlap, and the blocker goes only when the last one that raised it is done with
    // it.
    if (--_blocking == 0) ShowBlocker(false);
  }
  // May run while pictures are still on their way, so the caller cannot count on having them all.
  if (onFinished) onFinished();
  co_await Until([batch] { return batch->left == 0; });
  batch->Report();
  KeepOnlyPicturesOf(_ctaItems);  // what came of a list that a newer one has replaced meanwhile
}

Routine TorrikCTAManager::Download(std::string address, std::shared_ptr<Batch> batch) {
  // Has to stand before the first way out, so that the batch counts this picture from its start to
  // its end.
  const Counted counted(batch->left);
  const auto file = GetDownloadedSpriteFilePath(GetSpriteFilename(address));
  if (file.empty() || !IsWebAddress(address)) {
    // An empty address just means an item without a picture, and is not worth a line.
    if (!address.empty()) batch->Note(LogLevel::Warning, "Not the web address of a picture: " + Log::Quote(address));
    co_return;
  }
  if (OutsidePictures::HasKept(file)) {
    batch->Note(LogLevel::Info, "Using already downloaded image at: " + file.string());
    co_return;
  }
  // Kept under the name that GetSpriteFilename found, which is how KeepOnlyPicturesOf recognises
  // it later.
  const OutsidePictures::Result result = co_await _pictures.Keep(address, file.filename().string());
  if (result.outcome == OutsidePictures::Outcome::Refused) ++batch->refused;
  if (result.outcome == OutsidePictures::Outcome::Failed) batch->Failed(result.why);
}

void TorrikCTAManager::KeepAtPopupSize(const std::filesystem::path& pFile) { StartRoutine(Shrink(pFile)); }

Routine TorrikCTAManager::Shrink(std::filesystem::path file) {
  const std::string failure = co_await _pictures.Refit(file);
  if (!failure.empty()) Log::Warning("A kept call-to-action picture is not shrunk: {}: {}", file.string(), failure);
}

std::string TorrikCTAManager::GetSpriteFilename(const std::string& pURL) {
  std::string address;
  address.reserve(pURL.size());
  for (size_t at = 0; at < pURL.size();) {
    // Without a further "%2F" this is the end of the text: the rest is copied and the loop ends.
    // Otherwise the three characters become one slash.
    const size_t escaped = std::min(pURL.find("%2F", at), pURL.size());
    address.append(pURL, at, escaped - at);
    if (escaped < pURL.size()) address += '/';
    at = escaped + 3;
  }
  // The first piece that looks like a file and is not a folder on the way.
  for (std::string_view rest = address;;) {
    const size_t end = rest.find_first_of("/\\&?");
    const bool last = end == std::string_view::npos;
    const std::string_view piece = rest.substr(0, end);
    // For "o/CTA%2Fpic.png?alt=media" the pieces are "o", "CTA" and "pic.png", and the last of
    // these is returned because a question mark follows it. A piece before a slash is passed over
    // even if it has a fitting ending, as a host name can.
    if ((last || rest[end] == '?' || rest[end] == '&') && LooksLikeFileName(piece)) return std::string(piece);
    if (last) return {};
    rest.remove_prefix(end + 1);
  }
}

// One source for the member _pictures and for the static GetDownloadedSpriteFilePath, so that both
// mean the same folder. It is static because _pictures is initialised from it.
OutsidePictures::Settings TorrikCTAManager::PictureSettings() {
  return {.folder = "CTA_Images",
          .box = kPictureBox,
          .limits = {.maxSide = kMaxPictureSide, .maxPixels = kMaxPicturePixels},
          .fetchesAtOnce = kFetchesAtOnce,
          .fetchSeconds = kFetchSeconds};
}

std::filesystem::path TorrikCTAManager::GetDownloadedSpriteFilePath(const std::string& pFileName) {
  return OutsidePictures(PictureSettings()).FileFor(pFileName);
}

std::optional<std::string> TorrikCTAManager::ReadDownloadedSprite(const std::filesystem::path& pFile) {
  return OutsidePictures::ReadKept(pFile);
}

void TorrikCTAManager::KeepOnlyPicturesOf(const std::vector<CTAItem>& items) {
  std::set<std::string> names;
  for (const CTAItem& item : items) {
    // An address without a usable file name adds nothing, so it protects no file from removal.
    if (const auto file = GetDownloadedSpriteFilePath(GetSpriteFilename(item.ctaSpriteURL)); !file.empty()) {
      names.insert(file.filename().string());
    }
  }
  _pictures.KeepOnly(names);
}

void TorrikCTAManager::AddRatingsReviewCTADelay(bool pLongDelay) {
  // Replaces any earlier date. It is kept in UTC, so a change of time zone does not move it.
  Preferences::SetString(kRatingDateKey, Dates::ToRoundTrip(Time::UtcNow() + (pLongDelay ? kLongDelay : kShortDelay)));
}

bool TorrikCTAManager::ShouldShowRatingsReviewCTA() {
  const auto due = Dates::ParseRoundTrip(Preferences::GetString(kRatingDateKey));
  // A missing or unreadable date starts the short delay, and this call still says no. Once the
  // date has passed, each call says yes until AddRatingsReviewCTADelay sets a new one.
  if (!due) AddRatingsReviewCTADelay(false);
  return due && Time::UtcNow() > *due;
}

}  // namespace Uvro
