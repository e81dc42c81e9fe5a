/*
 * Checks that the decimal separator follows LC_ALL, and that FloatToStrF's fixed format rounds and
 * switches to exponent form. It also checks that the tick counters read the installed clock
 * source. The fixture restores LC_ALL and the locale after each test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/sys/Clock.h"
#include "platform/sys/Locale.h"

namespace {

using namespace plat;

class LocaleTest : public ::testing::Test {
 protected:
  void TearDown() override {
    unsetenv("LC_ALL");
    ResetLocale();
  }
  // Calling ResetLocale after LC_ALL changes makes DecimalSeparator reflect the new setting.
  char SeparatorFor(const char* locale) {
    setenv("LC_ALL", locale, 1);
    ResetLocale();
    return DecimalSeparator();
  }
};

TEST_F(LocaleTest, DecimalSeparatorFollowsTheUsersLocale) {
  EXPECT_EQ(SeparatorFor("C"), '.');
  EXPECT_EQ(SeparatorFor("en_US.UTF-8"), '.');
  // Whether or not the host has these locales installed.
  EXPECT_EQ(SeparatorFor("de_DE.UTF-8"), ',');
  EXPECT_EQ(SeparatorFor("fr_FR"), ',');
}

TEST_F(LocaleTest, FixedNumbersUseTheSeparator) {
  SetDecimalSeparator(',');
  // Precision 7 counts significant digits. 12345.6789 keeps seven (12345.68) and is padded to
  // three decimals as 12345,680. 123456789 has nine integer digits, so it turns to exponent form.
  const std::tuple<double, int, const char*> cases[] = {
      {512, 0, "512"},
      {1536.0 / 1024, 3, "1,500"},
      {3145728.0 / 1048576, 3, "3,000"},
      {4.6875, 3, "4,688"},
      {1088.0 / 1024, 3, "1,063"},  // an exact half rounds away from zero
      {999.9996, 3, "1000,000"},
      {0.0625, 1, "0,1"},
      {0.004, 2, "0,00"},
      {1234.56789, 3, "1234,568"},
      {12345.6789, 3, "12345,680"},  // seven significant digits, then the decimals
      {-0.0001, 3, "0,000"},
      {123456789.0, 3, "1,234568E+08"},  // more integer digits than the precision
  };
  for (const auto& [v, digits, text] : cases) EXPECT_EQ(FloatToStrF(v, TFloatFormat::ffFixed, 7, digits), text) << v;
  SetDecimalSeparator('.');
  EXPECT_EQ(FloatToStrF(1.5, TFloatFormat::ffFixed, 7, 3), "1.500");
}

TEST(Clock, TicksComeFromTheInstalledSource) {
  uint64_t t = 0xFFFFFFF0ull;
  // The source gives 64-bit ticks. GetTickCount and timeGetTime keep the low 32 bits, so
  // 0xFFFFFFF0+0x20 = 0x100000010 reads as 0x10, while GetTickCount64 keeps all of it.
  SetClockSource([&] { return t; });
  EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
  t += 0x20;
  EXPECT_EQ(timeGetTime(), 0x10u);  // wraps at 2^32
  EXPECT_EQ(GetTickCount64(), 0x100000010ull);
  // Removes the test's source.
  SetClockSource(nullptr);
}

}  // namespace
