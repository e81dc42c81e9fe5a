#pragma once
// JPEG pictures decoded through libjpeg into bitmaps: 24 bits on direct-colour
// screens; 8 bits on palette screens, quantised to a given palette (or, without
// one, to a palette of libjpeg's choosing); greyscale pictures keep a grey
// palette of their own; CMYK pictures (inverted ones too, as Adobe's
// marker declares them) become RGB. libjpeg writes its rows straight into
// the bitmap.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/gfx/Palette.h"

namespace plat {
class TBitmap;
}

namespace hv {

// Pictures with more pixels than this are refused before any is decoded.
inline constexpr uint64_t kMaxJpegPixels = uint64_t(40) << 20;

struct TJpegOptions {
  bool EightBits = false;
  // Quantise to these entries when EightBits (not owned; null: libjpeg's own).
  plat::HPALETTE Palette = nullptr;
};

// Null for damaged data (libjpeg warns of data that ends early or does not
// decode), for a frame header that claims more blocks than the data could
// code, and for empty or oversized data.
std::unique_ptr<plat::TBitmap> DecodeJpeg(const uint8_t* data, size_t size, const TJpegOptions& options);

// The size a JPEG's frame header claims; false when the header cannot be read.
bool ReadJpegSize(const uint8_t* data, size_t size, int& width, int& height);

// The same decoded into a bitmap compatible with the screen: its depth and
// the colours the screen has now (a palette to be used should be realised
// first). On an indexed screen the pixels are quantised to Palette (null:
// libjpeg's own) and then given the screen's nearest colours, as copying the
// bitmap for the screen would.
std::unique_ptr<plat::TBitmap> DecodeJpegForScreen(const uint8_t* data, size_t size, plat::HPALETTE palette);

}  // namespace hv
