// Assets: content that is loaded once and shared. A path starts in the content folder, and a JSON asset's path leaves
// out ".json". A loaded asset stays for the life of the application, unless it is released.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/fields.h"
#include "engine/core/task.h"

namespace Engine {

// A JSON asset lists its fields in Describe; its file may name a subtype with "type" and build on another file with
// "extends". Any other kind has `static std::shared_ptr<T> LoadFile(const std::string& path)`.
class Asset : public Described {
 public:
  const std::string& Path() const { return path_; }  // empty when written in place or made by code
  std::string Name() const;                          // the path's last part

  virtual void Read(const Data& data);  // reads the described fields; override for a form of one's own
  virtual void OnLoaded() {}            // may throw to refuse the file

 private:
  friend class AssetStore;
  std::string path_;
};

namespace Assets {

std::filesystem::path Folder();
// Where a content file is. Folders added for a test come first. Throws for a path that leads out of the content.
std::filesystem::path FileOf(std::string_view path);
bool Exists(std::string_view path);            // with or without ".json"
std::string ReadBytes(std::string_view path);  // of a file, named with its ending; throws ContentError
Data ReadData(std::string_view path);          // of a JSON file, named without its ending
int64_t FilesRead();  // by ReadBytes and ReadData so far, so that a test can see a reader that reads a file again
std::vector<std::string> List(std::string_view folder);  // asset paths at any depth, sorted
std::filesystem::path StreamingFolder();                 // videos

std::shared_ptr<Asset> Load(const std::string& path, const TypeInfo& type);
std::shared_ptr<Asset> Read(const Data& pathOrAsset, const TypeInfo& type);
std::string PathOfAddress(const std::string& address);  // by content/addresses.json; a path is its own address
void Release(const std::string& address);
void SetFolders(std::vector<std::filesystem::path> folders);  // for Application; the last is the game's

// Throws a ContentError that names the file and the place.
template <class T>
std::shared_ptr<T> Load(const std::string& path) {
  return std::static_pointer_cast<T>(Load(path, TypeOf<T>()));
}

// A built-in resource, from content/resources/. Null when there is none.
template <class T>
std::shared_ptr<T> LoadResource(const std::string& name) {
  const std::string path = "resources/" + name;
  return Exists(path) ? Load<T>(path) : nullptr;
}

bool IsLoaded(const std::string& address);
std::shared_ptr<Asset> LoadOrLog(const std::string& address, const TypeInfo& type);

template <class T>
Task<std::shared_ptr<T>> LoadLater(std::string address) {
  if (!IsLoaded(address)) co_await NextFrame();
  co_return std::static_pointer_cast<T>(LoadOrLog(address, TypeOf<T>()));
}

// Done at once when the asset is loaded already, else on the next frame. A failure is logged and gives null.
template <class T>
Future<std::shared_ptr<T>> LoadAsync(std::string address) {
  return Spawn(LoadLater<T>(std::move(address)));
}

}  // namespace Assets

// A field that names an asset without loading it. The file must exist when the field is read.
template <class T>
struct AssetRef {
  std::string address;

  explicit operator bool() const { return !address.empty(); }
  std::shared_ptr<T> Load() const { return Assets::Load<T>(Assets::PathOfAddress(address)); }
  Future<std::shared_ptr<T>> LoadAsync() const { return Assets::LoadAsync<T>(address); }

  void Read(const Data& data) {
    address = data.Text();
    if (!Assets::Exists(Assets::PathOfAddress(address))) data.Fail("there is no asset \"" + address + "\"");
  }
};

// The text of a JSON file, unparsed.
struct TextAsset : Asset {
  std::string text;
  static std::shared_ptr<TextAsset> LoadFile(const std::string& path);
};

}  // namespace Engine
