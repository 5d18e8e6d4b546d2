#include "engine/storage/files.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <random>

#include "engine/core/log.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

// A path names a place in a folder that the player, or whoever set up the machine, chose: it is quoted as text from
// outside, every time it enters a failure.
std::string Named(const fs::path& file) { return Log::Quote(file.string()); }

[[noreturn]] void Fail(std::string_view action, const fs::path& file, std::string_view why) {
  throw FileError(fmt::format("cannot {} {}: {}", action, Named(file), why));
}

[[noreturn]] void Fail(std::string_view action, const fs::path& file, int error = errno) {
  Fail(action, file, std::generic_category().message(error));
}

struct OpenFile {
  int descriptor;

  OpenFile(const fs::path& file, int flags) : descriptor(open(file.c_str(), flags | O_CLOEXEC, 0600)) {}
  OpenFile(const OpenFile&) = delete;
  ~OpenFile() {
    if (descriptor >= 0) close(descriptor);
  }
};

// The temporary is always made afresh, so that a write never goes through a link or into a file that someone else
// holds open. Of many writers, a name that is taken is another's, and the write fails. Of one, it is what an earlier
// write left, or something planted there: that name goes (a link itself, never what it points to, or an empty folder)
// and the file is made again. What cannot go (a folder with files in it, a name that the folder's owner holds) is left
// where it is, and the write goes through a name of the many-writer form beside it instead, which no one else uses: a
// write never fails for what lies at its temporary name. Says which temporary was made; FileError with the cause when
// none could be, or when writing it fails.
fs::path WriteAndSync(const fs::path& file, std::string_view bytes, Files::Writers writers) {
  constexpr int kFresh = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
  fs::path temporary = Files::TemporaryOf(file, writers);
  std::optional<OpenFile> out(std::in_place, temporary, kFresh);
  if (out->descriptor < 0 && errno == EEXIST && writers == Files::Writers::One) {
    if (unlink(temporary.c_str()) != 0 && (errno == EISDIR || errno == EPERM)) rmdir(temporary.c_str());
    out.emplace(temporary, kFresh);
    if (out->descriptor < 0 && errno == EEXIST) {
      temporary = Files::TemporaryOf(file, Files::Writers::Many);
      out.emplace(temporary, kFresh);
    }
  }
  if (out->descriptor < 0) Fail("write", temporary);
  try {
    while (!bytes.empty()) {
      const ssize_t written = write(out->descriptor, bytes.data(), bytes.size());
      if (written < 0 && errno != EINTR) Fail("write", temporary);
      if (written > 0) bytes.remove_prefix(static_cast<size_t>(written));
    }
    if (fsync(out->descriptor) != 0) Fail("write", temporary);
  } catch (const FileError&) {
    unlink(temporary.c_str());
    throw;
  }
  return temporary;
}

}  // namespace

// The names of the temporary files that writes go through, which are also how a later start knows the leftovers of a
// game killed midway, so the two are made and read here, side by side. One writer: "NAME.tmp", which its next write of
// NAME reuses. Many writers: "NAME.PID-COUNT-RANDOM.tmp", a name that no other writer uses: this process's id, a count
// of its own writes, and a random part (hexadecimal) against an id that a process elsewhere (another machine with the
// same home folder) shares.
namespace {
constexpr std::string_view kTemporaryEnd = ".tmp";
}  // namespace

fs::path Files::TemporaryOf(const fs::path& file, Writers writers) {
  if (writers == Writers::One) return file.string().append(kTemporaryEnd);
  static std::atomic<uint64_t> writes = 0;
  return fmt::format("{}.{}-{}-{:x}{}", file.string(), getpid(), ++writes, std::random_device()(), kTemporaryEnd);
}

namespace {

struct Leftover {
  std::string_view file;  // the name of the file that it was to replace
  Files::Writers writers;
};

// Takes a run of at least one of the characters from the front of the text.
bool TakeRun(std::string_view& text, std::string_view characters) {
  const size_t end = std::min(text.find_first_not_of(characters), text.size());
  text.remove_prefix(end);
  return end > 0;
}

bool Take(std::string_view& text, char c) {
  if (!text.starts_with(c)) return false;
  text.remove_prefix(1);
  return true;
}

// Whether the name is that of a temporary file of ours, and of which form.
std::optional<Leftover> LeftoverOf(std::string_view name) {
  if (name.size() <= kTemporaryEnd.size() || !name.ends_with(kTemporaryEnd)) return std::nullopt;
  name.remove_suffix(kTemporaryEnd.size());
  if (const size_t dot = name.rfind('.'); dot != std::string_view::npos && dot > 0) {
    constexpr std::string_view kDecimal = "0123456789", kHexadecimal = "0123456789abcdef";
    std::string_view mark = name.substr(dot + 1);
    if (TakeRun(mark, kDecimal) && Take(mark, '-') && TakeRun(mark, kDecimal) && Take(mark, '-') &&
        TakeRun(mark, kHexadecimal) && mark.empty()) {
      return Leftover{name.substr(0, dot), Files::Writers::Many};
    }
  }
  return Leftover{name, Files::Writers::One};
}

// Of a regular file, never of what a link points to: none for anything else.
std::optional<std::chrono::system_clock::duration> AgeOfFile(const fs::path& file) {
  struct stat info = {};
  if (lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  using namespace std::chrono;
  const auto written = system_clock::time_point(
      duration_cast<system_clock::duration>(seconds(info.st_mtim.tv_sec) + nanoseconds(info.st_mtim.tv_nsec)));
  return system_clock::now() - written;
}

}  // namespace

// A name of the many-writer form is ours whether or not its file was ever made, but "NAME.tmp" could be anyone's: it is
// taken as ours only beside NAME, which its write would have replaced. The folders and links inside are left alone.
void Files::RemoveLeftovers(const fs::path& folder, std::chrono::seconds age) {
  std::error_code ignored;
  for (auto entry = fs::directory_iterator(folder, ignored); entry != fs::directory_iterator();
       entry.increment(ignored)) {
    const fs::path& file = entry->path();
    const std::string name = file.filename();
    const auto leftover = LeftoverOf(name);
    if (!leftover) continue;
    if (leftover->writers == Writers::One && !AgeOfFile(folder / leftover->file)) continue;
    if (const auto old = AgeOfFile(file); old && (age <= std::chrono::seconds(0) || *old > age)) unlink(file.c_str());
  }
}

// Opened without waiting, so that a FIFO or a device planted at the name cannot hold the game, and judged by what was
// opened, never by the name, which may have changed in between. A link is followed: the player may keep a file
// elsewhere. Never more than `maxBytes` and one byte is read, so that a file that grows while it is read is refused
// too.
std::optional<std::string> Files::Read(const fs::path& file, size_t maxBytes) {
  const OpenFile in(file, O_RDONLY | O_NONBLOCK);
  if (in.descriptor < 0 && (errno == ENOENT || errno == ENOTDIR)) return std::nullopt;
  if (in.descriptor < 0) Fail("read", file);
  struct stat info = {};
  if (fstat(in.descriptor, &info) != 0) Fail("read", file);
  if (!S_ISREG(info.st_mode)) Fail("read", file, "it is not a regular file");
  const auto TooLarge = [&] {
    Fail("read", file, fmt::format("it is larger than the {} bytes that such a file may hold", maxBytes));
  };
  if (static_cast<uintmax_t>(info.st_size) > maxBytes) TooLarge();
  std::string bytes;
  // Read into its own size, so that what is kept of it holds no room to spare.
  bytes.reserve(static_cast<size_t>(info.st_size));
  for (char block[16384];;) {
    const size_t room = maxBytes - std::min(maxBytes, bytes.size()) + 1;
    const ssize_t count = read(in.descriptor, block, std::min(sizeof block, room));
    if (count == 0) return bytes;
    if (count < 0 && errno != EINTR) Fail("read", file);
    if (count > 0) bytes.append(block, static_cast<size_t>(count));
    if (bytes.size() > maxBytes) TooLarge();
  }
}

void Files::Replace(const fs::path& file, std::string_view bytes, Writers writers) {
  const fs::path folder = fs::absolute(file).parent_path();
  std::error_code ignored;  // a folder that cannot be made shows when the file is opened
  fs::create_directories(folder, ignored);

  const fs::path temporary = WriteAndSync(file, bytes, writers);
  if (rename(temporary.c_str(), file.c_str()) != 0) {
    const int error = errno;
    unlink(temporary.c_str());
    Fail("replace", file, error);
  }
  if (const OpenFile directory(folder, O_RDONLY | O_DIRECTORY); directory.descriptor >= 0) fsync(directory.descriptor);
}

fs::path Files::SetAside(const fs::path& file) {
  fs::path aside = file.string() + ".unreadable";
  std::error_code ignored;
  for (int number = 2; fs::exists(aside, ignored); ++number) {
    aside = fmt::format("{}.unreadable.{}", file.string(), number);
  }
  if (rename(file.c_str(), aside.c_str()) != 0) Fail("set aside", file);
  return aside;
}

fs::path DefaultDataFolder(std::string_view program) {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') return fs::path(data) / program;
  const char* home = std::getenv("HOME");
  if (!home || !*home) throw FileError("HOME is not set: name a folder for saved games with --data-dir");
  return fs::path(home) / ".local/share" / program;
}

fs::path DefaultCacheFolder(std::string_view program) {
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/') return fs::path(cache) / program;
  const char* home = std::getenv("HOME");
  return home && *home == '/' ? fs::path(home) / ".cache" / program : fs::path();
}

// The folder itself is locked, which also works where nothing can be written.
FolderLock::FolderLock(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  descriptor_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor_ < 0) Fail("use the data folder", folder, error ? error.value() : errno);
  if (flock(descriptor_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    close(descriptor_);
    throw FileError(fmt::format("the game is already running with the saved games in {}", Named(folder)));
  }
}

FolderLock::~FolderLock() { close(descriptor_); }

}  // namespace Engine
