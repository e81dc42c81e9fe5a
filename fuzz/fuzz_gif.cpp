// The GIF reader over arbitrary bytes: the structure scan, then (for
// pictures of moderate size, to keep runs fast) the full load, as the
// document does it; a loaded picture and a copy of it are then stepped
// through every frame and drawn, plain and through a work image.
#include <cstddef>
#include <cstdint>

#include "htmlview/images/GifImage.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"

namespace {

void StepAndDraw(hv::TGIFImage& gif, plat::TBitmap& target) {
  hv::TGifBackdrop backdrop;
  backdrop.Color = 0x00FF00;
  gif.SetShown(true);
  for (int i = 0; i <= gif.FrameCount + 1; ++i) {
    gif.SetFrameIndex(i);
    gif.Draw(target.Canvas(), backdrop, -3, 2, 40, 30);
  }
  gif.FirstFrameBitmap();
  gif.FirstFrameMask();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hv::TGIFImage gif;
  if (!gif.LoadBytes(data, size, true)) return 0;
  int64_t pixels = int64_t(gif.ScreenWidth) * gif.ScreenHeight;
  for (int i = 1; i <= gif.FrameCount; ++i)
    pixels += int64_t(gif.Frames(i)->FrameWidth) * gif.Frames(i)->FrameHeight;
  if (pixels > (int64_t(1) << 18)) return 0;
  if (!gif.LoadBytes(data, size, false)) return 0;
  plat::TBitmap target;
  target.SetSize(64, 48);
  StepAndDraw(gif, target);
  auto copy = hv::TGIFImage::CreateCopy(gif);
  StepAndDraw(*copy, target);
  return 0;
}
