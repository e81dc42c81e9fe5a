// BMP reading: any bytes either load as a bitmap or are refused with an error;
// a loaded bitmap is drawn stretched and written back.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "platform/gfx/Gfx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace plat;
  // Pictures of more than a million pixels only cost time here; the limits of the
  // reader are tested elsewhere.
  if (size >= 26) {
    int64_t w = int32_t(data[18] | data[19] << 8 | data[20] << 16 | uint32_t(data[21]) << 24);
    int64_t h = int32_t(data[22] | data[23] << 8 | data[24] << 16 | uint32_t(data[25]) << 24);
    if (w * (h < 0 ? -h : h) > (1 << 20)) return 0;
  }
  TBitmap b;
  try {
    b.LoadFromBytes(data, size);
  } catch (const std::runtime_error&) {
    return 0;
  }
  TBitmap target;
  target.SetPixelFormat(pf24bit);
  target.SetSize(16, 16);
  target.Canvas().StretchDraw(TRect{0, 0, 16, 16}, &b);
  b.SetTransparent(true);
  target.Canvas().Draw(-3, -3, &b);
  std::vector<uint8_t> out = b.SaveToBytes();
  TBitmap again;
  again.LoadFromBytes(out.data(), out.size());
  return 0;
}
