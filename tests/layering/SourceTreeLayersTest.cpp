// Every #include of src/ stays within the layers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "LayerCheck.h"
#include "Layers.h"

namespace layering {
namespace {

namespace fs = std::filesystem;

std::vector<SourceFile> ReadSources(const fs::path& src) {
  std::vector<SourceFile> files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(src)) {
    const fs::path ext = e.path().extension();
    if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".c")) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    files.push_back({e.path().lexically_relative(src).generic_string(), text.str()});
  }
  std::sort(files.begin(), files.end(), [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
  return files;
}

TEST(SourceTree, IncludesOnlyItsOwnLayerAndTheLayersBelow) {
  const std::vector<SourceFile> files = ReadSources(fs::path(KELVARO_SOURCE_DIR) / "src");
  // The tree was found and read: a wrong path would pass an empty list.
  ASSERT_GT(files.size(), 100u);
  for (const Violation& v : CheckLayering(files, kLayers)) ADD_FAILURE() << Describe(v);
}

}  // namespace
}  // namespace layering
