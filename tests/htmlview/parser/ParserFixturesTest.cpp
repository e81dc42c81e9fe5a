// Every fixture document beside this test is parsed and its dump compared
// with the expected dump of the same name. KELVARO_UPDATE_DUMPS=1 writes the
// dumps instead (to be read and checked by hand before they are kept).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "htmlview/parser/DocumentDump.h"

namespace hv::test {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<fs::path> Fixtures() {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(KELVARO_SOURCE_DIR "/tests/htmlview/parser/fixtures"))
    if (e.path().extension() == ".htm") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

class ParserFixture : public testing::TestWithParam<fs::path> {};

TEST_P(ParserFixture, DumpMatchesExpected) {
  const fs::path htm = GetParam();
  fs::path expectedPath = htm;
  expectedPath.replace_extension(".dump");
  const std::string actual = ParseAndDump(ReadFile(htm));
  if (std::getenv("KELVARO_UPDATE_DUMPS") != nullptr) {
    std::ofstream(expectedPath, std::ios::binary) << actual;
    return;
  }
  ASSERT_TRUE(fs::exists(expectedPath)) << expectedPath;
  EXPECT_EQ(ReadFile(expectedPath), actual) << htm;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ParserFixture, testing::ValuesIn(Fixtures()),
                         [](const testing::TestParamInfo<fs::path>& info) {
                           std::string name = info.param.stem().string();
                           for (char& c : name)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace hv::test
