#pragma once
// Positions, sizes and sums are worked out in 64 bits and brought back into
// the 32-bit fields here, so that they saturate instead of wrapping round.
#include <cstdint>

namespace hv {

// Running document Y values stop here; far below the 32-bit limit so that a
// size added to such a Y still fits.
inline constexpr int32_t kMaxDocY = 1 << 30;

// A document co-ordinate (a height, position or width of the layout):
// -kMaxDocY .. kMaxDocY.
inline constexpr int32_t ClampToDocY(int64_t v) {
  return v < -kMaxDocY ? -kMaxDocY : v > kMaxDocY ? kMaxDocY : static_cast<int32_t>(v);
}

// Any value of the 32-bit range (a point on the canvas, a sum of widths).
inline constexpr int32_t Clamp32(int64_t v) {
  return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
}

// The width of a text as the device reports it: within half the 32-bit
// range, so that a position plus such a width still fits.
inline constexpr int32_t ClampMeasuredWidth(int64_t v) {
  return v < INT32_MIN / 2 ? INT32_MIN / 2 : v > INT32_MAX / 2 ? INT32_MAX / 2 : static_cast<int32_t>(v);
}

}  // namespace hv
