#pragma once
// Numbers that a document supplies (attribute values reach 2147483647) are
// brought into a sane range before any sum or product, and running sums of
// heights saturate, so no layout or drawing arithmetic can overflow.
#include <cstdint>

namespace hv {

// Largest size, width, height or co-ordinate a document may ask for.
inline constexpr int32_t kMaxDocPixels = 32767;
// Running document Y values stop here; far below the 32-bit limit so that a
// size added to such a Y still fits.
inline constexpr int32_t kMaxDocY = 1 << 30;

// A size: 0 .. kMaxDocPixels.
inline int32_t ClampPixels(int64_t v) {
  return v < 0 ? 0 : v > kMaxDocPixels ? kMaxDocPixels : static_cast<int32_t>(v);
}

// A co-ordinate that may be negative: -kMaxDocPixels .. kMaxDocPixels.
inline int32_t ClampCoord(int64_t v) {
  return v < -kMaxDocPixels ? -kMaxDocPixels : v > kMaxDocPixels ? kMaxDocPixels : static_cast<int32_t>(v);
}

// The gap HSPACE keeps beside a floating picture or table: the size of the
// value given, at most kMaxSideSpace.
inline constexpr int32_t kMaxSideSpace = 20;
inline int32_t SideSpaceOf(int32_t v) {
  const int64_t size = v < 0 ? -int64_t(v) : int64_t(v);
  return size > kMaxSideSpace ? kMaxSideSpace : static_cast<int32_t>(size);
}

// A + B for document Y values, held within -kMaxDocY .. kMaxDocY.
inline int32_t AddY(int32_t A, int32_t B) {
  int64_t s = int64_t(A) + B;
  return s < -kMaxDocY ? -kMaxDocY : s > kMaxDocY ? kMaxDocY : static_cast<int32_t>(s);
}

}  // namespace hv
