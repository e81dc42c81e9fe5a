#pragma once
// Numbers that a document supplies (attribute values reach 2147483647) are
// brought into a sane range before any sum or product, and running sums of
// heights saturate, so no layout or drawing arithmetic can overflow.
#include <cstdint>

#include "htmlview/util/Clamp.h"

namespace hv {

// Largest size, width, height or co-ordinate a document may ask for.
inline constexpr int32_t kMaxDocPixels = 32767;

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
inline int32_t AddY(int32_t A, int32_t B) { return ClampToDocY(int64_t(A) + B); }

}  // namespace hv
