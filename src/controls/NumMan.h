#pragma once
// Small integer helpers used by the drawing routines.

namespace ctl {

// The smaller of the two values.
int MinInt(int a, int b);

}  // namespace ctl
