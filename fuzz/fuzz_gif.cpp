// The GIF reader over arbitrary bytes: the structure scan, then (for
// pictures of moderate size, to keep runs fast) the full load, as the
// document does it.
#include <cstddef>
#include <cstdint>

#include "htmlview/images/GifImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hv::TGIFImage gif;
  if (!gif.LoadBytes(data, size, true)) return 0;
  int64_t pixels = int64_t(gif.ScreenWidth) * gif.ScreenHeight;
  for (int i = 1; i <= gif.FrameCount; ++i)
    pixels += int64_t(gif.Frames(i)->FrameWidth) * gif.Frames(i)->FrameHeight;
  if (pixels > (int64_t(1) << 18)) return 0;
  gif.LoadBytes(data, size, false);
  return 0;
}
