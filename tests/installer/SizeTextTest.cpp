/*
 * Checks inst::SizeText against fixed byte counts and 2000 random ones: counts up to 1023 read as
 * bytes, counts below 1048576 as kilobytes, and larger counts as megabytes with three decimals and
 * the locale's decimal separator, while zero and negative counts give an empty string. Each
 * parameterized case sets the separator before it formats, and the fixture's TearDown resets the
 * locale afterwards.
 */
#include "installer/SizeText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "platform/sys/Locale.h"

namespace {

struct SizeCase {
  int64_t bytes;
  char separator;
  const char* text;
};

// Names a case in gtest's output by its count and separator only, since the expected text is what
// the assertion compares.
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.bytes << " with '" << c.separator << "'"; }

class SizeTextTest : public ::testing::TestWithParam<SizeCase> {
 protected:
  // Without this reset, the separator that a case sets could carry over into later tests.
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
                      SizeCase{2147483648LL, ',', "2048,000 MB"}, SizeCase{4294967296LL, ',', "4096,000 MB"},
                      SizeCase{4617089843LL, ',', "4403,200 MB"},
                      // Drives of ten million megabytes and more: still a plain number.
                      SizeCase{10000000000000LL, ',', "9536743,000 MB"},
                      SizeCase{16000000000000LL, ',', "15258789,000 MB"},
                      SizeCase{9766LL << 30, ',', "10000384,000 MB"}, SizeCase{16000LL << 30, '.', "16384000.000 MB"},
                      SizeCase{INT64_MAX, ',', "8796093022208,000 MB"},
                      SizeCase{0, ',', ""}, SizeCase{-1, ',', ""}, SizeCase{-4800, ',', ""}));

// Any count of a megabyte or more reads as the number of megabytes it is, in
// plain digits, to seven significant digits at least.
TEST(SizeTextMegabytes, PlainDigitsAtEverySize) {
  plat::SetDecimalSeparator('.');
  std::mt19937_64 random(4762);
  for (int i = 0; i < 2000; ++i) {
    // Shifting right by 1 to 43 bits keeps the top bit clear, so the cast stays non-negative and
    // values range from about 21 to 63 bits; OR-ing in 1048576 guarantees at least one megabyte.
    const int64_t bytes = static_cast<int64_t>(random() >> (1 + random() % 43)) | 1048576;
    const std::string text = inst::SizeText(bytes);
    SCOPED_TRACE(testing::Message() << bytes << " gives " << text);
    ASSERT_GT(text.size(), 3u);
    ASSERT_EQ(text.substr(text.size() - 3), " MB");
    // Only digits and the separator may come before " MB", which rules out exponents and digit
    // grouping.
    EXPECT_EQ(text.find_first_not_of("0123456789."), text.size() - 3);
    const double shown = std::strtod(text.c_str(), nullptr);
    const double exact = static_cast<double>(bytes) / 1048576;
    // The tolerance is half of the third decimal, or seven significant digits for large values;
    // for example, 10,000,000 MB may be off by 5 MB.
    EXPECT_LE(std::fabs(shown - exact), std::max(0.0005, exact * 5e-7));
  }
  // This test has no fixture, so it resets the locale itself.
  plat::ResetLocale();
}

}  // namespace
