#pragma once
// Arithmetic of the table steps: proportional shares rounded to nearest
// (halves away from zero) that never overflow and never divide by zero.
#include <cstdint>

#include "htmlview/util/Clamp.h"

namespace hv {

// A * B / C rounded to nearest; 0 for C = 0. The operands are held in
// the document's Y range first, so the product fits in 64 bits.
inline int32_t MulDivS(int64_t A, int64_t B, int64_t C) {
  if (C == 0) return 0;
  const int64_t p = int64_t(ClampToDocY(A)) * ClampToDocY(B);
  const bool negative = (p < 0) != (C < 0);
  const uint64_t num = p < 0 ? uint64_t(-p) : uint64_t(p);
  const uint64_t den = C < 0 ? uint64_t(-C) : uint64_t(C);
  const uint64_t q = (num + den / 2) / den;
  const int64_t r = q > uint64_t(kMaxDocY) ? kMaxDocY : int64_t(q);
  return ClampToDocY(negative ? -r : r);
}

}  // namespace hv
