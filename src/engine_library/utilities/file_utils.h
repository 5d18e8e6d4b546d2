// File and directory operations. Those that give a bool never throw; the others throw what the file system refuses.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace BrondelEngine::FileUtils {

using Path = std::filesystem::path;
using PathAction = std::function<void(const Path&)>;
using PathFilter = std::function<bool(const Path&)>;
// Gives how many further lines it has dealt with. It may change the list.
using DForEachLineAction = std::function<int(std::vector<std::string>& lines, int index)>;
using DDirectoryCopyFilter = std::function<bool(std::string& fileName)>;  // may change the name of the copy

// Writing makes missing directories and replaces the file atomically.
bool EnsureContainingDirectoryExists(const Path& file);
bool WriteTextFile(const Path& file, std::string_view text);
bool WriteTextFile(const Path& file, std::span<const std::string> lines);
bool WriteBinaryFile(const Path& file, std::string_view bytes);
// Of an absolute path or a file:// address. Calls back at once, with no bytes when the file cannot be read.
void ReadBinaryFile(std::string_view pathOrUrl, const std::function<void(const std::string& bytes)>& callback);
void ForEachLine(const Path& file, const DForEachLineAction& action = {}, const Path& savePath = {});

std::string EnsureLocalFileUrlScheme(std::string_view path);
std::string AddLocalFileUrlScheme(std::string_view absolutePath);
int ComparePaths(const std::optional<Path>& a, const std::optional<Path>& b);  // whatever the case; none comes first
Path CombinePaths(const std::vector<Path>& parts);

// A missing directory has no entries.
void ForEachFileInDirectory(const Path& directory, const PathAction& action, const PathFilter& filter = {});
void ForEachSubDirectory(const Path& directory, const PathAction& action, const PathFilter& filter = {});
void ForEachFile(const std::vector<Path>& files, const PathAction& action, const PathFilter& filter = {});
void ForEachDirectory(const std::vector<Path>& directories, const PathAction& action, const PathFilter& filter = {});

bool SafeDeleteFile(const Path& file);
bool SafeDeleteDirectory(const Path& directory, bool recursive);
bool SafeCopyFile(const Path& from, const Path& to);  // these two never overwrite
bool SafeMoveFile(const Path& from, const Path& to);
bool SafeMoveDirectory(const Path& from, const Path& to);  // replaces the target, but only when the move succeeds
void SafeMoveDirectoryContents(const Path& source, const Path& target);  // what cannot be moved stays
void DirectoryCopy(const Path& source, const Path& target, bool copySubDirectories,
                   const DDirectoryCopyFilter& filter = {});  // overwrites

}  // namespace BrondelEngine::FileUtils
