/*
 * Wraps std::filesystem and the engine's Files. The functions that give a bool do their work
 * through Succeeds, which turns an exception into false, while most others let it through to the
 * caller. Writes meet in Write, which makes the parent directory before it replaces the file.
 * Walks over a directory take a list from Entries first and then call the action, and both
 * CopyTree and SafeMoveDirectoryContents are built on these walks, so they may change the
 * directories they go through.
 */
#include "engine_library/utilities/file_utils.h"

#include <unicode/coll.h>

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/storage/files.h"

namespace BrondelEngine::FileUtils {
namespace {

namespace fs = std::filesystem;
using namespace Engine;

constexpr std::string_view kFileScheme = "file://";
constexpr size_t kMaxFileBytes = 256 << 20;  // of any file read whole
enum class Failures { Quiet, Logged };

bool Succeeds(const std::function<void()>& operation, Failures failures = Failures::Quiet) {
  try {
    operation();
    return true;
  } catch (const std::exception& failure) {
    if (failures == Failures::Logged) Log::Error("[FileHelper] {}", failure.what());
    return false;
  }
}

void CreateParent(const Path& path) {
  // A bare name such as "a.txt" has no parent path, and there is nothing to make for it.
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
}

bool Write(std::string_view operation, const Path& file, std::string_view bytes) {
  if (!EnsureContainingDirectoryExists(file)) return false;
  if (Succeeds([&] { Files::Replace(fs::absolute(file), bytes); })) return true;
  Log::Warning("[FileHelper] {}: Failed to write file: {}", operation, Log::Quote(file.string()));
  return false;
}

std::string Joined(std::span<const std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Takes \n, \r\n and a lone \r as line ends and drops a UTF-8 byte order mark. "a\r\nb\n" gives
// "a" and "b", with no empty line for the last break, while "a\n\nb" keeps the empty line in the
// middle.
std::vector<std::string> ReadLines(const Path& file) {
  const std::optional<std::string> bytes = Files::Read(file, kMaxFileBytes);
  if (!bytes) throw FileError(Log::Quote(file.string()) + ": there is no such file");
  std::string_view text = *bytes;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<std::string> lines;
  while (!text.empty()) {
    // An empty line removes nothing here, but then one of the two checks below removes its line
    // break, so the loop moves on.
    text.remove_prefix(lines.emplace_back(text.substr(0, text.find_first_of("\r\n"))).size());
    if (text.starts_with('\r')) text.remove_prefix(1);
    if (text.starts_with('\n')) text.remove_prefix(1);
  }
  return lines;
}

// A snapshot, so that an action may move or add entries.
std::vector<Path> Entries(const Path& directory, bool directories) {
  std::vector<Path> entries;
  if (!fs::is_directory(directory)) return entries;
  for (const auto& entry : fs::directory_iterator(directory)) {
    // This follows links: a link to a directory counts as a directory. Whatever is not a directory
    // is listed with the files.
    if (entry.is_directory() == directories) entries.push_back(entry.path());
  }
  return entries;
}

// "a/b/" has an empty last part, whose parent path is "a/b". Without this, Overlap would compare
// that empty part, and ReplaceDirectory would make its temporary name inside the target instead of
// beside it.
Path WithoutTrailingSlash(const Path& path) { return path.has_filename() ? path : path.parent_path(); }

// Whether they are one directory, or one lies in the other, also through links.
bool Overlap(const Path& a, const Path& b) {
  const Path first = WithoutTrailingSlash(fs::weakly_canonical(fs::absolute(a)));
  const Path second = WithoutTrailingSlash(fs::weakly_canonical(fs::absolute(b)));
  // Compares part by part, not by character: "/a/b" and "/a/b/c" overlap because the first runs
  // out, while "/a/b" and "/a/bc" differ in their last part.
  const auto [inFirst, inSecond] = std::mismatch(first.begin(), first.end(), second.begin(), second.end());
  return inFirst == first.end() || inSecond == second.end();
}

// An existing target is first renamed into a new directory beside it, so that it can be put back
// if the move fails. Both paths must come without a trailing slash and must not overlap.
void ReplaceDirectory(const Path& from, const Path& to) {
  CreateParent(to);
  if (!fs::is_directory(to)) return fs::rename(from, to);
  std::string aside = to.string() + ".XXXXXX";
  if (!mkdtemp(aside.data())) throw FileError(Log::Quote(to.string()) + ": cannot be moved aside");
  const Path old = Path(aside) / "old";
  std::error_code failure, ignored;
  fs::rename(to, old, failure);
  if (!failure) {
    fs::rename(from, to, failure);
    // If this fails too, it throws past the remove_all below, so the old directory is kept where
    // it was set aside.
    if (failure) fs::rename(old, to);
  }
  // By now this holds the old target after a success and nothing after a failure. An error in the
  // cleaning up does not undo the move.
  fs::remove_all(aside, ignored);
  if (failure) throw fs::filesystem_error("cannot move", from, to, failure);
}

void CopyTree(const Path& source, const Path& target, bool deep, const DDirectoryCopyFilter& filter, const Path& top) {
  // Made before the source is listed, so that a target inside the source already exists when it is
  // compared with top. Copying "a" to "a/copy" finds "copy" among the directories of "a" and
  // leaves it out.
  fs::create_directories(target);
  ForEachFileInDirectory(source, [&](const Path& file) {
    std::string name = file.filename();
    // The filter gets a copy of the name and may change it, which renames the copied file.
    // Directories are not put to the filter, only the files in them.
    if (!filter || filter(name)) fs::copy_file(file, target / name, fs::copy_options::overwrite_existing);
  });
  if (!deep) return;
  ForEachSubDirectory(source, [&](const Path& directory) {
    // A target inside the source must not be copied into itself for ever.
    if (!fs::equivalent(directory, top)) CopyTree(directory, target / directory.filename(), true, filter, top);
  });
}

}  // namespace

bool EnsureContainingDirectoryExists(const Path& file) {
  if (Succeeds([&] { CreateParent(file); })) return true;
  Log::Warning("[FileHelper] EnsureDirectoryExists: Failed to create directory: {}",
               Log::Quote(file.parent_path().string()));
  return false;
}

bool WriteTextFile(const Path& file, std::string_view text) { return Write("WriteTextFile", file, text); }
bool WriteTextFile(const Path& file, std::span<const std::string> lines) { return WriteTextFile(file, Joined(lines)); }
bool WriteBinaryFile(const Path& file, std::string_view bytes) { return Write("WriteBinaryFile", file, bytes); }

void ReadBinaryFile(std::string_view pathOrUrl, const std::function<void(const std::string&)>& callback) {
  std::string bytes;
  Succeeds([&] {
    bytes = Files::Read(EnsureLocalFileUrlScheme(pathOrUrl).substr(kFileScheme.size()), kMaxFileBytes).value_or("");
  });
  // Outside Succeeds, so an exception from the callback reaches the caller.
  if (callback) callback(bytes);
}

void ForEachLine(const Path& file, const DForEachLineAction& action, const Path& savePath) {
  std::vector<std::string> lines;
  try {
    lines = ReadLines(file);
  } catch (const FileError&) {
    Log::Error("Failed to read file: {}", Log::Quote(file.string()));
    throw;
  }
  // The action's result is added to the usual step: 2 at index 3 goes on at 6, and -1 visits the
  // same index again, as after removing a line. The size is asked each time because the list may
  // change.
  for (int index = 0; action && index < std::ssize(lines); ++index) index += action(lines, index);
  // The source is already read, so savePath may be the same file. Every line is written with \n,
  // whatever ended it before.
  if (!savePath.empty()) Files::Replace(fs::absolute(savePath), Joined(lines));
}

std::string EnsureLocalFileUrlScheme(std::string_view path) {
  return path.starts_with(kFileScheme) ? std::string(path) : AddLocalFileUrlScheme(path);
}

std::string AddLocalFileUrlScheme(std::string_view absolutePath) {
  return fmt::format("{}{}{}", kFileScheme, absolutePath.starts_with('/') ? "" : "/", absolutePath);
}

int ComparePaths(const std::optional<Path>& a, const std::optional<Path>& b) {
  // A missing path gives -1 against a present one, 1 the other way round, and 0 when both are
  // missing.
  if (!a || !b) return int(a.has_value()) - int(b.has_value());
  const auto full = [](const Path& path) {
    std::string text = fs::absolute(path).lexically_normal();
    return text.erase(text.find_last_not_of('\\') + 1);
  };
  UErrorCode status = U_ZERO_ERROR;
  // The root locale keeps the order the same whatever language the device is set to.
  const std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status)) throw std::runtime_error(u_errorName(status));
  collator->setStrength(icu::Collator::SECONDARY);  // accents count, case does not
  return collator->compareUTF8(full(*a), full(*b), status);
}

Path CombinePaths(const std::vector<Path>& parts) {
  Path combined;
  for (const Path& part : parts) {
    // Appending an empty part would leave a trailing slash. An absolute part replaces all before
    // it: "a" and "/b" give "/b".
    if (!part.empty()) combined /= part;
  }
  return combined;
}

void ForEachFileInDirectory(const Path& directory, const PathAction& action, const PathFilter& filter) {
  ForEachFile(Entries(directory, false), action, filter);
}

void ForEachSubDirectory(const Path& directory, const PathAction& action, const PathFilter& filter) {
  ForEachDirectory(Entries(directory, true), action, filter);
}

void ForEachFile(const std::vector<Path>& files, const PathAction& action, const PathFilter& filter) {
  for (const Path& file : files) {
    // Only the filter may be empty; an empty action throws at the first entry it is called for.
    if (!filter || filter(file)) action(file);
  }
}

void ForEachDirectory(const std::vector<Path>& directories, const PathAction& action, const PathFilter& filter) {
  ForEachFile(directories, action, filter);
}

bool SafeDeleteFile(const Path& file) {
  std::error_code ignored;
  // A file that is already gone counts as deleted, because remove does not throw for it. A
  // directory gives false.
  return !fs::is_directory(file, ignored) && Succeeds([&] { fs::remove(file); });
}

bool SafeDeleteDirectory(const Path& directory, bool recursive) {
  std::error_code ignored;
  // Here a missing directory gives false. Without recursive, so does one that still has entries.
  return fs::is_directory(directory, ignored) &&
         Succeeds([&] { recursive ? fs::remove_all(directory) : fs::remove(directory); });
}

bool SafeCopyFile(const Path& from, const Path& to) {
  const auto copy = [&] {
    CreateParent(to);
    fs::copy_file(from, to);
  };
  return Succeeds(copy, Failures::Logged);
}

bool SafeMoveFile(const Path& from, const Path& to) {
  const auto move = [&] {
    CreateParent(to);
    // Unlike a rename, a link refuses an existing target. A copy does too, and also crosses file systems.
    std::error_code notLinked;
    fs::create_hard_link(from, to, notLinked);
    if (notLinked) fs::copy_file(from, to);
    // Comes last, so the source goes only once the target is there.
    fs::remove(from);
  };
  return Succeeds(move, Failures::Logged);
}

bool SafeMoveDirectory(const Path& from, const Path& to) {
  return Succeeds([&] {
    // If the source lay in the target, it would be set aside together with it. The exception only
    // serves to make Succeeds give false.
    if (!fs::is_directory(from) || Overlap(from, to))
      throw FileError(Log::Quote(from.string()) + ": cannot be moved there");
    ReplaceDirectory(WithoutTrailingSlash(from), WithoutTrailingSlash(to));
  });
}

void SafeMoveDirectoryContents(const Path& source, const Path& target) {
  if (!fs::is_directory(source)) return;
  fs::create_directories(target);
  ForEachFileInDirectory(source, [&](const Path& file) { SafeMoveFile(file, target / file.filename()); });
  // Each move stands alone and its result is dropped. A directory of the same name in the target
  // is replaced as a whole, not merged, while a file of the same name is left alone.
  ForEachSubDirectory(source, [&](const Path& each) { SafeMoveDirectory(each, target / each.filename()); });
}

void DirectoryCopy(const Path& source, const Path& target, bool copySubDirectories,
                   const DDirectoryCopyFilter& filter) {
  if (fs::is_directory(source)) CopyTree(source, target, copySubDirectories, filter, target);
}

}  // namespace BrondelEngine::FileUtils
