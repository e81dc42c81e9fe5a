#pragma once
// How a picture's transparent colour was found.
#include <cstdint>

namespace hv {

enum class TTransparency : uint8_t {
  None = 0,
  BottomLeft = 1,  // the colour of the picture's bottom-left pixel (TRANSP)
  Gif89 = 2,       // the transparent colour of a GIF89a file
  Png = 3,         // the tRNS colour of a PNG file
};

}  // namespace hv
