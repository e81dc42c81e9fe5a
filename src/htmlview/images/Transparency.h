#pragma once
// How a picture's transparent colour was found.
#include <cstdint>

namespace hv {

enum class TTransparency : uint8_t {
  None = 0,
  BottomLeft = 1,  // the TRANSP attribute: keyed on the corner pixel's colour
  Gif89 = 2,       // key taken from the GIF's own extension block
  Png = 3,         // key taken from the PNG's tRNS chunk
};

}  // namespace hv
