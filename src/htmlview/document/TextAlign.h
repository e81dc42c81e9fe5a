#pragma once
// Where a rule or a line of text stands between the flow's edges.
#include <cstdint>

namespace hv {

enum TTextAlign : uint8_t { taLeftAlign = 1, taCenterAlign = 2, taRightAlign = 3 };

}  // namespace hv
