#include "htmlview/images/JpegDecoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Dc.h"

namespace hv {

namespace {

// libjpeg reports fatal errors through error_exit, which must not return;
// it jumps back to the decoder's frame, which holds no C++ objects that need
// destruction between setjmp and the jump.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

[[noreturn]] void ErrorExit(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Warnings are silent, but data that ends early is damage: decoding stops
// there instead of filling the rest of the picture with grey.
void StopWhereTheDataEnds(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) ErrorExit(info);
}
void NoMessage(j_common_ptr) {}

// A bitmap of the decoder's own format (24 bits, or 8 on a palette of the
// picture's), or one made like the screen's.
enum class TTarget { Own, Screen };

// What the decoding frame fills: it lives in the caller's frame, so a jump
// out of libjpeg skips no destructor and leaves nothing undefined.
struct Decoded {
  std::unique_ptr<plat::TBitmap> bitmap;
  std::vector<plat::PALETTEENTRY> palette;  // the colours of the decoded indexes (8 bits only)
  std::vector<uint8_t> toTarget;            // decoded index -> the screen bitmap's; empty: the same
};

// Rows handed to libjpeg at once; it fills as many as its buffers hold.
constexpr int kRowsPerCall = 16;

// The bitmap the rows are decoded into, its pixels left uncleared since
// every one is written. Null when it cannot be had.
plat::Surface* MakeTarget(TTarget target, bool eightBits, int width, int height, Decoded& out) noexcept {
  try {
    auto bitmap = std::make_unique<plat::TBitmap>();
    plat::HBITMAP handle = target == TTarget::Screen ? plat::CreateUnclearedBitmap(width, height, false)
                                                     : plat::CreateUnclearedDib(width, height, eightBits ? 8 : 24);
    if (!handle) return nullptr;
    bitmap->SetHandle(handle);
    out.bitmap = std::move(bitmap);
    plat::Surface* surface = out.bitmap->GetSurface();
    return surface && surface->Width() == width && surface->Height() == height ? surface : nullptr;
  } catch (...) {
    return nullptr;
  }
}

// How the decoded indexes become the target's: the screen bitmap keeps the
// indexes when its table is the picture's, else takes each entry's nearest
// colour, as a copy onto the screen would.
void MapIndexes(TTarget target, const plat::Surface& surface, Decoded& out) {
  if (target != TTarget::Screen) return;
  std::vector<plat::RGBQUAD> table(256, plat::RGBQUAD{0, 0, 0, 0});
  for (size_t i = 0; i < out.palette.size() && i < table.size(); ++i)
    table[i] = plat::RGBQUAD{out.palette[i].peBlue, out.palette[i].peGreen, out.palette[i].peRed, 0};
  if (surface.Colors() == table) return;
  out.toTarget.assign(256, 0);
  for (size_t i = 0; i < out.palette.size() && i < out.toTarget.size(); ++i) {
    const plat::PALETTEENTRY& e = out.palette[i];
    out.toTarget[i] = uint8_t(surface.ToRaw(uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue));
  }
}

// libjpeg's fourth byte of a pixel is 0xFF; the bitmap keeps it 0.
void ClearFourthBytes(uint32_t* row, int width) {
  for (int x = 0; x < width; ++x) row[x] &= 0x00FFFFFFu;
}

void MapRow(uint8_t* row, int width, const std::vector<uint8_t>& toTarget) {
  for (int x = 0; x < width; ++x) row[x] = toTarget[row[x]];
}

bool Decode(const uint8_t* data, size_t size, TTarget target, const TJpegOptions& options, Decoded& out) {
  jpeg_decompress_struct info;
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = ErrorExit;
  errors.base.emit_message = StopWhereTheDataEnds;
  errors.base.output_message = NoMessage;
  // Filled before setjmp so that nothing changes it between setjmp and a jump.
  std::vector<plat::PALETTEENTRY> wanted;
  if (options.Palette) {
    wanted.resize(256);
    wanted.resize(plat::GetPaletteEntries(options.Palette, 0, 256, wanted.data()));
  }
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width == 0 || info.image_height == 0 ||
      uint64_t(info.image_width) * info.image_height > kMaxJpegPixels) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  const int width = int(info.image_width), height = int(info.image_height);
  plat::Surface* surface = MakeTarget(target, options.EightBits, width, height, out);
  if (!surface) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
  const bool direct = !surface->Indexed();
  if (direct) {
    // Blue, green, red and a spare byte: the bitmap's own pixel layout.
    info.out_color_space = JCS_EXT_BGRX;
  } else {
    info.out_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    if (!grey) {
      info.quantize_colors = TRUE;
      if (!wanted.empty()) {
        JSAMPARRAY colormap = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                        JDIMENSION(wanted.size()), 3);
        for (size_t i = 0; i < wanted.size(); ++i) {
          colormap[0][i] = wanted[i].peRed;
          colormap[1][i] = wanted[i].peGreen;
          colormap[2][i] = wanted[i].peBlue;
        }
        info.colormap = colormap;
        info.actual_number_of_colors = int(wanted.size());
      } else {
        info.desired_number_of_colors = 256;
        info.two_pass_quantize = TRUE;
      }
    }
  }
  jpeg_start_decompress(&info);
  if (int(info.output_width) != width || int(info.output_height) != height) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  if (!direct) {
    // The colour map is known once decompression has started.
    if (info.quantize_colors) {
      out.palette.resize(size_t(info.actual_number_of_colors));
      for (int i = 0; i < info.actual_number_of_colors; ++i)
        out.palette[size_t(i)] = plat::PALETTEENTRY{info.colormap[0][i], info.colormap[1][i], info.colormap[2][i], 0};
    } else {
      out.palette.resize(256);
      for (int i = 0; i < 256; ++i) out.palette[size_t(i)] = plat::PALETTEENTRY{uint8_t(i), uint8_t(i), uint8_t(i), 0};
    }
    MapIndexes(target, *surface, out);
  }
  JSAMPROW rows[kRowsPerCall];
  while (info.output_scanline < info.output_height) {
    const int first = int(info.output_scanline);
    const int count = std::min(kRowsPerCall, height - first);
    for (int k = 0; k < count; ++k)
      rows[k] = direct ? reinterpret_cast<JSAMPROW>(surface->Row32(first + k)) : surface->Row8(first + k);
    const int got = int(jpeg_read_scanlines(&info, rows, JDIMENSION(count)));
    if (got <= 0) {
      jpeg_destroy_decompress(&info);
      return false;
    }
    // Each row is touched again while it is still in the cache.
    for (int y = first; y < first + got; ++y) {
      if (direct)
        ClearFourthBytes(surface->Row32(y), width);
      else if (!out.toTarget.empty())
        MapRow(surface->Row8(y), width, out.toTarget);
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

std::unique_ptr<plat::TBitmap> DecodeJpeg(const uint8_t* data, size_t size, const TJpegOptions& options) {
  if (!data || size < 2) return nullptr;
  Decoded d;
  if (!Decode(data, size, TTarget::Own, options, d)) return nullptr;
  if (options.EightBits) d.bitmap->SetPalette(plat::CreatePalette(d.palette));
  return std::move(d.bitmap);
}

std::unique_ptr<plat::TBitmap> DecodeJpegForScreen(const uint8_t* data, size_t size, plat::HPALETTE palette) {
  if (!data || size < 2) return nullptr;
  TJpegOptions options;
  options.Palette = palette;
  Decoded d;
  if (!Decode(data, size, TTarget::Screen, options, d)) return nullptr;
  return std::move(d.bitmap);
}

}  // namespace hv
