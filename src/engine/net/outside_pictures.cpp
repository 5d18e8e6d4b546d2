#include "engine/net/outside_pictures.h"

#include <sys/stat.h>

#include <algorithm>
#include <system_error>

#include "engine/app/app.h"
#include "engine/core/counted.h"
#include "engine/core/log.h"
#include "engine/core/workers.h"
#include "engine/net/web.h"
#include "engine/render/graphics.h"
#include "engine/storage/files.h"
#include "engine/ui/sprite.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// Whatever lies at the name goes: a link itself, never what it leads to, and a folder with what is in it, whose links
// go the same way.
void RemoveWithoutFollowing(const fs::path& path, std::error_code& error) {
  if (fs::is_directory(fs::symlink_status(path, error))) {
    fs::remove_all(path, error);
  } else {
    fs::remove(path, error);
  }
}

// The folder as a folder of its own: anything else at its name, a link above all, is removed (the link itself, never
// what it leads to) and a folder made in its place. Empty, or why it cannot be.
std::string MakeOwnFolder(const fs::path& folder) {
  struct stat status {};
  if (lstat(folder.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return {};
    std::error_code error;
    fs::remove(folder, error);  // a link or a file: never followed
    if (error) return "cannot remove what lies at the pictures' folder: " + error.message();
    Log::Warning("What lay at the folder of pictures from outside was not a folder, and is removed: {}",
                 folder.string());
  }
  std::error_code error;
  fs::create_directories(folder, error);
  if (lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    return "cannot make the pictures' folder: " + (error ? error.message() : std::string("it is not a folder"));
  }
  return {};
}

// Off the main thread: the picture decoded, fitted to the box and written as PNG. Empty, or why it was not.
std::string KeepFitted(const std::string& bytes, const fs::path& file, Int2 box, const PictureCodec::Limits& limits,
                       const std::stop_token& stop) {
  const Bitmap fitted = Sprite::DecodeToFit(bytes, box, stop, limits);
  if (fitted.pixels.empty()) return stop.stop_requested() ? "the game closed first" : "the reply is not a picture";
  try {
    if (std::string problem = MakeOwnFolder(file.parent_path()); !problem.empty()) return problem;
    Files::Replace(file, Graphics::EncodePng(fitted));  // its temporary file is opened without following a link
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return {};
}

}  // namespace

fs::path OutsidePictures::FileFor(std::string_view name) const {
  const auto forbidden = [](unsigned char c) { return c == '/' || c == '\\' || c < ' '; };
  if (name.empty() || name == "." || name == ".." || std::ranges::any_of(name, forbidden)) return {};
  return App::DataFolder() / settings_.folder / name;
}

std::optional<std::string> OutsidePictures::ReadKept(const fs::path& file) {
  struct stat status {};
  if (lstat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
      static_cast<size_t>(status.st_size) > kMaxFileBytes) {
    return std::nullopt;
  }
  // Read without waiting and judged again by what is opened, should something else take its place meanwhile.
  return Files::Read(file, kMaxFileBytes);
}

bool OutsidePictures::HasKept(const fs::path& file) {
  struct stat status {};
  if (lstat(file.c_str(), &status) != 0) return false;
  if (S_ISREG(status.st_mode) && static_cast<size_t>(status.st_size) <= kMaxFileBytes) return true;
  std::error_code error;
  RemoveWithoutFollowing(file, error);
  Log::Warning("What lay at the name of a picture from outside was no picture file, and {}: {}",
               error ? "cannot be removed" : "is removed", Log::Quote(file.string()));
  return false;
}

Task<OutsidePictures::Result> OutsidePictures::Keep(std::string address, std::string name) {
  const fs::path file = FileFor(name);
  if (file.empty()) co_return Result{.why = "it has no plain file name"};
  // A picture holds its place until it is kept, so that no more than a few replies wait for the worker.
  co_await Until([this] { return fetching_ < settings_.fetchesAtOnce; });
  const Counted fetching(fetching_);
  WebRequest request = WebRequest::Get(std::move(address));
  request.timeoutSeconds = settings_.fetchSeconds;
  WebReply reply = co_await Web::Fetch(std::move(request));
  if (!reply.Succeeded()) co_return Result{.why = reply.Error()};
  // Judged at the size that its decoder reads, on these very bytes.
  const Int2 size = PictureCodec::SizeOf(reply.body);
  if (std::min(size.x, size.y) < 1) co_return Result{.why = "the reply is not a picture"};
  if (!settings_.limits.Allow(size)) co_return Result{.outcome = Outcome::Refused};
  std::string failure = co_await Workers::Run<std::string>(
      [bytes = std::move(reply.body), file, box = settings_.box, limits = settings_.limits](
          const std::stop_token& stop) { return KeepFitted(bytes, file, box, limits, stop); });
  if (!failure.empty()) co_return Result{.why = std::move(failure)};
  co_return Result{.outcome = Outcome::Kept};
}

Task<std::string> OutsidePictures::Refit(fs::path file) {
  co_return co_await Workers::Run<std::string>(
      [file, box = settings_.box, limits = settings_.limits](const std::stop_token& stop) -> std::string {
        try {
          const std::string bytes = ReadKept(file).value_or("");
          const Int2 size = PictureCodec::SizeOf(bytes);
          if (glm::all(glm::lessThanEqual(size, box)) && std::min(size.x, size.y) >= 1) return {};
          if (limits.Allow(size)) return KeepFitted(bytes, file, box, limits, stop);
          std::error_code ignored;
          fs::remove(file, ignored);
          return "it is removed: it is no picture, or one beyond the limits";
        } catch (const FileError& error) {
          return error.what();
        }
      });
}

void OutsidePictures::KeepOnly(const std::set<std::string>& names) const {
  const fs::path folder = App::DataFolder() / settings_.folder;
  struct stat status {};
  if (lstat(folder.c_str(), &status) != 0) return;
  if (!S_ISDIR(status.st_mode)) {
    MakeOwnFolder(folder);  // what is there is removed, never followed
    return;
  }
  // The kept pictures, and their temporary files while they are being written.
  std::set<std::string> spared = names;
  for (const std::string& kept : names) {
    spared.insert(Files::TemporaryOf(folder / kept, Files::Writers::One).filename().string());
  }
  std::error_code error;
  int removed = 0;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    if (spared.contains(entry->path().filename().string())) continue;
    std::error_code failed;
    RemoveWithoutFollowing(entry->path(), failed);
    removed += !failed;
  }
  if (removed) Log::Info("Pictures from outside that are no longer named are removed: {}", removed);
}

}  // namespace Engine
