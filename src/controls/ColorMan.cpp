#include "controls/ColorMan.h"

#include <cmath>
#include <cstdint>

#include "platform/gfx/Color.h"

namespace ctl {

void SplitRGB(TColor color, int& r, int& g, int& b) {
  r = color & 0xFF;
  g = (color >> 8) & 0xFF;
  b = (color >> 16) & 0xFF;
}

int ClampByte(float value) {
  // Rounding is monotonic, so anything beyond the ends clamps the same before or after it;
  // deciding those first keeps huge values away from the integer conversion.
  if (std::isnan(value) || value <= -0.5f) return 0;
  if (value >= 255.0f) return 255;
  int rounded = int(std::nearbyint(value));  // the default rounding mode: ties to even
  return rounded < 0 ? 0 : rounded;
}

TColor RealsToColor(float r, float g, float b) {
  return TColor(ClampByte(r) | (ClampByte(g) << 8) | (ClampByte(b) << 16));
}

namespace {

// 64-bit so that no delta of the 32-bit range can overflow the sum.
TColor ShiftColor(TColor color, int64_t delta) {
  int r, g, b;
  SplitRGB(plat::ColorToRGB(color), r, g, b);
  return RealsToColor(float(r + delta), float(g + delta), float(b + delta));
}

}  // namespace

TColor LightenColor(TColor color, int delta) { return ShiftColor(color, delta); }

TColor DarkenColor(TColor color, int delta) { return ShiftColor(color, -int64_t(delta)); }

}  // namespace ctl
