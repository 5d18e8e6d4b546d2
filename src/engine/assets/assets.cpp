/*
 * Finds content files in layered folders and turns them into typed assets. Load looks in the cache
 * first, then lets the type read its own file or builds the asset from JSON, resolving "extends"
 * and "type" on the way. Read also accepts an asset written inline, and addresses are mapped to
 * paths before they are loaded. The state sits in one app-local AssetStore. Content failures
 * travel as ContentError, which LoadOrLog turns into a log entry and null.
 */
#include "engine/assets/assets.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/app_local.h"
#include "engine/core/log.h"
#include "engine/storage/files.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxExtendsDepth = 16;

// The asset's own members over those of the file that it extends.
Json Flatten(const Data& data, int depth) {
  const Data base = data["extends"];
  if (!base) return data.Raw();
  // A circle is recognised by its depth, not by names: the first file has depth 0, and one at
  // depth 17 that still extends another fails. An honest chain of that length is refused as well.
  if (depth > kMaxExtendsDepth) base.Fail("the file extends itself");
  if (!Assets::Exists(base.Text())) base.Fail("there is no asset \"" + base.Text() + "\"");
  // The base is flattened before this file is laid over it, so the nearest file wins: if A extends
  // B and B extends C, then C comes first, B over it and A on top.
  Json merged = Flatten(Assets::ReadData(base.Text()), depth + 1);
  MergePatch(merged, data.Raw());
  // The patch has just brought in this file's own "extends", which is used up now.
  merged.erase("extends");
  return merged;
}

}  // namespace

class AssetStore {
 public:
  std::vector<fs::path> folders;
  std::optional<Data> addresses;
  // Keyed by path, not address. An entry keeps its asset alive until Release.
  std::map<std::string, std::shared_ptr<Asset>> loaded;
  int64_t filesRead = 0;

  std::shared_ptr<Asset> Load(const std::string& path, const TypeInfo& type) {
    if (const auto found = loaded.find(path); found != loaded.end()) {
      // The path alone is the key, so an asset cached as one type can be asked for as another;
      // that has to fail here.
      if (!type.matches(*found->second)) throw ContentError(fmt::format("{} is not a {}", path, type.name));
      return found->second;
    }
    // An asset enters the cache only when it is finished, so a circle of references would recurse
    // without end. If A needs B and B needs A, the second insert of A fails.
    if (!loading_.insert(path).second) throw ContentError(path + " refers to itself");
    struct Finish {
      std::set<std::string>& loading;
      const std::string& path;
      // Runs on a throw too, so a load that failed can be tried again.
      ~Finish() { loading.erase(path); }
    } finish{loading_, path};

    // The right side is evaluated first, so a build that throws leaves no empty entry in the
    // cache.
    if (!type.loadFile) return loaded[path] = Build(Assets::ReadData(path), type, path);
    auto asset = type.loadFile(path);
    if (!asset) throw ContentError(fmt::format("{} cannot be read as a {}", path, type.name));
    asset->path_ = path;
    // The path is set by now, so OnLoaded can use Name.
    asset->OnLoaded();
    return loaded[path] = asset;
  }

  static std::shared_ptr<Asset> Build(Data data, const TypeInfo& expected, const std::string& path) {
    const TypeInfo* type = &expected;
    if (data["type"] || data["extends"]) {
      // Flattened before the type is looked up, so a file without a "type" of its own takes it
      // from the file that it extends.
      Json members = Flatten(data, 0);
      const Data named = Data(members.value("type", Json()), data.Place() + " (type)");
      if (named) type = Types::Find(named.Text());
      if (!type) named.Fail("unknown type \"" + named.Text() + "\"");
      members.erase("type");
      data = Data(std::move(members), data.Place());
    }
    if (!type->create) data.Fail(fmt::format("\"type\" must say which kind of {} this is", type->name));
    const std::shared_ptr<Described> made = type->create();
    // The type named in the data may be any registered one, so it is held against what the caller
    // expects before the asset is filled.
    if (!expected.matches(*made)) data.Fail(fmt::format("a {} is not a {}", type->name, expected.name));

    auto asset = std::static_pointer_cast<Asset>(made);
    asset->path_ = path;
    asset->Read(data);
    asset->OnLoaded();
    return asset;
  }

 private:
  std::set<std::string> loading_;
};

std::string Asset::Name() const { return fs::path(path_).stem().string(); }

void Asset::Read(const Data& data) { ReadFields(Fields::Of(*this), data); }

std::shared_ptr<TextAsset> TextAsset::LoadFile(const std::string& path) {
  auto asset = std::make_shared<TextAsset>();
  asset->text = Assets::ReadBytes(path + ".json");
  return asset;
}

namespace Assets {
namespace {

AssetStore& Store() { return AppLocal<AssetStore>(); }

bool StaysInside(const fs::path& path) {
  // Compares whole parts of the path: "a..b" passes, while "ui/../icons" is refused although it
  // would end inside.
  return path.is_relative() && std::find(path.begin(), path.end(), "..") == path.end();
}

bool IsFile(const fs::path& file) {
  // With an error code, a path that cannot be examined counts as no file instead of throwing.
  std::error_code ignored;
  return fs::is_regular_file(file, ignored);
}

}  // namespace

void SetFolders(std::vector<fs::path> folders) { Store().folders = std::move(folders); }

fs::path Folder() {
  if (Store().folders.empty()) throw ContentError("no application is running, so there is no content");
  return Store().folders.back();
}

fs::path StreamingFolder() { return Folder() / "streaming"; }

fs::path FileOf(std::string_view path) {
  if (!StaysInside(path)) throw ContentError(fmt::format("{} lies outside the game's content", path));
  // The first folder that has the file wins. If none has it, the result is a path in the last
  // folder where nothing need exist, so callers must still check.
  for (const fs::path& folder : Store().folders) {
    if (IsFile(folder / path)) return folder / path;
  }
  return Folder() / path;
}

bool Exists(std::string_view path) {
  return StaysInside(path) && (IsFile(FileOf(std::string(path) + ".json")) || IsFile(FileOf(path)));
}

// Of one file of content: the largest, a video, takes about a MiB.
constexpr size_t kMaxAssetBytes = 256 << 20;

std::string ReadBytes(std::string_view path) {
  // Counts attempts, including those that fail.
  ++Store().filesRead;
  try {
    if (auto bytes = Files::Read(FileOf(path), kMaxAssetBytes)) return std::move(*bytes);
  } catch (const FileError& failure) {
    // Translated so that callers have one kind of failure to catch. A missing file yields no bytes
    // and reaches the throw below.
    throw ContentError(failure.what());
  }
  throw ContentError(fmt::format("{}: there is no such file", path));
}

Data ReadData(std::string_view path) {
  const std::string file = std::string(path) + ".json";
  return Data::Parse(ReadBytes(file), file);
}

int64_t FilesRead() { return Store().filesRead; }

std::vector<std::string> List(std::string_view folder) {
  // The set lists a path found in several folders once, and in sorted order.
  std::set<std::string> paths;
  for (const fs::path& root : Store().folders) {
    std::error_code missing;
    // With the error code, a root that lacks this folder gives an empty walk.
    for (const auto& entry : fs::recursive_directory_iterator(root / folder, missing)) {
      if (!entry.is_regular_file()) continue;
      // Relative to the root and not to the folder asked for, so the result can be passed to Load.
      fs::path path = entry.path().lexically_relative(root);
      if (path.extension() == ".json") path.replace_extension();
      paths.insert(path.string());
    }
  }
  return {paths.begin(), paths.end()};
}

std::shared_ptr<Asset> Load(const std::string& path, const TypeInfo& type) { return Store().Load(path, type); }

std::shared_ptr<Asset> Read(const Data& pathOrAsset, const TypeInfo& type) {
  // An inline asset has no path and is not cached, so each call builds a new one.
  if (!pathOrAsset.IsText()) return AssetStore::Build(pathOrAsset, type, {});
  try {
    return Load(pathOrAsset.Text(), type);
  } catch (const ContentError& failure) {
    // Raised again at the value that named the asset, so the message can point to the place of the
    // reference.
    pathOrAsset.Fail(failure.what());
  }
}

std::string PathOfAddress(const std::string& address) {
  auto& addresses = Store().addresses;
  // Read on first use and then kept. An address that is not in the table is taken as a path
  // itself.
  if (!addresses) addresses = ReadData("addresses");
  const Data path = (*addresses)[address];
  return path ? path.Text() : address;
}

bool IsLoaded(const std::string& address) { return Store().loaded.contains(PathOfAddress(address)); }

// Gives up only the cache's share: holders keep their asset, and the next Load builds another.
void Release(const std::string& address) { Store().loaded.erase(PathOfAddress(address)); }

std::shared_ptr<Asset> LoadOrLog(const std::string& address, const TypeInfo& type) {
  try {
    return Load(PathOfAddress(address), type);
  } catch (const ContentError& failure) {
    Log::Error(failure.what());
    return nullptr;
  }
}

}  // namespace Assets
}  // namespace Engine
