/*
 * Reads the order of the source folders from the build script, then checks that each file under
 * src includes by quoted path only from its own layer or an earlier one. Layers are compared by
 * their position in that list.
 */
#include <fstream>

#include "support/test_app.h"

namespace Testing {
namespace {

namespace fs = std::filesystem;

// The folders of src/, in the order that the build stacks them.
std::vector<std::string> ReadLayers(const fs::path& project) {
  std::vector<std::string> layers;
  std::ifstream build(project / "CMakeLists.txt");
  for (std::string word; build >> word;) {
    // A word such as "base)" becomes "base/"; the slash keeps a folder from matching another whose
    // name merely starts the same.
    if (word == "FOLDER" && build >> word) layers.push_back(word.substr(0, word.find(')')) + "/");
  }
  return layers;
}

TEST(Layers, IncludeOnlyThoseBeneathThem) {
  const fs::path project = FindContentFolder().parent_path();
  const std::vector<std::string> layers = ReadLayers(project);
  ASSERT_GT(layers.size(), 10u);
  const auto layerOf = [&](std::string_view path) {
    return std::ranges::find_if(layers, [&](const std::string& folder) { return path.starts_with(folder); });
  };

  constexpr std::string_view kInclude = "#include \"";
  for (const auto& entry : fs::recursive_directory_iterator(project / "src")) {
    if (!entry.is_regular_file()) continue;
    const std::string file = entry.path().lexically_relative(project / "src").string();
    EXPECT_TRUE(layerOf(file) != layers.end()) << file << " is in no layer";
    std::ifstream source(entry.path());
    for (std::string line; std::getline(source, line);) {
      if (!line.starts_with(kInclude)) continue;
      // A path in no layer yields end(), which ranks above every layer and so fails for a file
      // that has one.
      EXPECT_TRUE(layerOf(line.substr(kInclude.size())) <= layerOf(file)) << file << ": " << line;
    }
  }
}

}  // namespace
}  // namespace Testing
