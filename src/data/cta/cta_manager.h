// The call-to-action items in use, their downloaded pictures, and the date of the next rate-us popup.
// The manager sits in the start scene.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "data/cta/cta_config.h"
#include "engine/net/outside_pictures.h"
#include "shell/common/singleton.h"

namespace Uvro {

// The cloud's list, title data "ctaConfiguration".
struct DownloadedCTAItems {
  // Longer than any real address: an item with a longer picture address or link is refused, with one warning a list.
  static constexpr size_t kMaxAddressLength = 2048;
  // Far more than a popup's sentence or a button's label: an item with a longer description or link text is refused.
  static constexpr size_t kMaxTextLength = 1000;
  // Far more than are ever shown, one at the end of a level: those after the first so many are left out.
  static constexpr size_t kMaxItems = 100;

  int version = 0;
  std::vector<CTAItem> ctaItems;

  // Items past the first kMaxItems are not read at all, nor members that the game does not know.
  static DownloadedCTAItems FromJson(std::string_view text);  // throws ContentError
  // The version and what the game reads of each item, as the cache keeps it: an earlier version reads it the same.
  std::string ToJson() const;
};

class TorrikCTAManager : public SingletonPattern<TorrikCTAManager> {
 public:
  // The box that the popup's picture fills in the reference layout: a picture is kept at the size that fits it, so
  // that showing it costs a frame.
  static constexpr Int2 kPictureBox{788, 591};
  // Far beyond that box, and beyond a phone's photo: a larger picture is refused from its header, before it is decoded.
  static constexpr int kMaxPictureSide = 4096;
  static constexpr int64_t kMaxPicturePixels = int64_t{kMaxPictureSide} * 3072;
  // A few pictures come at a time, each within a short time, and the blocker covers the map for no longer than this
  // in all, however slowly the hosts answer; those still on their way then come in the background, for a later popup.
  static constexpr int kFetchesAtOnce = 3;
  static constexpr double kFetchSeconds = 10;
  static constexpr double kBlockerSeconds = 3;

  // Takes the cloud's list when it is newer than the cached one, and then finishes once its pictures have come.
  // Throws ContentError for a text that is no such list, changing nothing.
  void RefreshConfig(const std::string& pSerializedString, Action pOnRefreshFinished);
  void RefreshConfigNoInternet();                                        // the cached list, or the built-in one
  const std::vector<CTAItem>& GetCTAItems() const { return _ctaItems; }  // empty until a refresh

  // The missing ones, as PNG at the size of the popup's picture. It finishes once they have come, or once the blocker
  // has had its time, and the rest go on coming; they are decoded off the main thread. The folder keeps only the
  // pictures of the list in force: those of an older list go once a newer one is taken, and at start.
  void DownloadImages(std::vector<CTAItem> pCTAItems, Action pOnDownloadFinished);
  // A kept picture larger than the popup's, as an older version kept them, is shrunk in the background for the next
  // popup; one beyond the limits is removed.
  void KeepAtPopupSize(const std::filesystem::path& pFile);
  static std::string GetSpriteFilename(const std::string& pURL);  // empty when it has none
  // Empty for anything but a plain file name.
  static std::filesystem::path GetDownloadedSpriteFilePath(const std::string& pFileName);
  // The bytes of a kept picture; none for what is missing or is not a plain file of a kept picture's size.
  static std::optional<std::string> ReadDownloadedSprite(const std::filesystem::path& pFile);

  bool ShouldShowRatingsReviewCTA();               // the first ask arms it for two days later
  void AddRatingsReviewCTADelay(bool pLongDelay);  // 90 days, or 2

  void Describe(Fields& f) override;
  void OnStarted() override;

 private:
  struct Batch;
  Routine DownloadAll(std::vector<CTAItem> items, Action onFinished);
  Routine Download(std::string address, std::shared_ptr<Batch> batch);
  Routine Shrink(std::filesystem::path file);
  void ShowBlocker(bool shown);
  void KeepOnlyPicturesOf(const std::vector<CTAItem>& items);
  static OutsidePictures::Settings PictureSettings();

  // What the last text read from the cloud said, so that the same text at the next entry to the map is not read again.
  struct ReadBefore {
    uint64_t fingerprint = 0;
    int version = 0;
    bool nothingPublished = false;
    std::string error;  // why it could not be used
  };
  std::optional<ReadBefore> ReadBeforeAs(uint64_t fingerprint) const;

  std::shared_ptr<CTAConfig> _config;
  Ref<SceneObject> _downloadingBlocker;  // may be absent
  std::vector<CTAItem> _ctaItems;
  std::optional<ReadBefore> _lastRead;
  OutsidePictures _pictures{PictureSettings()};
  int _blocking = 0;  // lists whose blocker is up
};

}  // namespace Uvro
