#include "htmlview/images/JpegDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "platform/gfx/Bitmap.h"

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

void Silent(j_common_ptr, int) {}
void NoMessage(j_common_ptr) {}

// What the decoding frame hands over: plain data only, filled inside the
// setjmp region and turned into a bitmap after it.
struct Decoded {
  int width = 0, height = 0, components = 0;
  std::vector<uint8_t> pixels;  // rows top-down, components bytes a pixel
  std::vector<plat::PALETTEENTRY> palette;  // 8-bit output only
};

bool Decode(const uint8_t* data, size_t size, const TJpegOptions& options, Decoded& out) {
  jpeg_decompress_struct info;
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = ErrorExit;
  errors.base.emit_message = Silent;
  errors.base.output_message = NoMessage;
  // Filled before setjmp so that nothing changes it between setjmp and a jump.
  std::vector<plat::PALETTEENTRY> wanted;
  if (options.EightBits && options.Palette) {
    wanted.resize(256);
    wanted.resize(plat::GetPaletteEntries(options.Palette, 0, 256, wanted.data()));
  }
  JSAMPARRAY colormap = nullptr;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  if (info.image_width == 0 || info.image_height == 0 ||
      uint64_t(info.image_width) * info.image_height > kMaxJpegPixels) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
  info.out_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  if (options.EightBits && !grey) {
    info.quantize_colors = TRUE;
    if (!wanted.empty()) {
      colormap = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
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
  jpeg_start_decompress(&info);
  out.width = int(info.output_width);
  out.height = int(info.output_height);
  out.components = info.out_color_components == 1 || info.quantize_colors ? 1 : 3;
  const size_t stride = size_t(out.width) * size_t(out.components);
  out.pixels.resize(stride * size_t(out.height));
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out.pixels.data() + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  if (info.quantize_colors) {
    out.palette.resize(size_t(info.actual_number_of_colors));
    for (int i = 0; i < info.actual_number_of_colors; ++i)
      out.palette[size_t(i)] = plat::PALETTEENTRY{info.colormap[0][i], info.colormap[1][i], info.colormap[2][i], 0};
  } else if (grey && options.EightBits) {
    out.palette.resize(256);
    for (int i = 0; i < 256; ++i) out.palette[size_t(i)] = plat::PALETTEENTRY{uint8_t(i), uint8_t(i), uint8_t(i), 0};
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

std::unique_ptr<plat::TBitmap> DecodeJpeg(const uint8_t* data, size_t size, const TJpegOptions& options) {
  if (!data || size < 2) return nullptr;
  Decoded d;
  if (!Decode(data, size, options, d)) return nullptr;
  auto bitmap = std::make_unique<plat::TBitmap>();
  if (options.EightBits) {
    bitmap->SetPixelFormat(plat::pf8bit);
    bitmap->SetSize(d.width, d.height);
    bitmap->SetPalette(plat::CreatePalette(d.palette));
    for (int y = 0; y < d.height; ++y) {
      auto* dst = static_cast<uint8_t*>(bitmap->ScanLine(y));
      const uint8_t* src = d.pixels.data() + size_t(y) * size_t(d.width) * size_t(d.components);
      for (int x = 0; x < d.width; ++x) dst[x] = src[size_t(x) * size_t(d.components)];
    }
  } else {
    bitmap->SetPixelFormat(plat::pf24bit);
    bitmap->SetSize(d.width, d.height);
    for (int y = 0; y < d.height; ++y) {
      auto* dst = static_cast<uint32_t*>(bitmap->ScanLine(y));
      const uint8_t* src = d.pixels.data() + size_t(y) * size_t(d.width) * size_t(d.components);
      if (d.components == 1) {
        for (int x = 0; x < d.width; ++x) dst[x] = uint32_t(src[x]) * 0x010101u;
      } else {
        for (int x = 0; x < d.width; ++x, src += 3) dst[x] = (uint32_t(src[0]) << 16) | (uint32_t(src[1]) << 8) | src[2];
      }
    }
  }
  return bitmap;
}

}  // namespace hv
