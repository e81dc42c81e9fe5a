#pragma once
// The arithmetic of the drawn scroll bar: snapping a value, and turning a value into a
// thumb offset along the track and back.

#include <cstdint>

namespace ctl {

// V snapped down (toward zero) to a multiple of smallChange, then limited to min..max
// (min first, then max). A smallChange of 0 snaps nothing. V is 64-bit so that a step
// past either end of the int range is snapped and clamped instead of wrapping.
int SnapScrollPosition(int64_t v, int smallChange, int min, int max);

// Offset of the thumb from the start of the track for the value v:
// Round(track / (max - min) x (v - min)), ties to even. An empty range gives 0.
int ScrollThumbOffset(int track, int min, int max, int v);

// The inverse: min + Trunc(offset / (track / (max - min))), not limited to min..max.
// An empty range or an empty track gives min.
int ScrollOffsetToPosition(int track, int min, int max, int offset);

}  // namespace ctl
