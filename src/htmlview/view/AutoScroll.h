#pragma once
// How far the view scrolls on one step while a selection is dragged past
// its top or bottom edge.
#include <cstdint>

namespace hv {

// Time between two steps, in milliseconds.
inline constexpr unsigned kAutoScrollInterval = 100;
// Past this distance beyond the edge the steps are eight times larger.
inline constexpr int32_t kFastAutoScrollDistance = 15;

// The step for the mouse at panel Y over a view ViewHeight high: upwards at
// or above the top, downwards below the view, 0 inside it; Line is one
// line's step (the bar's SmallChange).
int32_t AutoScrollStep(int32_t Y, int32_t ViewHeight, int32_t Line);

}  // namespace hv
