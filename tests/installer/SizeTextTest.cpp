#include "installer/SizeText.h"

#include <gtest/gtest.h>

#include "platform/sys/Locale.h"

namespace {

struct SizeCase {
  int64_t bytes;
  char separator;
  const char* text;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.bytes << " with '" << c.separator << "'"; }

class SizeTextTest : public ::testing::TestWithParam<SizeCase> {
 protected:
  void TearDown() override { plat::ResetLocale(); }
};

TEST_P(SizeTextTest, FormatsTheCount) {
  const SizeCase& c = GetParam();
  plat::SetDecimalSeparator(c.separator);
  EXPECT_EQ(inst::SizeText(c.bytes), c.text) << c.bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Units, SizeTextTest,
    ::testing::Values(SizeCase{512, ',', "512 Bytes"}, SizeCase{1, ',', "1 Bytes"},
                      SizeCase{1023, ',', "1023 Bytes"}, SizeCase{1024, ',', "1,000 KB"},
                      SizeCase{1536, ',', "1,500 KB"}, SizeCase{1536, '.', "1.500 KB"},
                      SizeCase{1048575, ',', "1023,999 KB"}, SizeCase{1048576, ',', "1,000 MB"},
                      SizeCase{3145728, ',', "3,000 MB"},
                      // Counts past 32 bits keep their value (free space of large drives).
                      SizeCase{5368709120LL, ',', "5120,000 MB"},
                      SizeCase{4294967296LL + 512 * 1024, ',', "4096,500 MB"},
                      SizeCase{0, ',', ""}, SizeCase{-1, ',', ""}, SizeCase{-4800, ',', ""}));

}  // namespace
