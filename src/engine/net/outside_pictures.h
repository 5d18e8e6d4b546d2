// Pictures from outside, kept at the size that fits a box: each is fetched a few at a time and within a short time,
// judged at the size that its decoder reads from its header, decoded and fitted to the box off the main thread, and
// kept as PNG in a folder of the data folder's own, which holds only the pictures that its user still names.
#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "engine/core/task.h"
#include "engine/net/message.h"
#include "engine/ui/picture_codec.h"

namespace Engine {

class OutsidePictures {
 public:
  struct Settings {
    std::string folder;  // in the data folder
    Int2 box{1, 1};
    PictureCodec::Limits limits;  // a picture larger than these is refused at its header
    int fetchesAtOnce = 3;
    double fetchSeconds = 10;
  };
  // The largest kept file that is read back: no reply, and so no kept picture, is larger.
  static constexpr size_t kMaxFileBytes = kMaxReplyBytes;

  enum class Outcome { Kept, Refused, Failed };
  struct Result {
    Outcome outcome = Outcome::Failed;
    std::string why;  // of a failure
  };

  explicit OutsidePictures(Settings settings) : settings_(std::move(settings)) {}
  const Settings& Configured() const { return settings_; }

  // Where a picture of that plain file name is kept; empty for anything but a plain file name.
  std::filesystem::path FileFor(std::string_view name) const;
  // Fetches the picture at the web address and keeps it under that plain file name.
  Task<Result> Keep(std::string address, std::string name);
  // A kept picture larger than the box, as an earlier version kept them, is fitted to it; one that is no picture, or
  // beyond the limits, is removed. Empty, or why it was not fitted.
  Task<std::string> Refit(std::filesystem::path file);
  // The bytes of a kept picture: none for what is not a plain file within kMaxFileBytes.
  static std::optional<std::string> ReadKept(const std::filesystem::path& file);
  // Whether a picture is kept there: a plain file within kMaxFileBytes. Anything else at its name (a FIFO, a folder, a
  // link) is removed, never followed, so that the picture is fetched anew in its place.
  static bool HasKept(const std::filesystem::path& file);

  // Removes every picture but those named, and whatever else lies in the folder, without following a link.
  void KeepOnly(const std::set<std::string>& names) const;

 private:
  Settings settings_;
  int fetching_ = 0;  // on their way, of all the pictures
};

}  // namespace Engine
