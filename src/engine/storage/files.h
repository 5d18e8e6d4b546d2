// Whole files, replaced atomically: after a crash or a failure a file has its old content or its new, never a mix.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

struct FileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

namespace Files {

// A regular file, or a link to one, of at most `maxBytes`: each reader names the most that its kind of file may hold,
// well beyond any real one. None when missing. FileError when unreadable, and so for anything that is not a regular
// file (a FIFO, a device, a folder) and for a file larger than `maxBytes`, which is refused without reading past it.
// Never waits for a writer.
std::optional<std::string> Read(const std::filesystem::path& file, size_t maxBytes);
// Who may write the file at the same moment: one writer (a folder that this game has locked), or many (a folder
// shared by every running game), each of which then writes through a temporary file of its own.
enum class Writers { One, Many };
// Makes missing folders. The file is readable only by the user. Nothing is written through a link. A write never fails
// for what lies at its temporary name: what cannot be removed there (a folder with files in it) is passed by, through a
// name of the many-writer form. Throws FileError, which names the cause.
void Replace(const std::filesystem::path& file, std::string_view bytes, Writers writers = Writers::One);
// The temporary file that a write goes through, and so the name of what a game killed in the middle of it leaves.
std::filesystem::path TemporaryOf(const std::filesystem::path& file, Writers writers);
// Removes the temporary files that writers left in the folder when they were killed midway, once they are that old: a
// write takes moments. Only files directly in it, and only ones named by TemporaryOf: "NAME.tmp" only beside a file
// NAME. Links are neither followed nor removed. Whatever cannot be removed stays. An age of zero takes them all,
// however new their times say they are: for a folder that this game has locked, where no one else can be writing.
void RemoveLeftovers(const std::filesystem::path& folder, std::chrono::seconds age = std::chrono::hours(1));
// Renames it to NAME.unreadable, or NAME.unreadable.2 and so on when that is taken. Throws FileError.
std::filesystem::path SetAside(const std::filesystem::path& file);

}  // namespace Files

std::filesystem::path DefaultDataFolder(std::string_view program);   // by XDG
std::filesystem::path DefaultCacheFolder(std::string_view program);  // by XDG; none without a home folder

// Keeps a second game out of a data folder for as long as it lives.
class FolderLock {
 public:
  explicit FolderLock(const std::filesystem::path& folder);  // FileError when another game has it
  FolderLock(const FolderLock&) = delete;
  ~FolderLock();

 private:
  int descriptor_ = -1;
};

}  // namespace Engine
