// Pictures as a document hands them over: format detection, the GIF89a and
// PNG transparency readers, BMP/JPEG loading with a mask, and the document's
// own loading from a stream and from files named .gif (the GIF reader, then
// the BMP/JPEG loaders when it refuses the file) or .png, on a direct-colour
// and on a 256-colour screen. Nothing may read outside the data or crash.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "htmlview/images/ImageFormats.h"
#include "htmlview/images/ImageLoad.h"
#include "htmlview/images/Masks.h"
#include "htmlview/images/PictureLoad.h"
#include "htmlview/images/ScreenPalette.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Screen.h"
#include "platform/sys/Streams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hv::DetectImageFormat(data, size);
  plat::TColor colour = 0;
  hv::ReadGif89TransparentColor(data, size, colour);
  hv::ReadPngTransparentColor(data, size, colour);
  // Large BMPs only cost time here; their limits are the bitmap reader's.
  if (size >= 26 && data[0] == 'B') {
    int64_t w = int32_t(data[18] | data[19] << 8 | data[20] << 16 | uint32_t(data[21]) << 24);
    int64_t h = int32_t(data[22] | data[23] << 8 | data[24] << 16 | uint32_t(data[25]) << 24);
    if (w * (h < 0 ? -h : h) > (1 << 20)) return 0;
  }
  const int bits = size > 0 && (data[size - 1] & 1) ? 8 : 24;
  plat::SetScreenBitsForTesting(bits);
  hv::InitializeScreenPalette();
  {
    plat::TMemoryStream stream;
    stream.Write(data, int64_t(size));
    hv::TTransparency t = hv::TTransparency::BottomLeft;
    std::unique_ptr<plat::TBitmap> mask;
    std::unique_ptr<plat::TBitmap> picture = hv::LoadImageStream(&stream, t, mask);
    if (picture && mask) {
      plat::TBitmap target;
      target.SetPixelFormat(plat::pf24bit);
      target.SetSize(8, 8);
      hv::StretchDrawMasked(target.Canvas().Handle(), *picture, *mask, -2, 1, 12, 5);
    }
  }
  // The document's own loading, within a small budget so runs stay fast.
  for (const hv::TPictureSource source :
       {hv::TPictureSource{}, hv::TPictureSource{true, ".gif"}, hv::TPictureSource{true, ".png"}}) {
    hv::TTransparency t = hv::TTransparency::None;
    std::unique_ptr<plat::TBitmap> mask;
    hv::LoadPicture(data, size, source, int64_t(4) << 20, t, mask);
  }
  hv::FinalizeScreenPalette();
  return 0;
}
