// Bringing 64-bit sums back into the 32-bit fields: the ends of each range
// hold, and values far outside (up to the ends of the 64-bit range) stop
// at them instead of wrapping round.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "htmlview/util/Clamp.h"

namespace hv {
namespace {

struct TCase {
  int64_t In;
  int32_t Out;
};

template <size_t N>
void ExpectClamps(int32_t (*Clamp)(int64_t), const TCase (&Cases)[N]) {
  for (const TCase& c : Cases) EXPECT_EQ(Clamp(c.In), c.Out) << c.In;
}

TEST(Clamp, ToDocY) {
  const TCase cases[] = {
      {0, 0},
      {-1, -1},
      {kMaxDocY - 1, kMaxDocY - 1},
      {kMaxDocY, kMaxDocY},
      {int64_t(kMaxDocY) + 1, kMaxDocY},
      {-int64_t(kMaxDocY), -kMaxDocY},
      {-int64_t(kMaxDocY) - 1, -kMaxDocY},
      {INT32_MAX, kMaxDocY},
      {INT32_MIN, -kMaxDocY},
      {int64_t(1) << 32, kMaxDocY},          // would wrap to 0 in 32 bits
      {(int64_t(1) << 32) + 5, kMaxDocY},    // would wrap to 5
      {-(int64_t(1) << 32) - 5, -kMaxDocY},  // would wrap to -5
      {INT64_MAX, kMaxDocY},
      {INT64_MIN, -kMaxDocY},
  };
  ExpectClamps(ClampToDocY, cases);
}

TEST(Clamp, To32Bits) {
  const TCase cases[] = {
      {0, 0},
      {-1, -1},
      {int64_t(kMaxDocY) + 1, kMaxDocY + 1},  // the document range does not limit it
      {INT32_MAX, INT32_MAX},
      {int64_t(INT32_MAX) + 1, INT32_MAX},
      {INT32_MIN, INT32_MIN},
      {int64_t(INT32_MIN) - 1, INT32_MIN},
      {(int64_t(1) << 32) + 5, INT32_MAX},  // would wrap to 5
      {-(int64_t(1) << 32) - 5, INT32_MIN},
      {INT64_MAX, INT32_MAX},
      {INT64_MIN, INT32_MIN},
  };
  ExpectClamps(Clamp32, cases);
}

TEST(Clamp, MeasuredWidth) {
  const TCase cases[] = {
      {0, 0},
      {-1, -1},
      {INT32_MAX / 2, INT32_MAX / 2},
      {int64_t(INT32_MAX / 2) + 1, INT32_MAX / 2},
      {INT32_MIN / 2, INT32_MIN / 2},
      {int64_t(INT32_MIN / 2) - 1, INT32_MIN / 2},
      {INT32_MAX, INT32_MAX / 2},
      {(int64_t(1) << 32) + 5, INT32_MAX / 2},  // would wrap to 5
      {INT64_MAX, INT32_MAX / 2},
      {INT64_MIN, INT32_MIN / 2},
  };
  ExpectClamps(ClampMeasuredWidth, cases);
}

}  // namespace
}  // namespace hv
